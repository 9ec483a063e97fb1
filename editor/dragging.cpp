#include "editor/dragging.h"

#include "editor/overlay.h"
#include "editor/parts.h"
#include "editor/screen_layout.h"
#include "editor/stage_list.h"
#include "frame/app_state.h"
#include "kit/kit.h"

namespace editor {
namespace {

// The item strips give no such exception: a press on a strip box over the object drags it.
// Shown as the overlay is drawn, so a hand-edited setting other than 0 and 1 hides both.
bool OverShownStageList(int x, int y) {
  return IsOverlayShown() && kStageListPanel.Contains(x, y);
}

// The whole rectangle counts, transparent pixels included.
bool OnPicture(const CanvasPicture& object, int x, int y) {
  return object.Area().Contains(x, y);
}

}  // namespace

CanvasMove DragOnCanvas(CanvasPicture& object) {
  const frame::AppState& state = frame::AppState::Instance();
  const int mouseX = state.mouseX;
  const int mouseY = state.mouseY;
  const bool leftDown = (kit::GetMouseButtons() & kit::kMouseLeft) != 0;
  if (object.dragging == 0) {
    if (leftDown && kCanvas.Contains(mouseX, mouseY) && !OverShownStageList(mouseX, mouseY) &&
        OnPicture(object, mouseX, mouseY)) {
      object.dragging = 1;
      kit::GetMousePosition(&object.lastMouseX, &object.lastMouseY);
    }
    return {};
  }
  if (!leftDown) {
    object.dragging = 0;
    object.lastMouseX = 0;
    object.lastMouseY = 0;
    return {};
  }
  // Off the canvas the object waits; coming back it catches up with the whole way the mouse went.
  if (!kCanvas.Contains(mouseX, mouseY)) {
    return {};
  }
  CanvasMove move{mouseX - object.lastMouseX, mouseY - object.lastMouseY};
  object.MoveBy(move.x, move.y);
  kit::GetMousePosition(&object.lastMouseX, &object.lastMouseY);
  MarkModified();  // in every frame of a hold, moved or not
  return move;
}

}  // namespace editor
