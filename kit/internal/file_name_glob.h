// File-name patterns with '*' (any run of characters) and '?' (one character).
#pragma once
#include <string_view>

namespace kit {

// The file system's rule: case-sensitive, as Linux file names are; '?' takes one whole UTF-8
// character and '*' gives back what it took when the rest does not match. The archive keeps its
// own rule, byte by byte and without giving back (ArchiveReader::MatchWildcard).
bool MatchFileNameGlob(std::string_view name, std::string_view pattern);

}  // namespace kit
