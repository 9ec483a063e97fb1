// Finding font files with fontconfig.
#pragma once
#include <string>

namespace kit {

struct FontFile {
  std::string path;
  int index = 0;  // the face inside a collection
};

// The file of the face whose family really is `family`; false when fontconfig only offers a
// substitute. nullptr asks for the best Japanese sans-serif face.
bool FindFontFile(const char* family, FontFile& out);

}  // namespace kit
