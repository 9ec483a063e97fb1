// The page the edit panel shows; it is the command id of the tab that chose it, and it decides
// which one object of the stage the mouse can drag and which one is framed.
#pragma once
#include <cstdint>

#include "package/item_list.h"

namespace editor {

using EditMode = int32_t;

constexpr EditMode kModeNone = -1;  // before any page is chosen
constexpr EditMode kModeBase = 20;
constexpr EditMode kModeFashion = 21;
constexpr EditMode kModeFace = 22;
constexpr EditMode kModeWord = 23;
constexpr EditMode kModeConfig = 90;
constexpr EditMode kModeAbout = 91;

// The page of each item kind.
constexpr EditMode kItemPageModes[package::kItemKindCount] = {kModeFashion, kModeFace, kModeWord};

}  // namespace editor
