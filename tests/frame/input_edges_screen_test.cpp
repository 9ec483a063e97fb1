// Input edges on the real kit: levels come from SDL events through the message pump.
#include <gtest/gtest.h>

#include "frame/app_state.h"
#include "frame/input_state.h"
#include "kit/kit.h"
#include "screen_fixture.h"

namespace {

using InputEdgesTest = FrameScreenTest;

// KeyReleased reports the change from down to up only once. Frames with Escape held give false,
// the first call after the up gives true, and later calls give false with or without a new pump.
TEST_F(InputEdgesTest, HeldKeyIsReportedOnceWhenSeenUp) {
  frame::InputState input;
  PushKey(SDL_SCANCODE_ESCAPE, true);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_EQ(kit::ProcessMessages(), 0);
    EXPECT_FALSE(input.KeyReleased(frame::key::kEscape)) << "frame " << frame;
  }
  PushKey(SDL_SCANCODE_ESCAPE, false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_TRUE(input.KeyReleased(frame::key::kEscape));
  EXPECT_FALSE(input.KeyReleased(frame::key::kEscape));
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(input.KeyReleased(frame::key::kEscape));
}

// Each key keeps its own level, so letting F1 up yields an edge for F1 while F2, still held,
// yields none.
TEST_F(InputEdgesTest, KeysAreTrackedApart) {
  frame::InputState input;
  PushKey(SDL_SCANCODE_F1, true);
  PushKey(SDL_SCANCODE_F2, true);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(input.KeyReleased(frame::key::kF1));
  EXPECT_FALSE(input.KeyReleased(frame::key::kF2));
  PushKey(SDL_SCANCODE_F1, false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_TRUE(input.KeyReleased(frame::key::kF1));
  EXPECT_FALSE(input.KeyReleased(frame::key::kF2));
}

// A tap quicker than a frame (xdotool's key, a key sent at once) still counts, once.
TEST_F(InputEdgesTest, KeyDownAndUpBetweenTwoPollsIsReportedOnceAtTheNextPoll) {
  // The first call, before any press, sets the starting level. The down and the up are pumped
  // together, yet the release shows only after the second pump, and only once.
  frame::InputState input;
  EXPECT_FALSE(input.KeyReleased(frame::key::kF3));
  PushKey(SDL_SCANCODE_F3, true);
  PushKey(SDL_SCANCODE_F3, false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(input.KeyReleased(frame::key::kF3));
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_TRUE(input.KeyReleased(frame::key::kF3));
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(input.KeyReleased(frame::key::kF3));
}

TEST_F(InputEdgesTest, UntrackedKeyIsFalseWhileDownAndAfterRelease) {
  frame::InputState input;
  PushKey(SDL_SCANCODE_E, true);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  // 0x12 is the code IsKeyDown answers for E. KeyReleased still reports nothing for it, because E
  // is not among the keys InputState tracks.
  ASSERT_TRUE(kit::IsKeyDown(0x12));
  EXPECT_FALSE(input.KeyReleased(0x12));
  PushKey(SDL_SCANCODE_E, false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  EXPECT_FALSE(input.KeyReleased(0x12));
}

TEST_F(InputEdgesTest, WidgetClickTestUsesThisFramesMouseAndTheKitsButton) {
  frame::AppState& state = frame::AppState::Instance();
  // Zeroes the shared instance so that a press left over from an earlier test does not carry into
  // this one.
  frame::InputState::Instance().pressFlag = 0;
  const frame::HitArea a{0, 0, 10, 10};
  const frame::HitArea b{20, 0, 30, 10};

  PushLeftButton(true);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  frame::BeginFrameInput();
  state.mouseX = 5;  // the frame copies the kit's mouse in; here the test sets its own
  state.mouseY = 5;
  // The press starts at (5, 5) over a. While the button stays down, no widget reports a click.
  EXPECT_FALSE(frame::IsWidgetClicked(true, a));
  EXPECT_FALSE(frame::IsWidgetClicked(true, b));

  PushLeftButton(false);
  ASSERT_EQ(kit::ProcessMessages(), 0);
  frame::BeginFrameInput();
  state.mouseX = 25;
  EXPECT_FALSE(frame::IsWidgetClicked(true, a));
  EXPECT_TRUE(frame::IsMouseOver(b));
  // Released over b, b takes the click even though the press began over a. The repeated call is
  // false because the click was consumed.
  EXPECT_TRUE(frame::IsWidgetClicked(true, b));
  EXPECT_FALSE(frame::IsWidgetClicked(true, b));
}

}  // namespace
