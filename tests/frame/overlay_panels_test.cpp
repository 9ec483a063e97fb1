// The overlay drawn for both programs: every case runs at the creator's origin (canvas
// right of the 224-pixel column) and the viewer's (canvas at the window's edge).
#include "frame/overlay_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "widget_fixture.h"

namespace {

// The canvas left edges under test: 0 for the viewer and 224 for the creator's column.
constexpr int kOrigins[] = {0, 224};

// The panel ground colour; kFrame below is used for frame lines and grey numbers, and kHover for a
// lit tab or box.
const kit::Colour kFill = kit::GetColour(236, 236, 236);
const kit::Colour kFrame = kit::GetColour(172, 172, 172);
const kit::Colour kHover = kit::GetColour(220, 220, 220);

class OverlayPanelsTest : public WidgetScreenTest {
 protected:
  // The strip font goes on the shared AppState, where the name drawing reads it. The 18-size
  // number font is passed to DrawStageList directly. TearDown restores kNoFont so the font does
  // not outlive the test.
  void SetUp() override {
    WidgetScreenTest::SetUp();
    frame::AppState::Instance().stripFont = MakeFont(12);
    numberFont_ = MakeFont(18);
  }
  void TearDown() override {
    frame::AppState::Instance().stripFont = frame::kNoFont;
    WidgetScreenTest::TearDown();
  }

  // Left edge, one and three pixels in are frame; two and four pixels in are fill.
  static void ExpectPanelEdge(int x, int y) {
    EXPECT_EQ(Pixel(x, y), kFrame);
    EXPECT_EQ(Pixel(x + 1, y), kFrame);
    EXPECT_EQ(Pixel(x + 2, y), kFill);
    EXPECT_EQ(Pixel(x + 3, y), kFrame);
    EXPECT_EQ(Pixel(x + 4, y), kFill);
    // The pixel left of the panel is still the cleared black, so the panel starts exactly at x.
    EXPECT_EQ(Pixel(x - 1, y), 0u);
  }

  int numberFont_ = frame::kNoFont;
};

TEST_F(OverlayPanelsTest, StageListWithOneAndNineStages) {
  for (int origin : kOrigins) {
    for (int count : {1, 9}) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << ", stages " << count);
      // The mouse is parked far from every tab so that none is drawn lit.
      MoveMouse(1000, 700);
      Clear();
      frame::DrawStageList(origin, numberFont_, count, 0);
      Shot("overlay_stage_list_" + std::to_string(origin) + "_" + std::to_string(count));
      ExpectPanelEdge(origin + 10, 150);
      // The panel spans x from origin + 10 to origin + 50 exclusive, and y down to 290 exclusive.
      EXPECT_EQ(Pixel(origin + 49, 150), kFrame);  // right edge, x2 exclusive
      EXPECT_EQ(Pixel(origin + 50, 150), 0u);
      EXPECT_EQ(Pixel(origin + 30, 289), kFrame);
      EXPECT_EQ(Pixel(origin + 30, 290), 0u);
      // Tab 0 is current: filled, with its number in the panel colour.
      EXPECT_EQ(Pixel(origin + 16, 16), kFrame);
      EXPECT_EQ(Pixel(origin + 17, 17), kFrame);
      EXPECT_TRUE(AnyPixel(origin + 16, 16, origin + 44, 44, kFill));
      EXPECT_EQ(Pixel(origin + 15, 30), kFill);
      EXPECT_EQ(Pixel(origin + 44, 30), kFill);
      // The last tab lies at y 16 + 30 (count - 1) and is a frame with a grey number.
      int top = 16 + 30 * (count - 1);
      // With a single stage, the last tab is tab 0, which is current and filled, so the
      // unfilled-frame checks do not apply.
      if (count > 1) {
        EXPECT_EQ(Pixel(origin + 16, top), kFrame);
        EXPECT_EQ(Pixel(origin + 43, top + 27), kFrame);
        EXPECT_EQ(Pixel(origin + 17, top + 1), kFill);
        EXPECT_EQ(Pixel(origin + 44, top + 27), kFill);
        EXPECT_EQ(Pixel(origin + 30, top + 28), kFill);
      }
      EXPECT_EQ(Pixel(origin + 30, 285), kFill);  // the ninth tab ends at 284
      EXPECT_EQ(Pixel(origin + 30, 286), kFrame);  // the inset frame
    }
  }
}

