// The creator's 800x600 editing area right of the command column, in window pixels.
#pragma once
#include "frame/input_state.h"

namespace editor {

constexpr frame::HitArea kCanvas{224, 0, 1024, 600};
// A newly loaded picture is centred here.
constexpr int kCanvasCentreX = 624;
constexpr int kCanvasCentreY = 300;

}  // namespace editor
