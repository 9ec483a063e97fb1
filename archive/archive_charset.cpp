/*
 * Translates between code page numbers and the ArchiveCharset values, converts names between UTF-8
 * and an archive's code page, and tells which bytes begin two-byte characters. Pure-ASCII text is
 * copied as it is, with no converter call; other text goes through sys conversion by the charset's
 * code page.
 */
#include "archive/archive_charset.h"

#include "archive/archive_format.h"
#include "system/text.h"

namespace archive {

// Any code page not listed, 0 among them, maps to kCharsetDefault.
ArchiveCharset CharsetFromCodePage(uint32_t codePage) {
  switch (codePage) {
    case kCodePageShiftJis:
      return kCharsetShiftJis;
    case kCodePageKorean:
      return kCharsetKorean;
    case kCodePageTraditionalChinese:
      return kCharsetTraditionalChinese;
    case kCodePageSimplifiedChinese:
      return kCharsetSimplifiedChinese;
    default:
      return kCharsetDefault;
  }
}

namespace {

// kCharsetDefault and kCharsetShiftJis both give 932, so an archive naming no code page converts
// as Shift-JIS.
uint32_t CodePageOf(ArchiveCharset charset) {
  switch (charset) {
    case kCharsetKorean:
      return kCodePageKorean;
    case kCharsetTraditionalChinese:
      return kCodePageTraditionalChinese;
    case kCharsetSimplifiedChinese:
      return kCodePageSimplifiedChinese;
    default:
      return kCodePageShiftJis;
  }
}

// ASCII is the same in every code page here; it spares the converter.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ToArchiveText(ArchiveCharset charset, std::string_view utf8, std::string& out) {
  if (IsAscii(utf8)) {
    out = utf8;
    return true;
  }
  return sys::Utf8ToCodePage(CodePageOf(charset), utf8, out);
}

bool FromArchiveText(ArchiveCharset charset, std::string_view text, std::string& utf8) {
  if (IsAscii(text)) {
    utf8 = text;
    return true;
  }
  return sys::CodePageToUtf8(CodePageOf(charset), text, utf8);
}

bool IsLeadByte(ArchiveCharset charset, uint8_t byte) {
  switch (charset) {
    case kCharsetKorean:
    case kCharsetTraditionalChinese:
    case kCharsetSimplifiedChinese:
      // In these three charsets every byte of 0x80 or more counts as a lead byte.
      return byte >= 0x80;
    default:
      // Shift-JIS and the default charset share IsArchiveLeadByte's test.
      return IsArchiveLeadByte(byte);
  }
}

}  // namespace archive