TEST_F(OverlayPanelsTest, StageTabUnderTheMouseIsLitUnlessCurrent) {
  for (int origin : kOrigins) {
    SCOPED_TRACE(origin);
    // Tab i spans y from 16 + 30i to 16 + 30i + 27, so y 50 lies in tab 1 (46 to 73). Its interior
    // at 47 takes the hover colour, while tab 2, being current, stays filled in the frame colour.
    MoveMouse(origin + 20, 50);  // over tab 1
    Clear();
    frame::DrawStageList(origin, numberFont_, 3, 2);
    EXPECT_EQ(Pixel(origin + 17, 47), kHover);
    EXPECT_EQ(Pixel(origin + 16, 46), kFrame);
    EXPECT_EQ(Pixel(origin + 17, 77), kFrame);  // tab 2, current
    MoveMouse(origin + 20, 80);
    Clear();
    frame::DrawStageList(origin, numberFont_, 3, 2);
    // With the mouse moved onto the current tab 2, tab 1 returns to the plain fill and tab 2 is
    // not lit.
    EXPECT_EQ(Pixel(origin + 17, 47), kFill);
    EXPECT_EQ(Pixel(origin + 17, 77), kFrame);
  }
}

TEST_F(OverlayPanelsTest, TabNumbersAreCentredInTheirTabs) {
  MoveMouse(1000, 700);
  Clear();
  // Tab 0 is current, so the loop checks only the non-current tabs 1 to 8, whose numbers are drawn
  // in grey.
  frame::DrawStageList(224, numberFont_, 9, 0);
  for (int i = 1; i < 9; ++i) {
    int top = 16 + 30 * i;
    std::pair<int, int> ink = InkedColumns(241, top + 1, 267, top + 27, kFill);
    int width = kit::GetFormattedStringWidth(numberFont_, "%d", i + 1);
    // Tab i shows the number i + 1, and its ink must lie in a band of that number's width centred
    // in the 28-pixel tab that starts at x 240. For example, a 10-pixel-wide digit must fall
    // within 249 to 259.
    EXPECT_GE(ink.first, 240 + (28 - width) / 2) << i;
    EXPECT_LE(ink.second, 240 + (28 - width) / 2 + width) << i;
    EXPECT_TRUE(AnyPixel(241, top + 1, 267, top + 27, kFrame)) << i;  // the grey number
  }
}

// The panel bounds are given relative to the origin, along with the number of boxes the strip
// holds.
struct StripCase {
  frame::Strip strip;
  int panelLeft, panelRight, boxCount;
};

constexpr StripCase kStrips[] = {
    {frame::Strip::Fashion, 60, 520, 32},
    {frame::Strip::Face, 530, 652, 8},
    {frame::Strip::Word, 662, 784, 8},
};

