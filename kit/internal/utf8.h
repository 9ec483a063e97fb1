// Stepping through UTF-8 text by whole characters.
#pragma once
#include <cstddef>
#include <string_view>

namespace kit {

bool IsUtf8ContinuationByte(char c);
// Byte length of the UTF-8 character that starts at `at`; 1 for a byte that starts none.
size_t Utf8CharacterLengthAt(std::string_view utf8, size_t at);
// Byte offset of the `characters`-th character of `utf8`, or its size when it has fewer.
size_t Utf8Offset(std::string_view utf8, int characters);

}  // namespace kit
