/*
 * Steps through UTF-8 by its lead bytes. A sequence that is cut short or malformed counts as one
 * byte, so each step moves forward by at least one byte.
 */
#include "kit/internal/utf8.h"

namespace kit {
namespace {

size_t LengthFromLeadByte(char lead) {
  auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0 && byte <= 0xF7) {
    return 4;
  }
  // No character starts at 0xF8 or above, so such a byte counts as one; 0xC3 followed by 0xA9 (é)
  // measures 2.
  if (byte >= 0xE0) {
    return byte <= 0xEF ? 3 : 1;
  }
  return byte >= 0xC0 ? 2 : 1;
}

}  // namespace

bool IsUtf8ContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t Utf8CharacterLengthAt(std::string_view utf8, size_t at) {
  size_t length = LengthFromLeadByte(utf8[at]);
  if (at + length > utf8.size()) {
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    if (!IsUtf8ContinuationByte(utf8[at + i])) {
      return 1;
    }
  }
  return length;
}

size_t Utf8Offset(std::string_view utf8, int characters) {
  size_t offset = 0;
  for (int i = 0; i < characters && offset < utf8.size(); ++i) {
    offset += Utf8CharacterLengthAt(utf8, offset);
  }
  return offset;
}

}  // namespace kit
