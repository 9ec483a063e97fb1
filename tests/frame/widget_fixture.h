// The real kit headless at the creator's window size, the widgets' fonts made, and input
// that goes the way a frame takes it: SDL events, the pump, the mouse copied into AppState.
#pragma once
#include <gtest/gtest.h>

#include "frame/app_state.h"
#include "frame/input_state.h"
#include "frame/text_field.h"
#include "frame/widget_paint.h"
#include "kit/kit.h"
#include "test_program.h"
#include "tests/frame_input_fixture.h"

class WidgetScreenTest : public FrameInputTest<> {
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

  // A name field where the creator places its own.
  static constexpr int kFieldX = 624;
  static constexpr int kFieldY = 640;
  static constexpr int kFieldWidth = 320;
  static frame::TextField MakeField() {
    return frame::TextField(kFieldX, kFieldY, kFieldWidth, Colours());
  }

  static int MakeFont(int size) {
    return kit::CreateFontToHandle(nullptr, size, 0, kit::FontType::Antialiased);
  }
};
