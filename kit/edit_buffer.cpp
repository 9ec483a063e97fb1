/*
 * Holds UTF-8 text for an edit field, with the cursor kept as a byte offset that always sits on a
 * character's first byte. Insert and SetText pass each character through Accepts. Accepts turns
 * away control characters and anything without a Shift-JIS form, applies the single-byte and
 * digit-only limits, and caps the total Shift-JIS length at maxBytes. Left, Right, Backspace and
 * Delete step by whole UTF-8 characters.
 */
#include "kit/edit_buffer.h"

#include <algorithm>

#include "system/text.h"

namespace kit {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDeleteCharacter = 0x7F;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsControlCharacter(std::string_view character) {
  auto first = static_cast<unsigned char>(character[0]);
  return character.size() == 1 && (first < kFirstPrintable || first == kDeleteCharacter);
}

}  // namespace

// Lead bytes 0xF0–0xF7 give 4, 0xE0–0xEF give 3 and 0xC0–0xDF give 2; continuation bytes and 0xF8
// upwards give 1, so a stray byte moves on by one.
size_t Utf8CharacterLength(char lead) {
  auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0 && byte <= 0xF7) {
    return 4;
  }
  if (byte >= 0xE0) {
    return byte <= 0xEF ? 3 : 1;
  }
  return byte >= 0xC0 ? 2 : 1;
}

size_t Utf8Offset(std::string_view utf8, int characters) {
  size_t offset = 0;
  for (int i = 0; i < characters && offset < utf8.size(); ++i) {
    // Clamped, so a sequence cut off at the end stops at the size: for "a" followed by a lone
    // 0xE3, three characters give offset 2.
    offset = std::min(utf8.size(), offset + Utf8CharacterLength(utf8[offset]));
  }
  return offset;
}

bool EditBuffer::Accepts(std::string_view character) const {
  if (IsControlCharacter(character)) {
    return false;
  }
  int bytes = sys::SjisLength(character);
  if (bytes < 0) {
    return false;
  }
  if (limits_.singleByteOnly && bytes != 1) {
    return false;
  }
  if (limits_.numbersOnly && (character.size() != 1 || character[0] < '0' || character[0] > '9')) {
    return false;
  }
  // Counts the whole text plus the new character in Shift-JIS bytes, so the UTF-8 size never
  // decides the limit.
  return sys::SjisLength(text_) + bytes <= limits_.maxBytes;
}

void EditBuffer::SetText(std::string_view utf8) {
  text_.clear();
  cursor_ = 0;
  Insert(utf8);
}

void EditBuffer::Insert(std::string_view utf8) {
  size_t at = 0;
  while (at < utf8.size()) {
    // A rejected character is still stepped over, so the rest of the input is tried.
    size_t length = std::min(utf8.size() - at, Utf8CharacterLength(utf8[at]));
    std::string_view character = utf8.substr(at, length);
    if (Accepts(character)) {
      text_.insert(cursor_, character);
      cursor_ += length;
    }
    at += length;
  }
}

void EditBuffer::Backspace() {
  if (cursor_ == 0) {
    return;
  }
  size_t start = cursor_;
  // Left walks back over continuation bytes to the lead byte, so the erase takes the whole
  // character.
  Left();
  text_.erase(cursor_, start - cursor_);
}

void EditBuffer::Delete() {
  if (cursor_ < text_.size()) {
    text_.erase(cursor_, Utf8CharacterLength(text_[cursor_]));
  }
}

void EditBuffer::Left() {
  while (cursor_ > 0) {
    --cursor_;
    if (!IsContinuationByte(text_[cursor_])) {
      break;
    }
  }
}

void EditBuffer::Right() {
  if (cursor_ < text_.size()) {
    cursor_ += Utf8CharacterLength(text_[cursor_]);
  }
}

void EditBuffer::Home() {
  cursor_ = 0;
}

void EditBuffer::End() {
  cursor_ = text_.size();
}

}  // namespace kit
