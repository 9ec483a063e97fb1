// The message pump: SDL events become mouse and key levels, and close requests taken once.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include "kit/kit.h"
#include "screen_fixture.h"
#include "tests/input_events.h"

namespace {

using EventTest = ScreenTest;

struct KeyCase {
  SDL_Scancode scancode;
  int keyCode;
};

TEST_F(EventTest, KeysAreKeptByTheirDirectInputScanCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_E, 0x12},      {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_LALT, 0x38},     {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x57},      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_RALT, 0xB8},   {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_KP_0, 0x52},
  };
  for (const KeyCase& c : cases) {
    EXPECT_FALSE(kit::IsKeyDown(c.keyCode)) << c.keyCode;
    PushKey(c.scancode, true);
    ASSERT_EQ(kit::ProcessMessages(), 0);
    EXPECT_TRUE(kit::IsKeyDown(c.keyCode)) << c.keyCode;
    PushKey(c.scancode, true);  // a repeat keeps it down
    PushKey(c.scancode, false);
    ASSERT_EQ(kit::ProcessMessages(), 0);
    EXPECT_FALSE(kit::IsKeyDown(c.keyCode)) << c.keyCode;
  }
}

TEST_F(EventTest, KeysWithoutACodeAndCodesOutOfRangeAreUp) {
  PushKey(SDL_SCANCODE_F24, true);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  for (int code : {0, -1, 256, 1000}) {
    EXPECT_FALSE(kit::IsKeyDown(code)) << code;
  }
}

TEST_F(EventTest, TheMouseIsKeptFromMotionAndButtons) {
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 12;
  motion.motion.y = 34;
  SDL_PushEvent(&motion);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  int x = 0;
  int y = 0;
  kit::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  EXPECT_EQ(kit::GetMouseButtons(), 0);

  SDL_Event button = {};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = SDL_PRESSED;
  button.button.x = 20;
  button.button.y = 21;
  SDL_PushEvent(&button);
  button.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&button);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_EQ(kit::GetMouseButtons(), kit::kMouseLeft);
  kit::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 21);

  button.type = SDL_MOUSEBUTTONUP;
  button.button.state = SDL_RELEASED;
  button.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&button);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_EQ(kit::GetMouseButtons(), 0);
}

// A tap, or a click sent at once, must not be lost between two frames: each key and the left
// button change at most once a poll, and what is left of a stroke shows at the next polls.
TEST_F(EventTest, StrokesWithinOnePollAreSpreadOverTheNextPolls) {
  struct Case {
    const char* name;
    bool downBefore;             // held when the strokes come
    std::vector<bool> strokes;   // the levels that one poll's events bring, in order
    std::vector<int> perPoll;    // the level read after each poll from then on
  };
  const Case cases[] = {
      {"a tap", false, {true, false}, {1, 0, 0}},
      {"two taps", false, {true, false, true, false}, {1, 0, 1, 0, 0}},
      {"a quick release and press of a held key", true, {false, true}, {0, 1, 1}},
      {"a repeat changes nothing", false, {true, true, false}, {1, 0, 0}},
      {"a tap and a press", false, {true, false, true}, {1, 0, 1, 1}},
  };
  const auto keyLevel = [] { return kit::IsKeyDown(0x3B); };
  const auto buttonLevel = [] { return kit::GetMouseButtons() == kit::kMouseLeft ? 1 : 0; };
  const auto pushKey = [](bool down) { PushKey(SDL_SCANCODE_F1, down); };
  const auto pushButton = [](bool down) { PushLeftButton(down, 10, 10); };
  const struct {
    const char* name;
    std::function<void(bool)> push;
    std::function<int()> level;
  } inputs[] = {{"F1", pushKey, keyLevel}, {"left button", pushButton, buttonLevel}};
  for (const auto& input : inputs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << input.name << ", " << c.name);
      input.push(c.downBefore);
      ASSERT_EQ(kit::ProcessMessages(), 0);
      ASSERT_EQ(input.level(), c.downBefore ? 1 : 0);
      for (bool down : c.strokes) {
        input.push(down);
      }
      for (size_t poll = 0; poll < c.perPoll.size(); ++poll) {
        ASSERT_EQ(kit::ProcessMessages(), 0);
        EXPECT_EQ(input.level(), c.perPoll[poll]) << "poll " << poll;
      }
      input.push(false);
      ASSERT_EQ(kit::ProcessMessages(), 0);
    }
  }
}

