// Runs the real kit headless for one test: a window on SDL's dummy drivers, and input handed
// over as the SDL events a user's keyboard, mouse or input method would make.
// `Base` lets a fixture that already has its own set-up (a temporary folder) add the kit.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "tests/input_events.h"

template <typename Base = ::testing::Test>
class HeadlessKitTest : public Base {
 protected:
  static void StartKit(int width, int height) {
    kit::testing::UseHeadlessDrivers();
    kit::SetWindowTitle("sorvane test");
    kit::SetScreenMode(width, height, 32, 60);
    kit::SetDrawArea(0, 0, width, height);
    ASSERT_EQ(kit::StartKit(), 0) << SDL_GetError();
    ASSERT_EQ(kit::SetDrawTargetBackBuffer(), 0);
  }

  // The blend mode outlives the kit, so the next test starts from the default.
  static void EndKit() {
    kit::EndKit();
    kit::SetBlendMode(kit::BlendMode::None, 255);
  }

  static kit::Colour Pixel(int x, int y) { return kit::testing::ReadPixel(x, y); }

 public:
  // Also for the seams of a test (a scripted dialog acting while it runs).
  static void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event = input_events::Key(scancode, down);
    SDL_PushEvent(&event);
  }

  static void PressKey(SDL_Scancode scancode) {
    PushKey(scancode, true);
    PushKey(scancode, false);
  }

  static void PushLeftButton(bool down, int x = 0, int y = 0) {
    SDL_Event event = input_events::LeftButton(x, y, down);
    SDL_PushEvent(&event);
  }

  static void PushText(const std::string& utf8) {
    SDL_Event event = input_events::Text(utf8.c_str());
    SDL_PushEvent(&event);
  }

  static void PushComposition(const std::string& utf8, int cursor) {
    SDL_Event event = {};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, utf8.c_str(), sizeof event.edit.text);
    event.edit.start = cursor;
    SDL_PushEvent(&event);
  }
};
