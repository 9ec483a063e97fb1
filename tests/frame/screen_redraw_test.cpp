// A dialog or box that closes leaves the scene on the window, not its own pixels, before the
// act that follows it, and the frame's own drawing still starts on a cleared draw target.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "frame/error_report.h"
#include "frame/file_dialogs.h"
#include "frame/screen_redraw.h"
#include "frame/task.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "screen_fixture.h"
#include "system/file_chooser.h"
#include "system/message_box.h"

namespace {

constexpr kit::Colour kSceneColour = 0x336699;
constexpr kit::Colour kLeftOnWindow = 0xCC0000;  // stands for the closed dialog's pixels

class FilledScene : public frame::Task {
 public:
  void Update() override {}
  void Draw() override { kit::DrawBox(0, 0, frame_test::kTestScreenWidth, frame_test::kTestScreenHeight, kSceneColour, true); }
};

kit::Colour WindowPixel() {
  SDL_Surface* window = SDL_GetWindowSurface(static_cast<SDL_Window*>(kit::GetMainWindowHandle()));
  EXPECT_NE(window, nullptr);
  Uint8 red = 0;
  Uint8 green = 0;
  Uint8 blue = 0;
  SDL_GetRGB(*static_cast<Uint32*>(window->pixels), window->format, &red, &green, &blue);
  return kit::GetColour(red, green, blue);
}

bool Choose(const sys::FileChooserRequest&, std::string& path) {
  path = "/home/author/doll.svw";
  return true;
}

bool Cancel(const sys::FileChooserRequest&, std::string&) {
  return false;
}

class ScreenRedrawTest : public FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    frame::SetSceneOnScreen(&scene_);
    sys::SetMessageBoxRecorder([](const std::string&, const std::string&) {});
  }
  void TearDown() override {
    frame::SetSceneOnScreen(nullptr);
    sys::SetScriptedFileChooser(nullptr);
    sys::SetMessageBoxRecorder(nullptr);
    FrameScreenTest::TearDown();
  }
  // The window as a dialog left it, and a frame under way on a cleared draw target.
  static void LeaveDialogPixels() {
    kit::DrawBox(0, 0, frame_test::kTestScreenWidth, frame_test::kTestScreenHeight, kLeftOnWindow, true);
    ASSERT_EQ(kit::PresentBackBuffer(), 0);
    ASSERT_EQ(kit::ClearDrawTarget(), 0);
  }

  FilledScene scene_;
};

TEST_F(ScreenRedrawTest, AClosedDialogOrBoxLeavesTheSceneOnTheWindow) {
  struct Case {
    const char* dialog;
    std::function<void()> close;
    bool redrawn;
  };
  const Case cases[] = {
      {"Open, a file chosen",
       [] {
         sys::SetScriptedFileChooser(Choose);
         std::string path;
         EXPECT_TRUE(frame::ChooseOpenFile(path, frame::kWorkFiles));
       },
       true},
      {"Save, a file chosen",
       [] {
         sys::SetScriptedFileChooser(Choose);
         std::string path;
         EXPECT_TRUE(frame::ChooseSaveFile(path, frame::kPackageFiles, ""));
       },
       true},
      {"read-error box", [] { frame::ShowFileReadError("/pictures/face.png"); }, true},
      {"file-error box", [] { frame::ShowFileError("/pictures/face.png"); }, true},
      // Nothing follows a cancelled dialog: the frame's own present comes at once.
      {"Open, cancelled",
       [] {
         sys::SetScriptedFileChooser(Cancel);
         std::string path;
         EXPECT_FALSE(frame::ChooseOpenFile(path, frame::kWorkFiles));
       },
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dialog);
    LeaveDialogPixels();
    test.close();
    EXPECT_EQ(WindowPixel(), test.redrawn ? kSceneColour : kLeftOnWindow);
    EXPECT_EQ(kit::testing::ReadPixel(0, 0), 0u) << "the frame's drawing starts on a cleared target";
  }
}

TEST_F(ScreenRedrawTest, WithoutASceneNothingIsDrawn) {
  frame::SetSceneOnScreen(nullptr);
  LeaveDialogPixels();
  frame::ShowFileReadError("/pictures/face.png");
  EXPECT_EQ(WindowPixel(), kLeftOnWindow);
}

}  // namespace