// A burst of strokes in one poll waits in bounded room and settles at its last level.
TEST_F(EventTest, AFloodOfStrokesInOnePollSettlesAtItsLastLevel) {
  for (int i = 0; i < 1000; ++i) {
    PushKey(SDL_SCANCODE_F1, true);
    PushKey(SDL_SCANCODE_F1, false);
  }
  PushKey(SDL_SCANCODE_F1, true);
  std::vector<int> levels;
  for (int poll = 0; poll < 40; ++poll) {
    ASSERT_EQ(kit::ProcessMessages(), 0);
    levels.push_back(kit::IsKeyDown(0x3B));
  }
  EXPECT_EQ(levels.front(), 1);
  for (size_t poll = 20; poll < levels.size(); ++poll) {
    EXPECT_EQ(levels[poll], 1) << "poll " << poll;
  }
}

// After a modal dialog the keys read as the devices are: what waited from before is dropped.
TEST_F(EventTest, DroppingQueuedInputForgetsTheStrokesThatWait) {
  PushKey(SDL_SCANCODE_F1, true);
  PushKey(SDL_SCANCODE_F1, false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  ASSERT_TRUE(kit::IsKeyDown(0x3B));
  kit::DropQueuedInput();
  EXPECT_FALSE(kit::IsKeyDown(0x3B));  // SDL's own keyboard never saw the pushed key
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(kit::IsKeyDown(0x3B));
}

// The close box and the desktop's quit are requests the program answers: the pump goes on, and
// each request is taken once.
TEST_F(EventTest, QuitAndTheCloseBoxAreRequestsTakenOnce) {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_Event close = input_events::CloseBox();
  for (SDL_Event& request : {std::ref(quit), std::ref(close)}) {
    SDL_PushEvent(&request);
    EXPECT_EQ(kit::ProcessMessages(), 0) << request.type;
    EXPECT_TRUE(kit::TakeCloseRequest()) << request.type;
    EXPECT_FALSE(kit::TakeCloseRequest()) << request.type;
    EXPECT_EQ(kit::ProcessMessages(), 0) << request.type;
    EXPECT_FALSE(kit::TakeCloseRequest()) << request.type;
  }
}

TEST_F(EventTest, ANewStartForgetsTheOldState) {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  PushKey(SDL_SCANCODE_A, true);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  kit::EndKit();
  StartKit(kWidth, kHeight);
  EXPECT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(kit::TakeCloseRequest());
  EXPECT_FALSE(kit::IsKeyDown(0x1E));
}

// Neither program takes dropped files: SDL must not queue them (each would carry a name that
// nobody frees), also after the kit started again (SDL forgets the setting when it quits).
TEST_F(EventTest, DroppedFilesAreNotQueued) {
  for (int start = 0; start < 2; ++start) {
    for (Uint32 type : {SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPCOMPLETE}) {
      EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_DISABLE) << type;
    }
    kit::EndKit();
    StartKit(kWidth, kHeight);
  }
}

// A logout, a kill or Ctrl+C ends the pump, which a close request never does; it outlasts a
// modal dialog, and a new start of the kit forgets it.
TEST_F(EventTest, EndSignalsEndThePump) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(kit::ProcessMessages(), 0) << signal;
    std::raise(signal);
    kit::DropQueuedInput();
    EXPECT_EQ(kit::ProcessMessages(), -1) << signal;
    kit::EndKit();
    StartKit(kWidth, kHeight);
  }
}

// The first request ends the program at its next frame, which long work may hold back; the same
// signal again ends the process at once.
using EndSignalDeathTest = EventTest;
TEST_F(EndSignalDeathTest, TheSameSignalAgainEndsTheProcessAtOnce) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          std::raise(signal);
          std::raise(signal);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "")
        << signal;
  }
}

// A logout sends SIGHUP right after SIGTERM: the second joins the first, and the program ends
// as usual, its settings saved.
TEST_F(EventTest, AnotherEndSignalJoinsTheFirst) {
  std::raise(SIGTERM);
  std::raise(SIGHUP);
  std::raise(SIGINT);
  EXPECT_EQ(kit::ProcessMessages(), -1);
}

}  // namespace
