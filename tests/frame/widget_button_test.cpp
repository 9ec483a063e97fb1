// Button and check box on the real kit: hit areas, the shared press flag, colours by state.
#include <gtest/gtest.h>

#include "frame/button.h"
#include "frame/check_box.h"
#include "widget_fixture.h"

namespace {

// Where each widget in these tests is placed: buttons are kW wide and a fixed 24 pixels high, and
// check boxes are drawn from (kX, kY).
constexpr int kX = 100;
constexpr int kY = 200;
constexpr int kW = 120;

// One drawing state with the fill and outline ink the widget is expected to show in it.
struct PaintCase {
  const char* name;
  bool enabled;
  bool mouseOver;
  bool leftDown;
  kit::Colour fill;
  kit::Colour ink;
  bool pressBeganOff = false;  // the held press began off the widget and moved over it
};

class PaintedWidgetTest : public WidgetScreenTest {
 protected:
  // From the button up and no press under way: the pointer at `over` or off the widget, as the
  // case says, and the widget hit-tested in each frame as its screen does before it draws.
  template <class Widget>
  static void PutPointer(Widget& widget, int overX, int overY, const PaintCase& test) {
    // Parks the pointer at (10, 10), off every widget, with the button up, and lets the kit handle
    // that before the case's own events.
    MoveAndPush(10, 10, false);
    Pump();
    const int x = test.mouseOver ? overX : 10;
    const int y = test.mouseOver ? overY : 10;
    if (test.pressBeganOff) {
      // The press is hit-tested while still off the widget, so the widget sees it begin elsewhere
      // before the pointer moves over it with the button held.
      MoveAndPush(10, 10, true);
      widget.IsClicked();
      MoveMouse(x, y);
    } else {
      MoveAndPush(x, y, test.leftDown);
    }
    // This last hit test is the one the drawing that follows reflects.
    widget.IsClicked();
  }
};

class ButtonTest : public PaintedWidgetTest {
 protected:
  frame::Button MakeButton(int x = kX, const char* label = "") {
    frame::Button button(x, kY, kW, label, Colours());
    button.enabled = 1;
    return button;
  }
};

TEST_F(ButtonTest, StartsDisabledWithTheFixedHeight) {
  frame::Button button(kX, kY, kW, "x", Colours());
  EXPECT_EQ(button.enabled, 0);
  EXPECT_EQ(button.height, 24);
}

TEST_F(ButtonTest, FillAndInkFollowTheStateAndTheMouse) {
  const frame::WidgetColours c = Colours();
  // A disabled widget keeps the plain fill and draws its outline in the pressed colour, whatever
  // the pointer does.
  const PaintCase cases[] = {
      {"plain", true, false, false, c.fill, c.line},
      {"plain_pressed_elsewhere", true, false, true, c.fill, c.line},
      {"hover", true, true, false, c.hover, c.line},
      {"pressed", true, true, true, c.pressed, c.line},
      // Its release would click nothing, so nothing looks pressed.
      {"held_from_elsewhere", true, true, true, c.fill, c.line, true},
      {"disabled", false, false, false, c.fill, c.pressed},
      {"disabled_under_pressed_mouse", false, true, true, c.fill, c.pressed},
  };
  for (const PaintCase& test : cases) {
    SCOPED_TRACE(test.name);
    frame::Button button = MakeButton();
    button.enabled = test.enabled;
    PutPointer(button, kX + 10, kY + 10, test);
    Clear();
    button.Draw();
    Shot(std::string("button_") + test.name);
    // Row 12 is the middle of the 24-pixel-high button; across it the outline is two pixels, then
    // one fill pixel, then the one-pixel inset outline.
    const int mid = kY + 12;
    EXPECT_EQ(Pixel(kX, mid), test.ink);           // outline i = 0
    EXPECT_EQ(Pixel(kX + 1, mid), test.ink);       // outline i = 1
    EXPECT_EQ(Pixel(kX + 2, mid), test.fill);      // the gap
    EXPECT_EQ(Pixel(kX + 3, mid), test.ink);       // inset outline
    EXPECT_EQ(Pixel(kX + 4, mid), test.fill);
    EXPECT_EQ(Pixel(kX + kW - 1, mid), test.ink);
    EXPECT_EQ(Pixel(kX + kW - 4, mid), test.ink);  // inset outline's right edge
    EXPECT_EQ(Pixel(kX + 10, kY), test.ink);
    EXPECT_EQ(Pixel(kX + 10, kY + 23), test.ink);
    EXPECT_EQ(Pixel(kX + kW, mid), 0u);            // nothing past the right edge
    EXPECT_EQ(Pixel(kX + 10, kY + 24), 0u);
  }
  // Leaves the button up after the last case pressed it.
  Release();
}

TEST_F(ButtonTest, PressedColourHoldsEveryFrameWhileTheButtonIsDown) {
  frame::Button button = MakeButton();
  MoveMouse(kX + 10, kY + 10);
  Press();
  for (int frame = 0; frame < 3; ++frame) {
    // A held button reports no click; the click comes only with the release.
    EXPECT_FALSE(button.IsClicked());
    Clear();
    button.Draw();
    EXPECT_EQ(Pixel(kX + 2, kY + 12), Colours().pressed) << frame;
    Pump();
  }
  Release();
  EXPECT_TRUE(button.IsClicked());
}

TEST_F(ButtonTest, LabelIsCentredByItsFullWidthWithItsTopAtFiveBelowTheEdge) {
  frame::Button button = MakeButton(kX, "Thirteen byte");  // 13 bytes
  ASSERT_GT(button.labelWidth, 0);
  Clear();
  button.Draw();
  Shot("button_label");
  const kit::Colour fill = Colours().fill;
  // Where a label exactly centred would start; for a label 78 pixels wide, left = 100 + (120 - 78)
  // / 2 = 121.
  int left = kX + (kW - button.labelWidth) / 2;
  auto [first, last] = InkedColumns(kX + 4, kY + 4, kX + kW - 4, kY + 20, fill);
  // The ink may start up to two columns late and end up to three columns early, since glyphs need
  // not ink their outermost columns.
  EXPECT_GE(first, left);
  EXPECT_LE(first, left + 2);
  EXPECT_LT(last, left + button.labelWidth);
  EXPECT_GE(last, left + button.labelWidth - 3);
  // Nothing of the label above its top row.
  EXPECT_FALSE(AnyPixel(kX + 4, kY + 4, kX + kW - 4, kY + 5, Colours().line));
}

TEST_F(ButtonTest, HitAreaIsHalfOpen) {
  struct Case {
    int x, y;
    bool inside;
  };
  // The hit area is half-open: x from kX to kX + kW - 1 and y from kY to kY + 23 are inside, one
  // past either edge is not.
  const Case cases[] = {
      {kX, kY, true},           {kX + kW - 1, kY + 23, true}, {kX + kW, kY + 10, false},
      {kX + 10, kY + 24, false}, {kX - 1, kY + 10, false},     {kX + 10, kY - 1, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    // The press flag lives in a shared singleton, so it is reset before each case.
    frame::InputState::Instance().pressFlag = 0;
    frame::Button button = MakeButton();
    MoveMouse(test.x, test.y);
    Press();
    EXPECT_FALSE(button.IsClicked());
    // A press over an enabled button raises the shared flag; a press that misses leaves it at 0.
    EXPECT_EQ(frame::InputState::Instance().pressFlag, test.inside ? 1 : 0);
    Release();
    EXPECT_EQ(button.IsClicked(), test.inside);
  }
}

TEST_F(ButtonTest, PressOnOneButtonAndReleaseOnAnotherClicksTheSecond) {
  frame::Button a = MakeButton(kX);
  frame::Button b = MakeButton(kX + 200);
  MoveMouse(kX + 10, kY + 10);
  Press();
  EXPECT_FALSE(a.IsClicked());
  EXPECT_FALSE(b.IsClicked());
  // The flag does not record which widget was pressed, so a release over b after a press on a
  // clicks b.
  MoveMouse(kX + 210, kY + 10);
  Release();
  EXPECT_FALSE(a.IsClicked());
  EXPECT_TRUE(b.IsClicked());
  // The click is consumed by the first call that reports it; asking again gives false.
  EXPECT_FALSE(b.IsClicked());
}

TEST_F(ButtonTest, DisabledButtonNeitherSetsNorConsumesThePressFlag) {
  frame::Button button = MakeButton();
  button.enabled = 0;
  MoveMouse(kX + 10, kY + 10);
  Press();
  EXPECT_FALSE(button.IsClicked());
  // A disabled button does not raise the flag on a press.
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
  frame::InputState::Instance().pressFlag = 1;  // pressed over another widget
  Release();
  EXPECT_FALSE(button.IsClicked());
  // Nor does it lower the flag on a release, so another widget's press stays pending.
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 1);
}

// The press is forgotten once no widget took its release: resting on a widget later is no click.
TEST_F(ButtonTest, ReleaseOverNoWidgetClicksNoWidgetUnderTheMouseLater) {
  frame::Button button = MakeButton();
  MoveMouse(kX + 10, kY + 10);
  Press();
  EXPECT_FALSE(button.IsClicked());
  MoveMouse(10, 10);
  Release();
  EXPECT_FALSE(button.IsClicked());
  MoveMouse(kX + 10, kY + 10);
  // Resting over the button afterwards with the button up reports no click.
  EXPECT_FALSE(button.IsClicked());
}

class CheckBoxTest : public PaintedWidgetTest {
 protected:
  static frame::CheckBox MakeBox(uint8_t checked) {
    frame::CheckBox box;
    box.enabled = 1;
    box.checked = checked;
    box.x = kX;
    box.y = kY;
    box.label = "ラベル";
    box.colours = Colours();
    return box;
  }
  // IsClicked is called between press and release so the box sees the press land on it and raises
  // the flag before the release is tested.
  static void Click(frame::CheckBox& box, int x, int y, bool* clicked) {
    MoveMouse(x, y);
    Press();
    box.IsClicked();
    Release();
    *clicked = box.IsClicked();
  }
};

TEST_F(CheckBoxTest, ClickClearsACheckedBoxAndSetsAnyOtherValue) {
  // A click sets checked to 0 only when it was exactly 1; 0, 2 and 255 all become 1.
  const uint8_t before[] = {1, 0, 2, 255};
  const uint8_t after[] = {0, 1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    frame::CheckBox box = MakeBox(before[i]);
    bool clicked = false;
    Click(box, kX + 5, kY + 5, &clicked);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(box.checked, after[i]) << int(before[i]);
  }
}

TEST_F(CheckBoxTest, LabelAndTheColumnPastTheBoxAreOutsideTheHitArea) {
  // The hit area is the 12 by 12 box from (kX, kY) to (kX + 11, kY + 11): column kX + 12, row kY +
  // 12 and the label all miss it.
  const int points[][2] = {{kX + 12, kY + 5}, {kX + 20, kY + 5}, {kX + 5, kY + 12}};
  for (const auto& point : points) {
    frame::CheckBox box = MakeBox(0);
    bool clicked = true;
    Click(box, point[0], point[1], &clicked);
    EXPECT_FALSE(clicked) << point[0] << "," << point[1];
    EXPECT_EQ(box.checked, 0);
    // A press that misses leaves the flag down, so its release clicks nothing.
    EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
  }
  frame::CheckBox box = MakeBox(0);
  bool clicked = false;
  // The box's far corner is still inside.
  Click(box, kX + 11, kY + 11, &clicked);
  EXPECT_TRUE(clicked);
}

TEST_F(CheckBoxTest, DisabledBoxKeepsItsValueAndTheFlag) {
  frame::CheckBox box = MakeBox(1);
  box.enabled = 0;
  MoveMouse(kX + 5, kY + 5);
  Press();
  EXPECT_FALSE(box.IsClicked());
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
  frame::InputState::Instance().pressFlag = 1;
  Release();
  EXPECT_FALSE(box.IsClicked());
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 1);
  // The value stays 1 even though a release came while the flag was up.
  EXPECT_EQ(box.checked, 1);
}

