// The shipped frame loop (Application with the creator's traits) carries real mouse input
// to the creator's panels: a move and a click reach a menu tab, then a box of its page.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "editor/edit_panel.h"
#include "editor/menu_panel.h"
#include "editor_test_program.h"
#include "frame/app_state.h"
#include "frame/application.h"
#include "kit/testing/kit_testing.h"
#include "package/creator_settings.h"
#include "scripted_chooser.h"
#include "tests/click_point.h"
#include "tests/input_events.h"
#include "tests/lock_folder.h"
#include "tests/samples/picture_files.h"

namespace {

using input_events::Key;
using input_events::MouseMotion;

SDL_Event Button(int x, int y, bool down) { return input_events::LeftButton(x, y, down); }

// The question's buttons, in the middle of the window (its dialogs' place).
constexpr ClickPoint kQuestionOk{462, 412};
constexpr ClickPoint kQuestionCancel{562, 412};

// The pointer moved onto the point, then a press and a release there.
void AddClick(std::vector<SDL_Event>& events, ClickPoint at) {
  events.insert(events.end(), {MouseMotion(at.x, at.y), Button(at.x, at.y, true), Button(at.x, at.y, false)});
}

void AddEscape(std::vector<SDL_Event>& events) {
  events.insert(events.end(), {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)});
}

// The input, handed to the loop from SDL's timer thread one event every few frames, as a
// user's hand gives it: a press and its release never meet in one frame, however busy the
// machine is.
struct Feed {
  const frame::FrameCount* frames;
  std::vector<SDL_Event> events;
  size_t next = 0;
  std::atomic<int> lastFrame{-1};
};

constexpr Uint32 kFeedPollMilliseconds = 20;
constexpr int kFramesBetweenEvents = 4;

Uint32 FeedNext(Uint32 interval, void* param) {
  Feed& feed = *static_cast<Feed*>(param);
  const int frame = feed.frames->frameCounter;
  if (feed.next < feed.events.size() &&
      (feed.lastFrame < 0 || frame - feed.lastFrame >= kFramesBetweenEvents ||
       frame < feed.lastFrame)) {
    SDL_PushEvent(&feed.events[feed.next++]);
    feed.lastFrame = frame;
  }
  return feed.next < feed.events.size() ? interval : 0;
}

// Runs the shipped loop until it ends, fed from the timer; false when no timer can be had.
bool RunFed(frame::Application& application, Feed& feed) {
  const SDL_TimerID timer = SDL_AddTimer(kFeedPollMilliseconds, FeedNext, &feed);
  if (timer == 0) {
    return false;
  }
  application.RunMainLoop();
  SDL_RemoveTimer(timer);
  return true;
}

// Each test takes its instance lock in a folder of its own: ctest runs the two at once, and a
// start refused as a second instance would show its box on the display the tests share.
using CreatorLoop = LockFolderTest;

TEST_F(CreatorLoop, MouseMoveAndClickReachTheMenuAndThePageInTheShippedLoop) {
  kit::testing::UseHeadlessDrivers();
  editor_test::InstallCreatorForTests();
  frame::Application application;
  auto& settings = frame::AppState::Instance().Settings<package::CreatorSettings>();
  ASSERT_EQ(settings.confirmOverwrite, 1);
  // "ｺﾝﾌｨｸﾞ" in the command column, then "上書き保存時に確認する" on its page, then Escape.
  Feed feed;
  feed.frames = &application.frames;
  const ClickPoint tab = MiddleOf(editor::MenuPanel::AreaOf(editor::kCommandConfigPage));
  const ClickPoint box = MiddleOf(editor::EditPanel::AreaOf(editor::kCommandConfirmOverwrite));
  feed.events = {MouseMotion(tab.x, tab.y),     Button(tab.x, tab.y, true),
                 Button(tab.x, tab.y, false),   MouseMotion(box.x, box.y),
                 Button(box.x, box.y, true),    Button(box.x, box.y, false),
                 Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)};
  ASSERT_TRUE(RunFed(application, feed)) << "no timer to feed the loop";
  EXPECT_EQ(feed.next, feed.events.size());
  EXPECT_EQ(settings.confirmOverwrite, 0);
}

