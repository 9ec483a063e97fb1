#include "package/settings_version.h"

#include <cstring>

namespace package {

static_assert(sizeof kSettingsVersion <= kSettingsVersionSize, "the version text and its terminator fit");

void StampSettingsVersion(char (&field)[kSettingsVersionSize]) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, kSettingsVersion, sizeof kSettingsVersion - 1);
}

bool HasSettingsVersion(const char (&field)[kSettingsVersionSize]) {
  // Comparing the terminator too makes this a string comparison that cannot run off the field.
  return std::memcmp(field, kSettingsVersion, sizeof kSettingsVersion) == 0;
}

}  // namespace package
