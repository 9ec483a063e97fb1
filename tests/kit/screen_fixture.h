// Runs the real kit headless for one test: a small window on SDL's dummy drivers.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/app.h"
#include "kit/graphics.h"
#include "kit/testing.h"

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override { StartKit(kWidth, kHeight); }
  void TearDown() override {
    kit::End();
    kit::SetBlendMode(kit::BlendMode::None, 255);
  }

  static void StartKit(int width, int height) {
    kit::testing::UseHeadlessDrivers();
    kit::SetWindowTitle("kit test");
    kit::SetScreenMode(width, height, 32, 60);
    kit::SetDrawArea(0, 0, width, height);
    ASSERT_EQ(kit::Initialize(), 0) << SDL_GetError();
    ASSERT_EQ(kit::SetDrawTargetBackBuffer(), 0);
  }

  static kit::Colour Pixel(int x, int y) { return kit::testing::ReadPixel(x, y); }

  static void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }

  static void PressKey(SDL_Scancode scancode) {
    PushKey(scancode, true);
    PushKey(scancode, false);
  }

  static void PushText(const std::string& utf8) {
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }

  static void PushComposition(const std::string& utf8, int cursor) {
    SDL_Event event = {};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, utf8.c_str(), sizeof event.edit.text - 1);
    event.edit.start = cursor;
    SDL_PushEvent(&event);
  }
};
