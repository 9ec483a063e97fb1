// File-name patterns with '*' (any run of characters) and '?' (one character).
#pragma once
#include <string_view>

namespace kit {

// Case-sensitive, as Linux file names are; '?' takes one whole UTF-8 character.
bool MatchWildcard(std::string_view name, std::string_view pattern);

}  // namespace kit
