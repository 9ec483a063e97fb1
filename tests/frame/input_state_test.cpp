#include "frame/input_state.h"

#include <gtest/gtest.h>

namespace {

// One frame of a widget: enabled, mouse over it, left button down.
struct Frame {
  bool enabled, over, down;
};

// BeginFrame's arguments for the left button in one frame.
constexpr bool kDown = true, kUp = false, kChanged = true, kSame = false;

TEST(InputStateClick, PressOverOneWidgetAndReleaseOverAnotherClicksTheSecond) {
  frame::InputState input;
  // Frame 1: the press begins over A (B not under the mouse).
  input.BeginFrame(kDown, kChanged);
  EXPECT_FALSE(input.TestClick(true, true, true));    // A
  EXPECT_FALSE(input.TestClick(true, false, true));   // B
  EXPECT_EQ(input.pressFlag, 1);
  // Frame 2: button up over B.
  input.BeginFrame(kUp, kChanged);
  EXPECT_FALSE(input.TestClick(true, false, false));  // A
  EXPECT_TRUE(input.TestClick(true, true, false));    // B
  EXPECT_EQ(input.pressFlag, 0);
}

// A press that begins over no widget (the canvas, a gap, a panel's ground) clicks nothing,
// whichever widgets the held button passes and wherever it is let go.
TEST(InputStateClick, APressThatBeganOverNoWidgetClicksNothing) {
  frame::InputState input;
  input.BeginFrame(kDown, kChanged);
  EXPECT_FALSE(input.TestClick(true, false, true));   // the only widget is elsewhere
  for (int frame = 0; frame < 2; ++frame) {
    input.BeginFrame(kDown, kSame);
    EXPECT_FALSE(input.TestClick(true, true, true));  // dragged over it
  }
  EXPECT_EQ(input.pressFlag, 0);
  input.BeginFrame(kUp, kChanged);
  EXPECT_FALSE(input.TestClick(true, true, false));   // and let go on it
  EXPECT_FALSE(input.pressOnWidget);
}

// A press that begins over a disabled widget is one over no widget.
TEST(InputStateClick, APressThatBeganOverADisabledWidgetClicksNothing) {
  frame::InputState input;
  input.BeginFrame(kDown, kChanged);
  EXPECT_FALSE(input.TestClick(false, true, true));
  input.BeginFrame(kUp, kChanged);
  EXPECT_FALSE(input.TestClick(true, true, false));
}

// A press released where no widget takes it must not click whatever the pointer rests on later.
TEST(InputStateClick, AReleaseOverNoWidgetIsForgottenWhenTheNextFrameBegins) {
  frame::InputState input;
  input.BeginFrame(kDown, kChanged);
  EXPECT_FALSE(input.TestClick(true, true, true));    // pressed over a widget
  input.BeginFrame(kDown, kSame);
  EXPECT_FALSE(input.TestClick(true, false, true));   // held, moved off it
  input.BeginFrame(kUp, kChanged);
  EXPECT_FALSE(input.TestClick(true, false, false));  // released over nothing
  input.BeginFrame(kUp, kSame);
  EXPECT_EQ(input.pressFlag, 0);
  EXPECT_FALSE(input.TestClick(true, true, false));   // resting over a widget
}

// The flag lives while the button is down, however many frames the press lasts, and a frame
// may be begun more than once (a test's pump, then the screen's own input step).
TEST(InputStateClick, AHeldPressKeepsTheFlagUntilTheFrameOfItsRelease) {
  frame::InputState input;
  input.BeginFrame(kDown, kChanged);
  EXPECT_FALSE(input.TestClick(true, true, true));
  for (int frame = 0; frame < 3; ++frame) {
    input.BeginFrame(kDown, kSame);
    EXPECT_EQ(input.pressFlag, 1);
  }
  input.BeginFrame(kUp, kChanged);
  input.BeginFrame(kUp, kChanged);
  EXPECT_TRUE(input.TestClick(true, true, false));
}

TEST(InputStateClick, OnlyTheFirstOfTwoWidgetsInAFrameGetsTheClick) {
  frame::InputState input;
  input.pressFlag = 1;
  EXPECT_TRUE(input.TestClick(true, true, false));
  EXPECT_FALSE(input.TestClick(true, true, false));
}

TEST(InputStateClick, DisabledOrUntouchedWidgetNeitherSetsNorConsumesTheFlag) {
  for (int flag : {0, 1}) {
    for (Frame f : {Frame{false, true, true}, Frame{false, true, false}, Frame{true, false, true},
                    Frame{true, false, false}}) {
      frame::InputState input;
      input.pressFlag = flag;
      EXPECT_FALSE(input.TestClick(f.enabled, f.over, f.down));
      EXPECT_EQ(input.pressFlag, flag);
    }
  }
}

TEST(InputStateClick, ClickReleasedConsumesTheFlagOnce) {
  frame::InputState input;
  EXPECT_FALSE(input.ClickReleased());
  input.pressFlag = 1;
  EXPECT_TRUE(input.ClickReleased());
  EXPECT_FALSE(input.ClickReleased());
}

TEST(HitArea, IsHalfOpen) {
  const frame::HitArea area{10, 20, 30, 44};
  EXPECT_TRUE(area.Contains(10, 20));
  EXPECT_TRUE(area.Contains(29, 43));
  EXPECT_FALSE(area.Contains(30, 20));
  EXPECT_FALSE(area.Contains(10, 44));
  EXPECT_FALSE(area.Contains(9, 20));
  EXPECT_FALSE(area.Contains(10, 19));
}

TEST(InputStateKeys, UntrackedKeyIsNeverReleased) {
  frame::InputState input;
  for (int code : {0x12, 0x00, 0x02, 0xFF, -1, 1000}) {  // E, then codes outside the table
    EXPECT_FALSE(input.KeyReleased(code)) << code;
  }
}

}  // namespace
