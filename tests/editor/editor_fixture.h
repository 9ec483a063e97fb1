// The creator's window on the real kit headless, in a fresh current folder where the tests
// write the pictures and sounds they load, with the error boxes recorded instead of shown.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/creator_program.h"
#include "editor_test_program.h"
#include "frame/app_state.h"
#include "frame/input_state.h"
#include "package/creator_settings.h"
#include "package/record_fields.h"
#include "system/message_box.h"
#include "tests/frame_input_fixture.h"
#include "tests/temp_folder.h"
#include "tests/samples/tone_wav.h"

class EditorScreenTest : public FrameInputTest<TempFolderTest> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    editor_test::InstallCreatorForTests();
    kit::SetColourKey(0, 0, 1);  // as the creator's start-up sets it
    StartKit(editor::kCreatorScreenWidth, editor::kCreatorScreenHeight);
    if (HasFatalFailure()) {
      return;
    }
    frame::AppState& state = frame::AppState::Instance();
    state.CreateFonts();
    Settings().SetDefaults();
    frame::InputState::Instance().pressFlag = 0;
    MoveMouse(0, 0);
    Release();
    // The state outlives each test, as it outlives a program's screens: each test starts unsaved.
    package::SetNameText(state.currentPath, frame::kNoCurrentPath);
    state.modified = 0;
    Boxes().clear();
    sys::SetMessageBoxRecorder([](const std::string&, const std::string& text) { Boxes().push_back(text); });
  }

  void TearDown() override {
    sys::SetMessageBoxRecorder(nullptr);
    frame::AppState::Instance().DeleteFonts();
    EndKit();
    TempFolderTest::TearDown();
  }

  static package::CreatorSettings& Settings() {
    return frame::AppState::Instance().Settings<package::CreatorSettings>();
  }
  static uint8_t& Modified() { return frame::AppState::Instance().modified; }

  // The texts of the error boxes shown since the test began.
  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
  }
  static std::string ReadErrorText(const std::string& path) {
    return "ファイル読込エラー: " + path + "の読み込みに失敗しました";
  }

  // A PNG of one colour in the test's folder; its path.
  std::string Picture(const std::string& name, int width, int height, kit::Colour colour) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF000000 | colour);
    std::string path = Path(name);
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    return path;
  }

  // A short WAV of silence in the test's folder; its path.
  std::string Sound(const std::string& name) const {
    std::string path = Path(name);
    WriteBytes(path, samples::ToneWav(200));
    return path;
  }
};
