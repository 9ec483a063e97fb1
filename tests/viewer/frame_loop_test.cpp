// The viewer in the program's own frame loop (Application with the viewer's program): the
// start screen's button opens the (scripted) dialog, the package loads, and a click on a strip
// box toggles its item. A second thread plays the user, one event per frame.
#include <atomic>
#include <functional>
#include <thread>

#include "frame/application.h"
#include "kit/testing/kit_testing.h"
#include "system/file_chooser.h"
#include "tests/input_events.h"
#include "tests/lock_folder.h"
#include "tests/viewer/viewer_fixture.h"
#include "tests/wait_until.h"
#include "viewer/start_screen.h"

namespace viewer_test {
namespace {

struct Observed {
  std::atomic<int> frames{0};
  std::atomic<bool> loaded{false};
  std::atomic<int> dialogs{0};
  std::string packagePath;
  int hatVisibleAtEnd = -1;
  frame::BaseScene* table = nullptr;  // the loop leaves its scene to the process exit
};

Observed& Seen() {
  static Observed seen;
  return seen;
}

// The viewer's Table, watched from outside: frames counted, the hat's flag read at the end.
class ObservedTable : public viewer::Table {
 public:
  using Table::Table;
  void Update() override {
    Table::Update();
    Seen().loaded = project != nullptr;
    ++Seen().frames;
  }
  void Finalize() override {
    if (project != nullptr) {
      Seen().hatVisibleAtEnd = project->CurrentStage()->fashionItems[0]->visible;
    }
    Table::Finalize();
  }
};

frame::BaseScene* CreateObservedTable(frame::IFSceneChanger* changer) {
  Seen().table = new ObservedTable(changer);
  return Seen().table;
}

bool Answer(const sys::FileChooserRequest&, std::string& path) {
  ++Seen().dialogs;
  path = Seen().packagePath;
  return true;
}

// Waits until the loop has run two more frames, so that each event gets a frame of its own (a
// loop that has ended runs no more frames: the wait then gives up).
void NextFrames() {
  int start = Seen().frames;
  WaitUntil([start] { return Seen().frames >= start + 2; });
}

void Push(SDL_Event event) {
  SDL_PushEvent(&event);
  NextFrames();
}

void ClickAt(ClickPoint point) {
  Push(input_events::MouseMotion(point.x, point.y));
  for (bool down : {true, false}) {
    Push(input_events::LeftButton(point.x, point.y, down));
  }
}

void TapEscape() {
  for (bool down : {true, false}) {
    SDL_Event event = input_events::Key(SDL_SCANCODE_ESCAPE, down);
    SDL_PushEvent(&event);
    if (down) {
      NextFrames();
    }
  }
}

// Its own lock folder too: ctest runs these tests at once, and a start refused as a second
// instance would show its box on the display the tests share.
class FrameLoop : public LockFolderTest {
 protected:
  static void InstallObservedViewer() {
    static const frame::ProgramTraits program = [] {
      frame::ProgramTraits traits = ViewerTestProgram();
      traits.title = "sorvane frame loop test";  // the instance lock is another program's
      traits.createTable = CreateObservedTable;
      return traits;
    }();
    frame::InstallProgram(program);
    kit::testing::UseHeadlessDrivers();
  }
};

TEST_F(FrameLoop, TheButtonOpensTheDialogAndAStripClickTogglesTheItem) {
  {
    PackageBuilder package(Path("doll"));
    package.Fashion(0, 0, 0, "hat", {320, 90, 60, 30}, kHat);
    package.Bgm(0);  // playing when the program ends
    ASSERT_TRUE(package.Write());
    Seen().packagePath = package.PackagePath();
  }
  InstallObservedViewer();
  sys::SetScriptedFileChooser(Answer);

  std::thread user([] {
    NextFrames();
    ClickAt(MiddleOf(viewer::kOpenPackageButtonArea));
    WaitUntil([] { return Seen().loaded.load(); });
    ClickAt(StripBox(frame::Strip::Fashion, 0));  // the hat's box: takes it off
    TapEscape();
  });
  {
    frame::Application application;
    application.RunMainLoop();
  }
  user.join();
  delete Seen().table;
  sys::SetScriptedFileChooser(nullptr);

  EXPECT_EQ(Seen().dialogs, 1);
  EXPECT_EQ(Seen().hatVisibleAtEnd, 0);
}

// Runs the loop while a second thread does what the user does and then waits for the loop to
// end; true when it ended so. Escape ends a loop that would not.
bool EndsWithoutEscape(const std::function<void()>& user) {
  std::atomic<bool> ended{false};
  std::atomic<bool> endedByUser{false};
  std::thread hand([&] {
    NextFrames();
    user();
    endedByUser = WaitUntil([&] { return ended.load(); });
    if (!endedByUser) {
      TapEscape();
    }
  });
  {
    frame::Application application;
    application.RunMainLoop();
    ended = true;
  }
  hand.join();
  delete Seen().table;
  return endedByUser;
}

// The viewer holds nothing to lose: its close box ends it at once, asking nothing.
TEST_F(FrameLoop, TheCloseBoxEndsTheViewerAtOnce) {
  InstallObservedViewer();
  EXPECT_TRUE(EndsWithoutEscape([] {
    SDL_Event close = input_events::CloseBox();
    SDL_PushEvent(&close);
  }));
}

// The user presses the close box while the package dialog is open, then cancels the dialog.
bool CloseThenCancel(const sys::FileChooserRequest&, std::string& /*path*/) {
  ++Seen().dialogs;
  SDL_Event close = input_events::CloseBox();
  SDL_PushEvent(&close);
  return false;
}

// The press is answered once the dialog has closed: the viewer ends.
TEST_F(FrameLoop, TheCloseBoxPressedDuringTheDialogEndsTheViewerOnceItCloses) {
  InstallObservedViewer();
  sys::SetScriptedFileChooser(CloseThenCancel);
  const int dialogsBefore = Seen().dialogs;
  EXPECT_TRUE(EndsWithoutEscape([] {
    const ClickPoint button = MiddleOf(viewer::kOpenPackageButtonArea);
    Push(input_events::MouseMotion(button.x, button.y));
    Push(input_events::LeftButton(button.x, button.y, true));
    // The release opens the dialog, after which the loop may run no more frames to wait for.
    SDL_Event release = input_events::LeftButton(button.x, button.y, false);
    SDL_PushEvent(&release);
  }));
  sys::SetScriptedFileChooser(nullptr);
  EXPECT_EQ(Seen().dialogs, dialogsBefore + 1);
}

}  // namespace
}  // namespace viewer_test