TEST_F(OverlayPanelsTest, StripPanelsAndBoxesLieWhereTheyBelong) {
  const frame::StripColours plain = frame::PlainStripColours();
  for (int origin : kOrigins) {
    for (const StripCase& test : kStrips) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << ", left " << test.panelLeft);
      MoveMouse(0, 700);
      Clear();
      frame::DrawStripFrame(origin, test.strip);
      // Every box is drawn in plain colours, with no inner frame and no mark, so only the outer
      // frame lines are checked.
      for (int i = 0; i < test.boxCount; ++i) {
        frame::DrawStripBox(origin, test.strip, i, plain, false, false);
      }
      int left = origin + test.panelLeft;
      int right = origin + test.panelRight;
      ExpectPanelEdge(left, 30);
      EXPECT_EQ(Pixel(right - 1, 30), kFrame);
      EXPECT_EQ(Pixel(right, 30), 0u);
      // The panel spans y from 10 to 58 exclusive, with 57 as its bottom frame row.
      EXPECT_EQ(Pixel(left + 20, 10), kFrame);
      EXPECT_EQ(Pixel(left + 20, 57), kFrame);
      EXPECT_EQ(Pixel(left + 20, 58), 0u);
      for (int i = 0; i < test.boxCount; ++i) {
        // Box i starts 6 pixels inside the panel and boxes step by 14, so the last Fashion box
        // starts at 60 + 6 + 434 = 500. Its frame runs from x to x + 11.
        int x = left + 6 + 14 * i;
        EXPECT_EQ(Pixel(x, 44), kFrame) << i;
        EXPECT_EQ(Pixel(x + 11, 49), kFrame) << i;
        EXPECT_EQ(Pixel(x + 1, 44), kFill) << i;  // a single frame
        EXPECT_EQ(Pixel(x + 12, 44), kFill) << i;
      }
      const frame::HitArea last = frame::StripBoxArea(origin, test.strip, test.boxCount - 1);
      // The last box's exclusive right edge must not pass right - 4, the panel's inset frame.
      EXPECT_LE(last.x2, right - 4);  // inside the inset frame
    }
  }
  Shot("overlay_strips");
}

struct BoxCase {
  const char* name;
  bool hovered, innerFrame, marked;
};

TEST_F(OverlayPanelsTest, BoxShowsHoverSecondFrameAndMarkInItsColours) {
  const BoxCase cases[] = {
      {"plain", false, false, false},
      {"double_frame", false, true, false},
      {"marked", false, false, true},
      {"hovered_double_marked", true, true, true},
  };
  for (int origin : kOrigins) {
    for (const BoxCase& test : cases) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << ", " << test.name);
      // Category 4 gives distinct ink and hover colours, so each pixel check can tell ink, hover
      // and fill apart.
      const frame::StripColours colours = frame::FashionCategoryColours(4);
      const frame::HitArea box = frame::StripBoxArea(origin, frame::Strip::Fashion, 2);
      EXPECT_EQ(box.x1, origin + 60 + 6 + 28);
      // When hovered, the mouse goes 6 pixels into box 2 at y 44; otherwise it sits far off the
      // strip.
      MoveMouse(test.hovered ? box.x1 + 6 : 0, test.hovered ? 44 : 700);
      Clear();
      frame::DrawStripFrame(origin, frame::Strip::Fashion);
      // DrawStripBox returns whether the mouse is over the box, so the result must equal the
      // case's hovered flag.
      EXPECT_EQ(frame::DrawStripBox(origin, frame::Strip::Fashion, 2, colours, test.innerFrame,
                                    test.marked),
                test.hovered);
      const kit::Colour inside = test.hovered ? colours.hover : kFill;
      // The outer frame is always ink. The second column is ink only with the inner frame, and the
      // two mark pixels are ink only when marked. Everything else inside shows hover or fill.
      EXPECT_EQ(Pixel(box.x1, 40), colours.ink);
      EXPECT_EQ(Pixel(box.x1 + 1, 40), test.innerFrame ? colours.ink : inside);
      EXPECT_EQ(Pixel(box.x1 + 2, 40), inside);
      EXPECT_EQ(Pixel(box.x1 + 4, 42), test.marked ? colours.ink : inside);
      EXPECT_EQ(Pixel(box.x1 + 7, 45), test.marked ? colours.ink : inside);
      EXPECT_EQ(Pixel(box.x1 + 8, 45), inside);
      EXPECT_EQ(Pixel(box.x1 + 3, 41), inside);
    }
  }
}

