// The version text that both programs' settings files begin with.
#pragma once
#include <cstddef>

namespace package {

constexpr size_t kSettingsVersionSize = 16;
constexpr char kSettingsVersion[] = "Ver.0.0.1";

// Zeroes the field and copies the version text in.
void StampSettingsVersion(char (&field)[kSettingsVersionSize]);
// Compares the field as a zero-terminated string with the version text.
bool HasSettingsVersion(const char (&field)[kSettingsVersionSize]);

}  // namespace package
