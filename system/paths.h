// Path helpers in the manner of the Windows shell functions the programs were written against.
#pragma once
#include <string>

namespace sys {

// "/a/b.svp" -> "/a/b"; an extension is a '.' in the last component.
std::string RemoveExtension(const std::string& path);
// "/a/b.svp" -> "/a"; "/b" -> "/"; "b" -> "".
std::string RemoveFileSpec(const std::string& path);
// "/a/b.svp" -> "b.svp".
std::string FileTitle(const std::string& path);

}  // namespace sys
