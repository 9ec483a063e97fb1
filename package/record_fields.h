// What the stage data file and the work file have in common: the project's capacities and the
// 256-byte text fields that hold names and paths in Shift-JIS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "system/text.h"

namespace package {

constexpr int kStageSlots = 9;
constexpr int kFashionSlots = 32;
constexpr int kFaceSlots = 8;
constexpr int kWordSlots = 8;
// An item list's selection when the list is empty.
constexpr int32_t kNoSelection = -1;
// The kind of a fashion item, chosen by the add button; a file may bring any other value.
using FashionCategory = int32_t;
constexpr FashionCategory kCategoryHead = 0;
constexpr FashionCategory kCategoryTops = 1;
constexpr FashionCategory kCategoryBottoms = 2;
constexpr FashionCategory kCategoryLegs = 3;
constexpr FashionCategory kCategoryAccessory = 4;
constexpr FashionCategory kCategoryItem = 5;
constexpr int kFashionCategoryCount = kCategoryItem + 1;
constexpr FashionCategory kNoCategory = -1;
// Stands in a name field for a replacement mark: no Shift-JIS text holds this byte, so the
// mark comes back where it was.
constexpr char kMarkByte = '\xFF';

// A field's text ends at its first zero byte and never takes in the field's last byte, the
// terminator's place, whatever a damaged file holds there: at most sys::kTextFieldMaxBytes bytes.

// The name in UTF-8, for showing: each byte that does not begin a Shift-JIS character becomes
// sys::kReplacementMark, the valid characters stay.
std::string NameText(const char (&field)[sys::kTextFieldSize]);
// Zero-pads the field around the name's Shift-JIS form, each replacement mark stored as
// kMarkByte, so that a name read with marks is saved with them. False, the field unchanged,
// when the name has no such form of at most 255 bytes or holds a zero byte.
bool SetNameText(char (&field)[sys::kTextFieldSize], const std::string& utf8);
// The path in UTF-8; empty when the field has no terminator or its text is not Shift-JIS
// throughout, so that a damaged path names no file at all.
std::string PathText(const char (&field)[sys::kTextFieldSize]);
// A part's source path in UTF-8. A damaged one comes with a sys::kReplacementMark for each byte
// that is not Shift-JIS and one for a missing terminator: it has no Shift-JIS form, so it names
// no file that the programs open, and the read-error box still names what the file held.
std::string SourcePathText(const char (&field)[sys::kTextFieldSize]);

}  // namespace package
