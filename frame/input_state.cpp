/*
 * Keeps one InputState for the process and feeds it each frame. BeginFrameInput reads the kit's
 * mouse position and left button, and must run before any widget test. Each IsWidgetClicked then
 * passes this frame's hover and button level to TestClick. TestClick arms the shared press flag in
 * the press frame and hands it, on release, to the first enabled widget under the pointer.
 */
#include "frame/input_state.h"

#include <algorithm>

#include "frame/app_state.h"
#include "kit/kit.h"

namespace frame {

InputState& InputState::Instance() {
  static InputState state;
  return state;
}

// Keys outside key::kTracked always answer false and keep no state. For a tracked key, keyHeld
// records that a poll saw it down, and the first poll that sees it up clears that record and
// answers true.
bool InputState::KeyReleased(int keyCode) {
  auto tracked = std::find(key::kTracked.begin(), key::kTracked.end(), keyCode);
  if (tracked == key::kTracked.end()) {
    return false;
  }
  int32_t& held = keyHeld[tracked - key::kTracked.begin()];
  if (kit::IsKeyDown(keyCode)) {
    held = 1;
    return false;
  }
  if (held == 1) {
    held = 0;
    return true;
  }
  return false;
}

bool InputState::ClickReleased() {
  if (pressFlag == 1) {
    pressFlag = 0;
    return true;
  }
  return false;
}

bool InputState::TestClick(bool enabled, bool mouseOver, bool leftButtonDown) {
  if (!enabled || !mouseOver) {
    return false;
  }
  if (leftButtonDown) {
    // Only the frame in which the press began arms the flag, so a press that began off every
    // widget and was dragged onto one clicks nothing.
    if (pressBegins) {
      pressFlag = 1;
      pressOnWidget = true;
    }
    return false;
  }
  return ClickReleased();
}

void InputState::BeginFrame(bool leftButtonDown, bool leftButtonChanged) {
  pressBegins = leftButtonDown && leftButtonChanged;
  const bool heldOn = leftButtonDown && !leftButtonChanged;
  const bool releasedNow = !leftButtonDown && leftButtonChanged;
  // A new press starts clean; a release that the last frame saw and no widget took is gone.
  if (!heldOn && !releasedNow) {
    pressFlag = 0;
  }
  if (pressBegins) {
    pressOnWidget = false;
  }
}

bool IsLeftButtonDown() {
  return (kit::GetMouseButtons() & kit::kMouseLeft) != 0;
}

void BeginFrameInput() {
  AppState& state = AppState::Instance();
  kit::GetMousePosition(&state.mouseX, &state.mouseY);
  InputState::Instance().BeginFrame(IsLeftButtonDown(),
                                    (kit::GetMouseButtonsChanged() & kit::kMouseLeft) != 0);
}

bool IsMouseOver(const HitArea& area) {
  const AppState& state = AppState::Instance();
  return area.Contains(state.mouseX, state.mouseY);
}

bool IsWidgetClicked(bool enabled, const HitArea& area) {
  return InputState::Instance().TestClick(enabled, IsMouseOver(area), IsLeftButtonDown());
}

}  // namespace frame
