// The real kit headless with input that goes the way a frame takes it: SDL events, the pump,
// then the frame's input begun (the mouse copied into AppState, the press flag's frame). For the screen tests of the frame and of the programs.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "frame/app_state.h"
#include "frame/input_state.h"
#include "kit/kit.h"
#include "tests/screen_fixture.h"

template <typename Base = ::testing::Test>
class FrameInputTest : public HeadlessKitTest<Base> {
 protected:
  using Kit = HeadlessKitTest<Base>;

  // Each pump opens a frame's input as the screens do.
  static void Pump() {
    ASSERT_EQ(kit::ProcessMessages(), 0);
    frame::BeginFrameInput();
  }

  static void MoveMouse(int x, int y) {
    SDL_Event event = input_events::MouseMotion(x, y);
    SDL_PushEvent(&event);
    Pump();
  }

  // At the pointer's position, as a real mouse reports it.
  static void PushButton(bool down) {
    int x = 0, y = 0;
    kit::GetMousePosition(&x, &y);
    Kit::PushLeftButton(down, x, y);
    Pump();
  }
  // One frame of input: the pointer moves, then the left button goes down or up.
  static void MoveAndPush(int x, int y, bool down) {
    MoveMouse(x, y);
    PushButton(down);
  }
  static void Press() { PushButton(true); }
  static void Release() { PushButton(false); }

  // A click over (x, y) as two frames: the press frame's hit test, then the release frame's,
  // whose answer is returned.
  template <class HitTest>
  static auto Click(int x, int y, HitTest hitTest) {
    MoveAndPush(x, y, true);
    hitTest();
    MoveAndPush(x, y, false);
    return hitTest();
  }

  static void TapKey(SDL_Scancode scancode) {
    Kit::PressKey(scancode);
    Pump();
  }

  // What the input method or the keyboard hands over as typed text.
  static void Type(const std::string& utf8) {
    Kit::PushText(utf8);
    Pump();
  }

  static void Compose(const std::string& utf8) {
    Kit::PushComposition(utf8, 0);
    Pump();
  }

  static void Clear() { ASSERT_EQ(kit::ClearDrawTarget(), 0); }

  // Whether any pixel of the box (x1, y1)-(x2, y2) has exactly this colour.
  static bool AnyPixel(int x1, int y1, int x2, int y2, kit::Colour colour) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        if (Kit::Pixel(x, y) == colour) {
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
        if (Kit::Pixel(x, y) != background) {
          first = std::min(first, x);
          last = std::max(last, x);
          break;
        }
      }
    }
    return {first, last};
  }

  // Saves the back buffer for a look at the screen, when SORVANE_SHOTS names a folder.
  static void Shot(const std::string& name) {
    if (const char* folder = SDL_getenv("SORVANE_SHOTS")) {
      kit::testing::SaveBackBuffer((std::string(folder) + "/" + name + ".bmp").c_str());
    }
  }
};
