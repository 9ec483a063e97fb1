#include "system/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace sys {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr uint32_t kShiftJis = 932;

std::string CodePageName(uint32_t codePage) {
  return "CP" + std::to_string(codePage);
}

enum class BadInput { kFail, kMark };

// iconv in its plain form (no //TRANSLIT, no //IGNORE) stops at the first character it cannot
// convert, which is what makes every failure visible to the caller instead of a silent '?'.
// Asked to mark, the converter writes kReplacementMark for the byte it stopped at and goes on
// after it, so the valid characters on either side are kept.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out,
             BadInput bad = BadInput::kFail) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  // Every input byte gives at most four output bytes, a mark included.
  out.assign(in.size() * 4 + 4, '\0');
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  bool ok = false;
  for (;;) {
    ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    if (ok || bad != BadInput::kMark || (errno != EILSEQ && errno != EINVAL)) {
      break;
    }
    std::memcpy(outPtr, kReplacementMark.data(), kReplacementMark.size());
    outPtr += kReplacementMark.size();
    outLeft -= kReplacementMark.size();
    ++inPtr;
    --inLeft;
  }
  // Flush any pending shift state; CP932 and UTF-8 have none, but iconv wants it asked.
  ok = ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok && inLeft == 0;
}

}  // namespace

// The one place that turns UTF-8 into a code page, so records, typed names and archive names all
// refuse a look-alike: stored, a path would name another file and a name would change.
bool Utf8ToCodePage(uint32_t codePage, std::string_view utf8, std::string& out) {
  const std::string name = CodePageName(codePage);
  std::string back;
  return Convert(name.c_str(), kUtf8, utf8, out) && Convert(kUtf8, name.c_str(), out, back) &&
         back == utf8;
}

bool CodePageToUtf8(uint32_t codePage, std::string_view text, std::string& out) {
  return Convert(kUtf8, CodePageName(codePage).c_str(), text, out);
}

bool Utf8ToSjis(std::string_view utf8, std::string& out) {
  return Utf8ToCodePage(kShiftJis, utf8, out);
}

bool SjisToUtf8(std::string_view sjis, std::string& out) {
  return CodePageToUtf8(kShiftJis, sjis, out);
}

std::string SjisToUtf8Marked(std::string_view sjis) {
  std::string out;
  Convert(kUtf8, CodePageName(kShiftJis).c_str(), sjis, out, BadInput::kMark);
  return out;
}

int SjisLength(std::string_view utf8) {
  std::string sjis;
  if (!Utf8ToSjis(utf8, sjis)) {
    return -1;
  }
  return static_cast<int>(sjis.size());
}

bool FitsTextField(std::string_view utf8) {
  int length = SjisLength(utf8);
  return length >= 0 && length <= kTextFieldMaxBytes;
}

}  // namespace sys
