// Shift-JIS (code page 932) <-> UTF-8. Text is UTF-8 in memory and Shift-JIS in record files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sys {

// A text field of the record files: 256 bytes of Shift-JIS, so a name or a path holds at most
// 255 bytes before its terminator. Paths and typed names are held to the same bound.
constexpr size_t kTextFieldSize = 256;
constexpr int kTextFieldMaxBytes = static_cast<int>(kTextFieldSize) - 1;

// False (and `out` unspecified) when the input is not valid UTF-8, holds a character that
// Shift-JIS cannot represent, or one that would come back as another (U+301C WAVE DASH comes
// back as U+FF5E FULLWIDTH TILDE, U+00A5 YEN SIGN as the backslash): only text that converts
// back to itself is stored.
bool Utf8ToSjis(std::string_view utf8, std::string& out);
// False when the input is not valid Shift-JIS.
bool SjisToUtf8(std::string_view sjis, std::string& out);
// What stands for a byte that is not Shift-JIS in text shown to the user: U+FFFD.
constexpr std::string_view kReplacementMark = "\xEF\xBF\xBD";
// For text that is only shown: the valid characters, and a kReplacementMark for each byte that
// does not begin a Shift-JIS character.
std::string SjisToUtf8Marked(std::string_view sjis);
// The same between UTF-8 and a Windows code page given by its number (932, 936, 949, 950),
// with the same rule of converting back to itself.
bool Utf8ToCodePage(uint32_t codePage, std::string_view utf8, std::string& out);
bool CodePageToUtf8(uint32_t codePage, std::string_view text, std::string& out);
// Bytes the text takes in Shift-JIS, or -1 when it cannot be converted.
int SjisLength(std::string_view utf8);
// Whether a 256-byte text field holds the text: it converts, and in at most kTextFieldMaxBytes.
bool FitsTextField(std::string_view utf8);

}  // namespace sys