TEST_F(OverlayPanelsTest, CategoryColoursWithBlackOnWhiteForOthers) {
  struct Case {
    int category;
    kit::Colour ink, hover;
  } cases[] = {
      {0, kit::GetColour(255, 0, 0), kit::GetColour(255, 220, 220)},
      {1, kit::GetColour(172, 172, 0), kit::GetColour(255, 255, 220)},
      {2, kit::GetColour(0, 172, 0), kit::GetColour(220, 255, 220)},
      {3, kit::GetColour(0, 172, 172), kit::GetColour(220, 255, 255)},
      {4, kit::GetColour(0, 0, 255), kit::GetColour(220, 220, 255)},
      {5, kit::GetColour(172, 0, 172), kit::GetColour(255, 220, 255)},
      {6, kit::GetColour(0, 0, 0), kit::GetColour(255, 255, 255)},
      {-1, kit::GetColour(0, 0, 0), kit::GetColour(255, 255, 255)},
  };
  // Categories 0 to 5 each get their own ink and hover pair, while 6 and -1 both get black ink on
  // white.
  for (const Case& test : cases) {
    const frame::StripColours colours = frame::FashionCategoryColours(test.category);
    EXPECT_EQ(colours.ink, test.ink) << test.category;
    EXPECT_EQ(colours.hover, test.hover) << test.category;
  }
  // The plain strip colours reuse the panel frame grey as ink and the panel hover grey.
  EXPECT_EQ(frame::PlainStripColours().ink, kFrame);
  EXPECT_EQ(frame::PlainStripColours().hover, kHover);
}

TEST_F(OverlayPanelsTest, NameIsWrittenAsPlainTextRightOfThePanelEdge) {
  const kit::Colour blue = kit::GetColour(0, 0, 255);
  for (int origin : kOrigins) {
    SCOPED_TRACE(origin);
    Clear();
    frame::DrawStripFrame(origin, frame::Strip::Word);
    // The name contains % signs; the width check below needs them drawn as characters, not taken
    // as a format.
    frame::DrawStripName(origin, frame::Strip::Word, "50%d%s", blue);
    int nameX = origin + 662 + 8;
    // The search for ink runs from panel left + 4 to 780, and the first inked column must lie
    // within two pixels of panel left + 8.
    std::pair<int, int> ink = InkedColumns(origin + 666, 14, origin + 780, 36, kFill);
    EXPECT_GE(ink.first, nameX);
    EXPECT_LE(ink.first, nameX + 2);
    int width = kit::GetStringWidth(frame::AppState::Instance().stripFont, "50%d%s");
    EXPECT_GE(ink.second, nameX + width - 3);  // every character, the % signs too
    EXPECT_TRUE(AnyPixel(nameX, 18, nameX + width, 32, blue));
  }
}

// A 255-byte name runs far past its panel: it stops inside the panel's inner frame, and the
// panel's frames and everything right of it keep their pixels.
TEST_F(OverlayPanelsTest, ALongNameStopsInsideItsPanel) {
  const kit::Colour blue = kit::GetColour(0, 0, 255);
  // 255 wide glyphs, far longer than any strip panel can hold.
  const std::string longName(255, 'W');
  for (int origin : kOrigins) {
    for (frame::Strip strip : {frame::Strip::Fashion, frame::Strip::Face}) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << ", strip " << static_cast<int>(strip));
      const frame::HitArea panel = frame::StripPanelArea(origin, strip);
      Clear();
      frame::DrawStripFrame(origin, strip);
      frame::DrawStripName(origin, strip, longName.c_str(), blue);
      // Ink is searched only between the panel's inner frames, and it must reach within 8 pixels
      // of the right edge.
      auto [first, last] = InkedColumns(panel.x1 + 4, 14, panel.x2 - 4, 36, kFill);
      EXPECT_GE(last, panel.x2 - 8) << "drawn up to the frame";
      for (int y = 18; y < 36; ++y) {
        EXPECT_EQ(Pixel(panel.x2 - 4, y), kFrame) << y;  // the inner frame
        EXPECT_EQ(Pixel(panel.x2 - 2, y), kFrame) << y;
      }
      // Scans up to 400 pixels right of the panel, limited by the window's width, for any blue
      // ink.
      const int right = std::min(kWidth, panel.x2 + 400);
      EXPECT_FALSE(AnyPixel(panel.x2, 0, right, kHeight, blue)) << "nothing right of the panel";
    }
  }
}

