// The creator's window on the headless kit, in a fresh current folder (which takes the
// settings file), with the creator's fonts made and its settings at their defaults.
#pragma once
#include <gtest/gtest.h>

#include "editor/creator_program.h"
#include "frame/app_state.h"
#include "frame/input_state.h"
#include "package/creator_settings.h"
#include "tests/frame_input_fixture.h"
#include "tests/temp_folder.h"

class CreatorScreenTest : public FrameInputTest<TempFolderTest> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    frame::InstallProgram(editor::CreatorProgram());
    StartKit(editor::kCreatorScreenWidth, editor::kCreatorScreenHeight);
    if (HasFatalFailure()) {
      return;
    }
    frame::AppState& state = frame::AppState::Instance();
    state.CreateFonts();
    state.modified = 0;
    Settings().SetDefaults();
    frame::InputState::Instance().pressFlag = 0;
    MoveMouse(0, 0);
    Release();
  }

  void TearDown() override {
    frame::AppState::Instance().DeleteFonts();
    EndKit();
    TempFolderTest::TearDown();
  }

  static package::CreatorSettings& Settings() {
    return frame::AppState::Instance().Settings<package::CreatorSettings>();
  }

  // A click over (x, y) as two frames: the press frame's hit test, then the release frame's,
  // whose answer is returned.
  template <class HitTest>
  static auto Click(int x, int y, HitTest hitTest) {
    MoveAndPush(x, y, true);
    hitTest();
    MoveAndPush(x, y, false);
    return hitTest();
  }
};
