// The creator's side of the shared overlay: where it lies and whether it is shown.
#pragma once
#include "editor/screen_layout.h"

namespace editor {

// The overlay is laid out from the canvas's left edge, right of the command column.
constexpr int kOverlayOrigin = kCanvas.x1;

// While `panelsVisible` of the settings is 1; F1 switches it.
bool IsOverlayShown();

}  // namespace editor
