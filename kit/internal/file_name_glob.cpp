#include "kit/internal/file_name_glob.h"

#include "kit/internal/utf8.h"

namespace kit {

bool MatchFileNameGlob(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  // Where the last '*' was seen and how much of the name it has swallowed so far.
  size_t starPattern = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += Utf8CharacterLengthAt(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern;
      starName += Utf8CharacterLengthAt(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace kit
