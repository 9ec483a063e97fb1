#include "package/record_fields.h"

#include <cstring>

#include "system/text.h"

namespace package {

std::string NameText(const char (&field)[kNameFieldSize]) {
  std::string utf8;
  if (!sys::SjisToUtf8(std::string_view(field, strnlen(field, sizeof field)), utf8)) {
    return "";
  }
  return utf8;
}

bool SetNameText(char (&field)[kNameFieldSize], const std::string& utf8) {
  std::string sjis;
  if (!sys::Utf8ToSjis(utf8, sjis) || sjis.size() >= sizeof field || sjis.find('\0') != std::string::npos) {
    return false;
  }
  std::memset(field, 0, sizeof field);
  std::memcpy(field, sjis.data(), sjis.size());
  return true;
}

}  // namespace package
