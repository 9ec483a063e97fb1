// The colour of every selection frame on the canvas, from the settings' frame colour.
#pragma once
#include "kit/kit.h"

namespace editor {

// Read at each call, so a change on the config page shows in the next frame.
kit::Colour SelectionFrameColour();

}  // namespace editor
