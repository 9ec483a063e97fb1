// The real kit headless at the creator's window size, the widgets' fonts made, and input
// that goes the way a frame takes it: SDL events, the pump, the mouse copied into AppState.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "frame/app_state.h"
#include "frame/input_state.h"
#include "frame/widget_paint.h"
#include "kit/input.h"
#include "kit/text.h"
#include "test_program.h"
#include "tests/screen_fixture.h"

class WidgetScreenTest : public HeadlessKitTest<> {
 protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  void SetUp() override {
    frame_test::InstallTestProgram();
    StartKit(kWidth, kHeight);
    if (HasFatalFailure()) {
      return;
    }
    frame::AppState& state = frame::AppState::Instance();
    state.dialogFont = MakeFont(14);
    state.buttonFont = MakeFont(14);
    state.checkBoxFont = MakeFont(12);
    state.fieldFont = MakeFont(12);
    frame::InputState::Instance().pressFlag = 0;
    MoveMouse(0, 0);
    Release();
  }

  void TearDown() override {
    frame::AppState& state = frame::AppState::Instance();
    state.dialogFont = state.buttonFont = state.checkBoxFont = state.fieldFont = frame::kNoFont;
    EndKit();
  }

  // Four colours far apart, so that a pixel tells which one a widget used.
  static frame::WidgetColours Colours() {
    return {kit::GetColour(10, 20, 30), kit::GetColour(40, 50, 60), kit::GetColour(70, 80, 90),
            kit::GetColour(200, 210, 220)};
  }

  static int MakeFont(int size) {
    return kit::CreateFontToHandle(nullptr, size, 0, kit::FontType::Antialiased);
  }

  static void Pump() { ASSERT_EQ(kit::ProcessMessages(), 0); }

  // The mouse moves, then this frame's position is copied in as the screens do.
  static void MoveMouse(int x, int y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    Pump();
    frame::AppState& state = frame::AppState::Instance();
    kit::GetMousePosition(&state.mouseX, &state.mouseY);
  }

  static void PushButton(bool down) {
    PushLeftButton(down);
    Pump();
  }
  // One frame of input: the pointer moves, then the left button goes down or up.
  static void MoveAndPush(int x, int y, bool down) {
    MoveMouse(x, y);
    PushButton(down);
  }
  static void Press() { PushButton(true); }
  static void Release() { PushButton(false); }

  static void TapKey(SDL_Scancode scancode) {
    PressKey(scancode);
    Pump();
  }

  // What the input method or the keyboard hands over as typed text.
  static void Type(const std::string& utf8) {
    PushText(utf8);
    Pump();
  }

  static void Compose(const std::string& utf8) {
    PushComposition(utf8, 0);
    Pump();
  }

  static void Clear() { ASSERT_EQ(kit::ClearDrawTarget(), 0); }

  // Whether any pixel of the box (x1, y1)-(x2, y2) has exactly this colour.
  static bool AnyPixel(int x1, int y1, int x2, int y2, kit::Colour colour) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        if (Pixel(x, y) == colour) {
          return true;
        }
      }
    }
    return false;
  }

  // Columns of the box that hold a pixel different from `background`: [first, last], or
  // first > last when there is none.
  static std::pair<int, int> InkedColumns(int x1, int y1, int x2, int y2, kit::Colour background) {
    int first = x2, last = x1 - 1;
    for (int x = x1; x < x2; ++x) {
      for (int y = y1; y < y2; ++y) {
        if (Pixel(x, y) != background) {
          first = std::min(first, x);
          last = std::max(last, x);
          break;
        }
      }
    }
    return {first, last};
  }

  // Saves the back buffer for a look at the widget, when SORVANE_SHOTS names a folder.
  static void Shot(const std::string& name) {
    if (const char* folder = SDL_getenv("SORVANE_SHOTS")) {
      kit::testing::SaveBackBuffer((std::string(folder) + "/" + name + ".bmp").c_str());
    }
  }
};
