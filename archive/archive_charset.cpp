#include "archive/archive_charset.h"

#include "package/archive_format.h"

namespace archive {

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

bool IsLeadByte(ArchiveCharset charset, uint8_t byte) {
  switch (charset) {
    case kCharsetKorean:
    case kCharsetTraditionalChinese:
    case kCharsetSimplifiedChinese:
      return byte >= 0x80;
    default:
      return pkg::IsArchiveLeadByte(byte);
  }
}

}  // namespace archive