// With unsaved work, Escape and the close box each bring the question; the loop runs on through
// "ｷｬﾝｾﾙ" and ends at "OK". Were the question missing, the loop would end before the feed does.
TEST_F(CreatorLoop, EscapeAndTheCloseBoxOverUnsavedWorkEndTheLoopOnlyAtOk) {
  kit::testing::UseHeadlessDrivers();
  editor_test::InstallCreatorForTests();
  frame::Application application;
  frame::AppState::Instance().modified = 1;  // the work starts unsaved
  const ClickPoint ok = kQuestionOk;
  const ClickPoint cancel = kQuestionCancel;
  Feed feed;
  feed.frames = &application.frames;
  feed.events = {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false),
                 MouseMotion(cancel.x, cancel.y),  Button(cancel.x, cancel.y, true),
                 Button(cancel.x, cancel.y, false), input_events::CloseBox(),
                 MouseMotion(ok.x, ok.y),           Button(ok.x, ok.y, true),
                 Button(ok.x, ok.y, false)};
  ASSERT_TRUE(RunFed(application, feed)) << "no timer to feed the loop";
  EXPECT_EQ(feed.next, feed.events.size());
  frame::AppState::Instance().modified = 0;
}

// A name typed and not committed is the only unsaved work: Escape asks, and the loop runs on
// through "ｷｬﾝｾﾙ" and ends at "OK".
TEST_F(CreatorLoop, EscapeOverANameBeingTypedEndsTheLoopOnlyAtOk) {
  kit::testing::UseHeadlessDrivers();
  editor_test::InstallCreatorForTests();
  WriteBytes(Path("item.png"), samples::GreyPng(40, 40));
  Answers() = {Path("item.png"), Path("work.svw")};
  sys::SetScriptedFileChooser(Answer);
  frame::Application application;
  Feed feed;
  feed.frames = &application.frames;
  // The item added and the work saved, then its name edited.
  AddClick(feed.events, MiddleOf(editor::MenuPanel::AreaOf(editor::kCommandFashionPage)));
  AddClick(feed.events, MiddleOf(editor::EditPanel::AreaOf(editor::kCommandAddFashion)));
  AddClick(feed.events, MiddleOf(editor::MenuPanel::AreaOf(editor::kCommandSave)));
  AddClick(feed.events, MiddleOf(editor::EditPanel::AreaOf(editor::kFashionCommands.rename)));
  feed.events.push_back(input_events::Text("abc"));
  AddEscape(feed.events);
  AddClick(feed.events, kQuestionCancel);
  AddEscape(feed.events);
  AddClick(feed.events, kQuestionOk);
  ASSERT_TRUE(RunFed(application, feed)) << "no timer to feed the loop";
  sys::SetScriptedFileChooser(nullptr);
  EXPECT_EQ(feed.next, feed.events.size());
  EXPECT_TRUE(Answers().empty()) << "the item or the save did not come";
  EXPECT_FALSE(ReadBytes(Path("work.svw")).empty()) << "the work was not saved";
}

// The author presses the close box while the figure's Open dialog runs, then cancels it.
bool CloseThenCancel(const sys::FileChooserRequest& /*request*/, std::string& /*path*/) {
  SDL_Event close = input_events::CloseBox();
  SDL_PushEvent(&close);
  return false;
}

// Over unsaved work, that press brings the question once the dialog has closed, and "OK" ends
// the loop. Were the press lost, Escape would have to bring the question: the feed would go on.
TEST_F(CreatorLoop, TheCloseBoxPressedDuringADialogOverUnsavedWorkAsksOnceItCloses) {
  kit::testing::UseHeadlessDrivers();
  editor_test::InstallCreatorForTests();
  sys::SetScriptedFileChooser(CloseThenCancel);
  frame::Application application;
  frame::AppState::Instance().modified = 1;
  Feed feed;
  feed.frames = &application.frames;
  AddClick(feed.events, MiddleOf(editor::MenuPanel::AreaOf(editor::kCommandBasePage)));
  AddClick(feed.events, MiddleOf(editor::EditPanel::AreaOf(editor::kCommandLoadFigure)));
  AddClick(feed.events, kQuestionOk);
  const size_t endAtOk = feed.events.size();
  AddEscape(feed.events);
  AddClick(feed.events, kQuestionOk);
  ASSERT_TRUE(RunFed(application, feed)) << "no timer to feed the loop";
  sys::SetScriptedFileChooser(nullptr);
  EXPECT_EQ(feed.next, endAtOk) << "the loop did not end at the question's OK";
  frame::AppState::Instance().modified = 0;
}

}  // namespace
