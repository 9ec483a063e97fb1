/*
 * Checks the AppState singleton: its starting path and modified flag, the font fallback when
 * Meiryo is absent, and the exit status and message box when settings cannot be saved. The death
 * cases each run Instance in a child process, so the order of installing the program, creating the
 * singleton and making the save fail is part of each case.
 */
#include "frame/app_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit.h"
#include "screen_fixture.h"
#include "system/message_box.h"

namespace {

using AppStateTest = FrameScreenTest;

constexpr const char* kSample = "あいうABC";

TEST_F(AppStateTest, StartsWithNoWorkFileAndNothingModified) {
  frame::AppState& state = frame::AppState::Instance();
  EXPECT_STREQ(state.currentPath, "none");
  EXPECT_EQ(state.modified, 0);
  // Every byte past "none" up to the end of the buffer is zero, not just the one after the text.
  for (size_t i = std::strlen("none"); i < sizeof state.currentPath; ++i) {
    ASSERT_EQ(state.currentPath[i], 0) << i;
  }
}

TEST_F(AppStateTest, WithoutMeiryoEveryFontFallsBackToTheDefaultFaceAtItsSize) {
  int meiryo = kit::CreateFontToHandle("Meiryo", 14, 0, kit::FontType::Antialiased);
  if (meiryo != -1) {
    kit::DeleteFont(meiryo);
    GTEST_SKIP() << "this machine has the Meiryo face";
  }
  frame::AppState& state = frame::AppState::Instance();
  state.CreateFonts();

  struct Font {
    int handle;
    int size;
  };
  // The test program's fonts; the others stay without a handle.
  for (Font font : {Font{state.startTitleFont, 28}, Font{state.buttonFont, 14}, Font{state.stripFont, 12}}) {
    SCOPED_TRACE(font.size);
    ASSERT_NE(font.handle, -1);
    // A face created with no name at the same size gives the width that the fallback font must
    // match on the mixed kana and ASCII sample.
    int reference = kit::CreateFontToHandle(nullptr, font.size, 0, kit::FontType::Antialiased);
    ASSERT_NE(reference, -1);
    EXPECT_EQ(kit::GetStringWidth(font.handle, kSample), kit::GetStringWidth(reference, kSample));
    kit::DeleteFont(reference);
  }
  // Fonts the test program does not ask for stay at -1.
  EXPECT_EQ(state.dialogFont, -1);
  EXPECT_EQ(state.checkBoxFont, -1);
  EXPECT_EQ(state.fieldFont, -1);
  // The fallback keeps each font's own size: 12 draws narrower than 28.
  EXPECT_LT(kit::GetStringWidth(state.stripFont, kSample), kit::GetStringWidth(state.startTitleFont, kSample));
  state.DeleteFonts();
}

// Writes "[caption] text" to stderr, which is what the death tests' patterns match.
void PrintBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

// Each case starts a fresh process, where the singleton does not exist yet.
class AppStateDeathTest : public ::testing::Test {
 protected:
  // The threadsafe style runs the child through a fresh run of the test program rather than a bare
  // fork.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The singleton exists before the save is made to fail, so only the save run at std::exit fails
// and turns status 0 into 1.
TEST_F(AppStateDeathTest, SettingsThatCannotBeSavedAtExitGive0005AndStatus1) {
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        frame_test::InstallTestProgram();
        frame::AppState::Instance();
        frame_test::SetSettingsSaveFails(true);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "\\[ERROR\\] システムエラー:0005 エラーが発生した為、強制終了します");
}

// Here the failure is set before Instance, so the first save happens inside the settings load.
TEST_F(AppStateDeathTest, SettingsLoadWhoseSaveFailsGives0005AndStatus1) {
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        frame_test::InstallTestProgram();
        frame_test::SetSettingsSaveFails(true);  // the load saves the defaults and fails
        frame::AppState::Instance();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "システムエラー:0005 ");
}

// No InstallTestProgram call, so Instance has no program to build from.
TEST_F(AppStateDeathTest, NoProgramInstalledIsAProgrammingError) {
  EXPECT_DEATH(frame::AppState::Instance(), "no program installed");
}

}  // namespace
