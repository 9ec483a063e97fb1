// The look the command column and the edit panel share.
#pragma once
#include "frame/input_state.h"
#include "kit/kit.h"

namespace editor {

// A filled box with an outer frame four pixels thick and an inner one two pixels thick,
// six pixels in.
void DrawFramedPanel(const frame::HitArea& area, kit::Colour fill, kit::Colour line);

}  // namespace editor
