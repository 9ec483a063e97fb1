#include "system/text.h"

#include <iconv.h>

#include <cerrno>

namespace sys {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr uint32_t kShiftJis = 932;

// iconv in its plain form (no //TRANSLIT, no //IGNORE) stops at the first character it cannot
// convert, which is what makes every failure visible to the caller instead of a silent '?'.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  out.assign(in.size() * 4 + 4, '\0');
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  // Flush any pending shift state; CP932 and UTF-8 have none, but iconv wants it asked.
  ok = ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok && inLeft == 0;
}

}  // namespace

bool Utf8ToCodePage(uint32_t codePage, std::string_view utf8, std::string& out) {
  return Convert(("CP" + std::to_string(codePage)).c_str(), kUtf8, utf8, out);
}

bool CodePageToUtf8(uint32_t codePage, std::string_view text, std::string& out) {
  return Convert(kUtf8, ("CP" + std::to_string(codePage)).c_str(), text, out);
}

bool Utf8ToSjis(std::string_view utf8, std::string& out) {
  return Utf8ToCodePage(kShiftJis, utf8, out);
}

bool SjisToUtf8(std::string_view sjis, std::string& out) {
  return CodePageToUtf8(kShiftJis, sjis, out);
}

int SjisLength(std::string_view utf8) {
  std::string sjis;
  if (!Utf8ToSjis(utf8, sjis)) {
    return -1;
  }
  return static_cast<int>(sjis.size());
}

}  // namespace sys
