/*
 * Converts the shared 256-byte Shift-JIS text fields to and from UTF-8. FieldText finds where the
 * text ends for every reader. Names keep bytes that are not Shift-JIS as replacement marks in both
 * directions. PathText gives nothing for a damaged field, while SourcePathText marks the damage
 * instead.
 */
#include "package/record_fields.h"

#include <cstring>
#include <string_view>

#include "system/text.h"

namespace package {
namespace {

// The text bytes; `terminated` tells whether a zero ends them inside the field.
std::string_view FieldText(const char (&field)[sys::kTextFieldSize], bool* terminated = nullptr) {
  const void* zero = std::memchr(field, 0, sizeof field);
  if (terminated != nullptr) {
    *terminated = zero != nullptr;
  }
  // With no zero anywhere the last byte is still left out, so 256 nonzero bytes give 255 bytes of
  // text.
  return {field, zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - field)
                                 : sizeof field - 1};
}

}  // namespace

std::string NameText(const char (&field)[sys::kTextFieldSize]) {
  return sys::SjisToUtf8Marked(FieldText(field));
}

bool SetNameText(char (&field)[sys::kTextFieldSize], const std::string& utf8) {
  std::string sjis;
  std::string_view rest = utf8;
  for (;;) {
    size_t mark = rest.find(sys::kReplacementMark);
    std::string piece;
    if (!sys::Utf8ToSjis(rest.substr(0, mark), piece)) {
      return false;
    }
    sjis += piece;
    if (mark == std::string_view::npos) {
      break;
    }
    // Each mark is cut out before conversion and stored as kMarkByte between the converted pieces.
    sjis += kMarkByte;
    rest.remove_prefix(mark + sys::kReplacementMark.size());
  }
  if (sjis.size() >= sizeof field || sjis.find('\0') != std::string::npos) {
    return false;
  }
  // Clearing first leaves none of the old name's bytes after the new terminator.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, sjis.data(), sjis.size());
  return true;
}

std::string PathText(const char (&field)[sys::kTextFieldSize]) {
  bool terminated = false;
  std::string_view text = FieldText(field, &terminated);
  std::string utf8;
  if (!terminated || !sys::SjisToUtf8(text, utf8)) {
    return "";
  }
  return utf8;
}

std::string SourcePathText(const char (&field)[sys::kTextFieldSize]) {
  bool terminated = false;
  std::string utf8 = sys::SjisToUtf8Marked(FieldText(field, &terminated));
  if (!terminated) {
    utf8 += sys::kReplacementMark;
  }
  return utf8;
}

}  // namespace package
