// Turns the kit's input levels into one-shot events: a key counts once, when it is seen up
// after having been seen down; a click counts once, when the left button is seen up over a
// widget after a press that began over a widget (any widget: the press flag is shared), in the
// frame that first sees it up. A press that began anywhere else clicks nothing.
#pragma once
#include <array>
#include <cstdint>

#include "frame/key_codes.h"

namespace frame {

class InputState {
 public:
  static InputState& Instance();

  // True once per press of a tracked key, in the first poll that sees it up again.
  bool KeyReleased(int keyCode);
  // True when the press flag is set; clears it.
  bool ClickReleased();
  // One widget's click test of this frame: the same for every widget.
  bool TestClick(bool enabled, bool mouseOver, bool leftButtonDown);
  // Opens a frame, before any widget is tested, with the left button's level and whether it
  // changed since the last frame. A press whose release the last frame saw and no widget took
  // is forgotten, so it cannot click whatever the pointer rests on later. Asking again within
  // the frame changes nothing.
  void BeginFrame(bool leftButtonDown, bool leftButtonChanged);

  std::array<int32_t, key::kTracked.size()> keyHeld{};  // in the order of key::kTracked
  int32_t pressFlag = 0;
  bool pressBegins = false;    // the left button went down in this frame
  bool pressOnWidget = false;  // the press under way, or the last one, began over a widget
};

// A half-open box: x1 <= x < x2 and y1 <= y < y2.
struct HitArea {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
};

// Whether the kit reads the left button down.
bool IsLeftButtonDown();
// Opens a frame's input, before its widgets: the kit's mouse position goes into AppState's
// mouseX, mouseY and the press flag begins the frame (InputState::BeginFrame).
void BeginFrameInput();
// Whether this frame's mouse position (AppState's mouseX, mouseY) lies in the area.
bool IsMouseOver(const HitArea& area);
// The click test every widget runs once a frame, on this frame's mouse and the kit's left button.
bool IsWidgetClicked(bool enabled, const HitArea& area);

}  // namespace frame
