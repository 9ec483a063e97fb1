// What the stage data file and the work file have in common: the project's capacities and the
// 256-byte text fields that hold names and paths in Shift-JIS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace package {

constexpr int kStageSlots = 9;
constexpr int kFashionSlots = 32;
constexpr int kFaceSlots = 8;
constexpr int kWordSlots = 8;
constexpr size_t kNameFieldSize = 256;
constexpr int32_t kNoCategory = -1;

// The name in UTF-8; empty when the field holds no valid Shift-JIS (a damaged file).
std::string NameText(const char (&field)[kNameFieldSize]);
// Zero-pads the field around the name's Shift-JIS form. False, the field unchanged, when the
// name has no Shift-JIS form of at most 255 bytes or holds a zero byte.
bool SetNameText(char (&field)[kNameFieldSize], const std::string& utf8);

}  // namespace package
