// The canvas drag rule that moves the figure and every fashion item, face and word: a press on
// the object's rectangle picks it up, it follows the mouse while the button is held and the
// mouse is on the canvas, and it stays put (unclamped) while the mouse is off the canvas.
#pragma once
#include <cstdint>

namespace editor {

struct CanvasPicture;

// How far an object moved in one frame.
struct CanvasMove {
  int32_t x = 0;
  int32_t y = 0;
};

// One frame of the rule for `object`, on this frame's mouse (AppState's) and left button.
CanvasMove DragOnCanvas(CanvasPicture& object);

}  // namespace editor
