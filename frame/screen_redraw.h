// The window shown again in the middle of a frame: after a dialog or a box has closed, before
// the long act that may follow, so that the dialog's pixels never stay on the window meanwhile.
#pragma once
#include "frame/task.h"

namespace frame {

// The main loop names the scene it runs while it runs it; nullptr when none runs.
void SetSceneOnScreen(Task* scene);

// Draws the scene and presents it at once, then clears the draw target again, so the frame's
// own drawing starts as it always does. Nothing without a scene.
void RedrawScreen();

}  // namespace frame
