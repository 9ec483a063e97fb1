// The dialogs are modal over the kit's window: the input that reached the window while one ran
// (the mouse, keys) is dropped when it returns, and a close request made meanwhile is kept for
// the program to answer, on the real kit headless.
#include <gtest/gtest.h>

#include <functional>

#include "frame/error_report.h"
#include "frame/file_dialogs.h"
#include "frame/input_state.h"
#include "kit/kit.h"
#include "package/creator_settings.h"
#include "screen_fixture.h"
#include "system/file_chooser.h"
#include "system/message_box.h"

namespace {

// The mouse position pumped in SetUp before any dialog runs. Each case checks that the kit still
// reports it afterwards, so the motion to (5, 6) made during the dialog must have been dropped.
constexpr int kBeforeX = 30;
constexpr int kBeforeY = 20;

// Builds a motion or left-button event at (x, y) and queues it, so the next kit::ProcessMessages
// takes it as real window input. Any type other than motion is filled as a button event, which is
// pressed only for SDL_MOUSEBUTTONDOWN.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event = {};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

// Queues both forms of close request, a window close event and SDL_QUIT. The test expects the pair
// to surface as one request that can be taken only once.
void PushCloseRequests() {
  SDL_Event close = {};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// What a user does to the main window while the dialog is up.
void ActOnTheWindowMeanwhile() {
  PushMouse(SDL_MOUSEMOTION, 5, 6);
  PushMouse(SDL_MOUSEBUTTONDOWN, 5, 6);
  // F1 goes down and is never let up, so if the event were kept, IsKeyDown would still report it
  // after the dialog.
  HeadlessKitTest<>::PushKey(SDL_SCANCODE_F1, true);
  // Escape is pressed through PressKey; the test expects no KeyReleased edge from it once the
  // dialog returns.
  HeadlessKitTest<>::PressKey(SDL_SCANCODE_ESCAPE);
  PushCloseRequests();
}

// Scripted in place of the file chooser: it acts on the window while open, then answers as a user
// would, with a path and true.
bool ChooseWhileActing(const sys::FileChooserRequest& /*request*/, std::string& path) {
  ActOnTheWindowMeanwhile();
  path = "/home/author/doll.svw";
  return true;
}

// Acts on nothing itself. The path it returns does not fit the picture filter in the fourth case,
// so the input during that case comes from BoxWhileActing when the error box is shown.
bool ChooseUnfitWhileActing(const sys::FileChooserRequest& /*request*/, std::string& path) {
  path = "/home/author/😀.png";
  return true;
}

void BoxWhileActing(const std::string& /*caption*/, const std::string& /*text*/) {
  ActOnTheWindowMeanwhile();
}

class ModalDialogTest : public FrameScreenTest {
 protected:
  // Pumps the known mouse position before any dialog so the cases have something to compare
  // against; a nonzero return from the pump fails the setup.
  void SetUp() override {
    FrameScreenTest::SetUp();
    PushMouse(SDL_MOUSEMOTION, kBeforeX, kBeforeY);
    ASSERT_EQ(kit::ProcessMessages(), 0);
  }
  // Unhooks both the chooser script and the box recorder, so neither outlives this fixture.
  void TearDown() override {
    sys::SetScriptedFileChooser(nullptr);
    sys::SetMessageBoxRecorder(nullptr);
    FrameScreenTest::TearDown();
  }
};

TEST_F(ModalDialogTest, InputMadeWhileADialogRanIsDroppedAndACloseRequestKept) {
  struct Case {
    const char* dialog;
    std::function<void()> run;
  };
  // All cases share one window, one kit state and one InputState, so each case must leave no input
  // behind for the next.
  const Case cases[] = {
      {"Open",
       [] {
         sys::SetScriptedFileChooser(ChooseWhileActing);
         std::string path;
         EXPECT_TRUE(frame::ChooseOpenFile(path, frame::kWorkFiles));
       }},
      {"Save",
       [] {
         sys::SetScriptedFileChooser(ChooseWhileActing);
         package::CreatorSettings settings{};
         std::string path;
         EXPECT_TRUE(frame::ChooseSaveFile(path, frame::kWorkFiles, settings.LastFolder()));
       }},
      {"read-error box",
       [] {
         sys::SetMessageBoxRecorder(BoxWhileActing);
         frame::ShowFileReadError("/pictures/face.png");
       }},
      {"read-error box after a chosen path that does not fit",
       [] {
         sys::SetScriptedFileChooser(ChooseUnfitWhileActing);
         sys::SetMessageBoxRecorder(BoxWhileActing);
         std::string path;
         EXPECT_FALSE(frame::ChooseOpenFile(path, frame::kPictureFiles));
       }},
  };
  // Kept across every case, so a stale Escape edge left by any dialog would show here.
  frame::InputState input;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dialog);
    test.run();
    // The pump must still return 0 even though close and quit events were queued during the
    // dialog.
    EXPECT_EQ(kit::ProcessMessages(), 0);
    EXPECT_TRUE(kit::TakeCloseRequest()) << "the close request made during the dialog was lost";
    EXPECT_FALSE(kit::TakeCloseRequest()) << "one press of the close box answered twice";
    EXPECT_EQ(kit::GetMouseButtons(), 0);
    int x = 0;
    int y = 0;
    kit::GetMousePosition(&x, &y);
    EXPECT_EQ(x, kBeforeX);
    EXPECT_EQ(y, kBeforeY);
    EXPECT_FALSE(kit::IsKeyDown(frame::key::kF1));
    EXPECT_FALSE(input.KeyReleased(frame::key::kEscape));

    // Input made after the dialog counts again.
    PushMouse(SDL_MOUSEBUTTONDOWN, kBeforeX, kBeforeY);
    // A press made after the dialog must register as the left button, showing the kit takes input
    // again. The release that follows leaves the button up, so the next case starts from no
    // buttons.
    ASSERT_EQ(kit::ProcessMessages(), 0);
    EXPECT_EQ(kit::GetMouseButtons(), kit::kMouseLeft);
    PushMouse(SDL_MOUSEBUTTONUP, kBeforeX, kBeforeY);
    ASSERT_EQ(kit::ProcessMessages(), 0);
  }
}

}  // namespace