TEST_F(CheckBoxTest, BoxMarkAndLabelInEachState) {
  const frame::WidgetColours c = Colours();
  const PaintCase cases[] = {
      {"plain", true, false, false, c.fill, c.line},
      {"hover", true, true, false, c.hover, c.line},
      {"pressed", true, true, true, c.pressed, c.line},
      {"held_from_elsewhere", true, true, true, c.fill, c.line, true},
      {"disabled", false, true, true, c.fill, c.pressed},
  };
  for (const PaintCase& test : cases) {
    SCOPED_TRACE(test.name);
    frame::CheckBox box = MakeBox(1);
    box.enabled = test.enabled;
    PutPointer(box, kX + 2, kY + 2, test);
    Clear();
    box.Draw();
    Shot(std::string("check_box_") + test.name);
    // Across row kY + 6 the box shows a two-pixel outline then fill; the mark covers kX + 4 to kX
    // + 7 on the diagonal, kX + 11 is the outline's far side, and column kX + 12 is left undrawn.
    EXPECT_EQ(Pixel(kX, kY + 6), test.ink);
    EXPECT_EQ(Pixel(kX + 1, kY + 6), test.ink);
    EXPECT_EQ(Pixel(kX + 2, kY + 6), test.fill);
    EXPECT_EQ(Pixel(kX + 3, kY + 6), test.fill);
    EXPECT_EQ(Pixel(kX + 4, kY + 4), test.ink);  // the 4 x 4 mark
    EXPECT_EQ(Pixel(kX + 7, kY + 7), test.ink);
    EXPECT_EQ(Pixel(kX + 8, kY + 8), test.fill);
    EXPECT_EQ(Pixel(kX + 11, kY + 11), test.ink);
    EXPECT_EQ(Pixel(kX + 12, kY + 6), 0u);
    // The label's ink begins between kX + 16 and kX + 18.
    auto [first, last] = InkedColumns(kX + 12, kY, kX + 80, kY + 16, 0u);  // the label
    EXPECT_GE(first, kX + 16);
    EXPECT_LE(first, kX + 18);
    EXPECT_GT(last, first);
  }
  Release();
}

TEST_F(CheckBoxTest, UncheckedBoxHasNoMark) {
  frame::CheckBox box = MakeBox(0);
  Clear();
  box.Draw();
  // Without a check the box's interior stays the fill colour where the mark would be.
  EXPECT_EQ(Pixel(kX + 5, kY + 5), Colours().fill);
}

}  // namespace
