// Which bytes begin a two-byte character in an archive's names, by the code page it was written in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

enum ArchiveCharset : int32_t {
  kCharsetDefault = 0,  // versions without a code page, and code pages not listed
  kCharsetShiftJis = 1,
  kCharsetKorean = 2,
  kCharsetTraditionalChinese = 3,
  kCharsetSimplifiedChinese = 4,
};

constexpr uint32_t kCodePageShiftJis = 932;
constexpr uint32_t kCodePageKorean = 949;
constexpr uint32_t kCodePageTraditionalChinese = 950;
constexpr uint32_t kCodePageSimplifiedChinese = 936;

ArchiveCharset CharsetFromCodePage(uint32_t codePage);

// A lead byte and the byte after it are one character: copied and compared whole, never
// case-changed, and the second byte is never taken for a separator.
bool IsLeadByte(ArchiveCharset charset, uint8_t byte);

// Paths arrive in UTF-8 and names are stored in the archive's own code page (Shift-JIS where
// the archive names none). False when the text has no form in the other; a path that would come
// back as another (U+301C as U+FF5E) has none, since the entry it would find is, as on disk,
// the file of that other name.
bool ToArchiveText(ArchiveCharset charset, std::string_view utf8, std::string& out);
bool FromArchiveText(ArchiveCharset charset, std::string_view text, std::string& utf8);

}  // namespace archive
