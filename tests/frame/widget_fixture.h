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
#include "kit/app.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "kit/text.h"
#include "test_program.h"

class WidgetScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  void SetUp() override {
    frame_test::InstallTestProgram();
    kit::testing::UseHeadlessDrivers();
    kit::SetWindowTitle("widget test");
    kit::SetScreenMode(kWidth, kHeight, 32, 60);
    kit::SetDrawArea(0, 0, kWidth, kHeight);
    ASSERT_EQ(kit::Initialize(), 0) << SDL_GetError();
    ASSERT_EQ(kit::SetDrawTargetBackBuffer(), 0);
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
    kit::End();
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
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
    Pump();
  }
  static void Press() { PushButton(true); }
  static void Release() { PushButton(false); }

  static void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }
  static void TapKey(SDL_Scancode scancode) {
    PushKey(scancode, true);
    PushKey(scancode, false);
    Pump();
  }

  // What the input method or the keyboard hands over as typed text.
  static void Type(const std::string& utf8) {
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8.c_str(), sizeof event.text.text);
    SDL_PushEvent(&event);
    Pump();
  }

  static void Compose(const std::string& utf8) {
    SDL_Event event = {};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, utf8.c_str(), sizeof event.edit.text);
    event.edit.start = 0;
    SDL_PushEvent(&event);
    Pump();
  }

  static void Clear() { ASSERT_EQ(kit::ClearDrawTarget(), 0); }
  static kit::Colour Pixel(int x, int y) { return kit::testing::ReadPixel(x, y); }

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
