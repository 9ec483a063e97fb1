// Runs the real kit headless for one test, with the frame's test program installed.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "kit/app.h"
#include "kit/graphics.h"
#include "kit/testing.h"
#include "test_program.h"

class FrameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::InstallTestProgram();
    kit::testing::UseHeadlessDrivers();
    kit::SetWindowTitle("frame test");
    kit::SetScreenMode(frame_test::kTestScreenWidth, frame_test::kTestScreenHeight, 32, 60);
    kit::SetDrawArea(0, 0, frame_test::kTestScreenWidth, frame_test::kTestScreenHeight);
    ASSERT_EQ(kit::Initialize(), 0) << SDL_GetError();
    ASSERT_EQ(kit::SetDrawTargetBackBuffer(), 0);
  }

  void TearDown() override {
    kit::End();
    kit::SetBlendMode(kit::BlendMode::None, 255);
  }

  static void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }

  static void PushLeftButton(bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
};