TEST_F(OverlayPanelsTest, PressOnOneTabOrBoxAndReleaseOnAnotherClicksTheSecond) {
  for (int origin : kOrigins) {
    SCOPED_TRACE(origin);
    // The press on tab 2 gives -1 while the button is held. The release on tab 1 gives 1, and the
    // next call gives -1 because the click was consumed. The strip boxes below repeat this with
    // Word boxes 0 and 2.
    MoveAndPush(origin + 20, 80, true);  // tab 2
    EXPECT_EQ(frame::ClickedStageTab(origin, 9), -1);
    MoveAndPush(origin + 20, 50, false);  // tab 1
    EXPECT_EQ(frame::ClickedStageTab(origin, 9), 1);
    EXPECT_EQ(frame::ClickedStageTab(origin, 9), -1);  // counted once

    const frame::HitArea first = frame::StripBoxArea(origin, frame::Strip::Word, 0);
    const frame::HitArea third = frame::StripBoxArea(origin, frame::Strip::Word, 2);
    MoveAndPush(first.x1 + 3, 44, true);
    EXPECT_FALSE(frame::IsStripBoxClicked(origin, frame::Strip::Word, 0));
    MoveAndPush(third.x1 + 3, 44, false);
    EXPECT_FALSE(frame::IsStripBoxClicked(origin, frame::Strip::Word, 0));
    EXPECT_TRUE(frame::IsStripBoxClicked(origin, frame::Strip::Word, 2));
    EXPECT_FALSE(frame::IsStripBoxClicked(origin, frame::Strip::Word, 2));
  }
}

TEST_F(OverlayPanelsTest, ReleaseOutsideEveryTabOrBoxClicksNothing) {
  const int origin = 224;
  const struct {
    int x, y;
  } misses[] = {{origin + 15, 20}, {origin + 44, 20}, {origin + 20, 45}, {origin + 20, 285},
                {origin + 66 + 12, 44}, {origin + 66, 37}, {origin + 66, 50}};
  for (const auto& miss : misses) {
    MoveAndPush(origin + 20, 20, true);
    EXPECT_EQ(frame::ClickedStageTab(origin, 9), -1);
    MoveAndPush(miss.x, miss.y, false);
    EXPECT_EQ(frame::ClickedStageTab(origin, 9), -1) << miss.x << "," << miss.y;
    EXPECT_FALSE(frame::IsStripBoxClicked(origin, frame::Strip::Fashion, 0));
    // The press began on tab 0, so the flag stays at 1 when the release lands on nothing. It is
    // zeroed after the loop so that later tests start clean.
    EXPECT_EQ(frame::InputState::Instance().pressFlag, 1);
  }
  frame::InputState::Instance().pressFlag = 0;
}

TEST_F(OverlayPanelsTest, TabsPastTheCountAnswerNoClick) {
  // Tab 8 would span y 256 to 283. With only three tabs, the press there is over no widget, so
  // pressFlag never becomes 1 and the release clicks nothing.
  MoveAndPush(244, 260, true);  // where tab 8 would be
  EXPECT_EQ(frame::ClickedStageTab(224, 3), -1);
  MoveAndPush(244, 260, false);
  EXPECT_EQ(frame::ClickedStageTab(224, 3), -1);
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
}

}  // namespace
