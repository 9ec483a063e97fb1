#include "frame/input_state.h"

#include <algorithm>

#include "frame/app_state.h"
#include "kit/kit.h"

namespace frame {

InputState& InputState::Instance() {
  static InputState state;
  return state;
}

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
    pressFlag = 1;
    return false;
  }
  return ClickReleased();
}

void InputState::BeginFrame(bool leftButtonDown) {
  if (!leftDownLastFrame) {
    pressFlag = 0;
  }
  leftDownLastFrame = leftButtonDown;
}

bool IsLeftButtonDown() {
  return (kit::GetMouseButtons() & kit::kMouseLeft) != 0;
}

void BeginFrameInput() {
  AppState& state = AppState::Instance();
  kit::GetMousePosition(&state.mouseX, &state.mouseY);
  InputState::Instance().BeginFrame(IsLeftButtonDown());
}

bool IsMouseOver(const HitArea& area) {
  const AppState& state = AppState::Instance();
  return area.Contains(state.mouseX, state.mouseY);
}

bool IsWidgetClicked(bool enabled, const HitArea& area) {
  return InputState::Instance().TestClick(enabled, IsMouseOver(area), IsLeftButtonDown());
}

}  // namespace frame
