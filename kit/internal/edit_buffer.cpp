/*
 * Holds the UTF-8 text of a key input with a cursor as a byte offset that stays on character
 * boundaries. Insert passes each character through Accepts, which applies the EditLimits with
 * lengths in Shift-JIS, and the editing keys move over or erase whole characters.
 */
#include "kit/internal/edit_buffer.h"

#include <algorithm>

#include "kit/internal/utf8.h"
#include "system/text.h"

namespace kit {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDeleteCharacter = 0x7F;

// Only a one-byte character below 0x20 or equal to 0x7F counts; multibyte characters never do.
bool IsControlCharacter(std::string_view character) {
  auto first = static_cast<unsigned char>(character[0]);
  return character.size() == 1 && (first < kFirstPrintable || first == kDeleteCharacter);
}

}  // namespace

bool EditBuffer::Accepts(std::string_view character) const {
  if (IsControlCharacter(character)) {
    return false;
  }
  // A negative length means Shift-JIS has no form for the character, so it is refused.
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
  // The whole text is measured again each time: with maxBytes 4 and "ab" held, one two-byte
  // character fits and a second does not.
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
    // A refused character is skipped and the rest are still tried.
    size_t length = Utf8CharacterLengthAt(utf8, at);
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
  // Left moves to the start of the character before, and the span from there to the old cursor is
  // erased.
  size_t start = cursor_;
  Left();
  text_.erase(cursor_, start - cursor_);
}

void EditBuffer::Delete() {
  if (cursor_ < text_.size()) {
    text_.erase(cursor_, Utf8CharacterLengthAt(text_, cursor_));
  }
}

void EditBuffer::Left() {
  while (cursor_ > 0) {
    --cursor_;
    // Steps back over continuation bytes and stops on the lead byte.
    if (!IsUtf8ContinuationByte(text_[cursor_])) {
      break;
    }
  }
}

void EditBuffer::Right() {
  if (cursor_ < text_.size()) {
    cursor_ += Utf8CharacterLengthAt(text_, cursor_);
  }
}

void EditBuffer::Home() {
  cursor_ = 0;
}

void EditBuffer::End() {
  cursor_ = text_.size();
}

}  // namespace kit
