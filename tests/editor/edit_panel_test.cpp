// The edit panel: its frames and pages, the widgets each page hit-tests, the radio colour
// boxes and the name fields' commits.
#include "editor/edit_panel.h"

#include <gtest/gtest.h>

#include <tuple>

#include "editor_fixture.h"
#include "tests/click_point.h"

namespace {

using editor::CommandId;
using editor::EditMode;

// Background of the panel between its frames and around its widgets; every check for "nothing
// drawn here" inside the panel expects this colour.
const kit::Colour kFill = kit::GetColour(236, 236, 255);
// Ink of the frames, the captions and the outlines of enabled widgets.
const kit::Colour kBlue = kit::GetColour(0, 0, 172);
// Ink of a disabled widget's outline, as the 表示切替 and name field checks on page 21 show; the
// outline walk accepts it as well as blue.
const kit::Colour kPressed = kit::GetColour(188, 188, 223);

// One row per widget: the page that shows it, a point 12 rows below its top where a click lands on
// it, and the id that click must report.
struct WidgetPlace {
  EditMode page;
  int x, y;  // a point inside the widget's click area
  CommandId id;
};

// One point per widget, for its page.
constexpr WidgetPlace kWidgets[] = {
    {20, 290, 652, 100}, {20, 400, 652, 101}, {20, 290, 686, 102}, {20, 518, 652, 103},
    {20, 518, 686, 104}, {20, 518, 720, 105}, {20, 584, 646, 106}, {20, 584, 666, 107},
    {21, 290, 652, 110}, {21, 290, 686, 111}, {21, 290, 720, 112}, {21, 400, 652, 113},
    {21, 400, 686, 114}, {21, 400, 720, 115}, {21, 518, 652, 116}, {21, 490, 686, 117},
    {21, 545, 686, 118}, {21, 518, 720, 119}, {22, 290, 652, 130}, {22, 518, 652, 131},
    {22, 490, 686, 132}, {22, 545, 686, 133}, {22, 518, 720, 134}, {23, 290, 652, 140},
    {23, 518, 652, 141}, {23, 490, 686, 142}, {23, 545, 686, 143}, {23, 518, 720, 144},
    {90, 246, 646, 190}, {90, 246, 666, 191}, {90, 258, 710, 193}, {90, 300, 710, 192},
    {90, 342, 710, 194},
};

class EditPanelTest : public EditorScreenTest {
 protected:
  // These ids must be enabled before a click reports them; every other id in kWidgets is reported
  // without it.
  static void EnableAll(editor::EditPanel& panel) {
    for (CommandId id : {103, 104, 105, 116, 117, 118, 119, 131, 132, 133, 134, 141, 142, 143, 144}) {
      panel.SetEnabled(id, true);
    }
  }

  // Click is given HitTest as a callable rather than its result, so the panel is polled within the
  // press-and-release sequence.
  static CommandId ClickOn(editor::EditPanel& panel, int x, int y) {
    return Click(x, y, [&] { return panel.HitTest(); });
  }

  // The mouse sits left of the panel, whose outer frame starts at x 224, so no widget is under it
  // while the page draws.
  static void DrawPage(editor::EditPanel& panel, EditMode mode) {
    panel.mode = mode;
    MoveMouse(100, 400);
    Clear();
    panel.Draw();
    Shot("edit_panel_" + std::to_string(mode));
  }
};

// The outer frame is 4 pixels thick at x 224–227 and 1020–1023 and at y 600–603 and 764–767; a gap
// column at 228 separates it from the inner double line at 230–231.
TEST_F(EditPanelTest, FramesOnEveryPageAndNothingElseBeforeATabIsChosen) {
  editor::EditPanel panel;
  EXPECT_EQ(panel.mode, editor::kModeNone);
  // -1 and 7 belong to no page, so the frames must be drawn whatever the mode holds.
  for (EditMode mode : {-1, 20, 21, 22, 23, 90, 91, 7}) {
    SCOPED_TRACE(mode);
    DrawPage(panel, mode);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Pixel(224 + i, 700), kBlue);
      EXPECT_EQ(Pixel(1023 - i, 700), kBlue);
      EXPECT_EQ(Pixel(600, 600 + i), kBlue);
      EXPECT_EQ(Pixel(600, 767 - i), kBlue);
    }
    EXPECT_EQ(Pixel(228, 700), kFill);
    EXPECT_EQ(Pixel(230, 700), kBlue);
    EXPECT_EQ(Pixel(231, 700), kBlue);
    EXPECT_EQ(Pixel(232, 700), kFill);
    EXPECT_EQ(Pixel(1016, 700), kBlue);  // the inner frame's right edges, 1018 exclusive
    EXPECT_EQ(Pixel(1017, 700), kBlue);
    // Outside the panel the cleared screen stays 0.
    EXPECT_EQ(Pixel(223, 700), 0u);
    EXPECT_EQ(Pixel(600, 599), 0u);
    // Only the item pages 20–23 draw the divider at x 458–459, from y 612 to 759.
    const bool itemPage = 20 <= mode && mode <= 23;
    EXPECT_EQ(Pixel(458, 612), itemPage ? kBlue : kFill);
    EXPECT_EQ(Pixel(459, 759), itemPage ? kBlue : kFill);
    const bool titled = itemPage || mode == 90 || mode == 91;
    // Item pages and pages 90 and 91 draw a caption in this strip; any other mode leaves the whole
    // inner area empty.
    EXPECT_EQ(AnyPixel(240, 616, 330, 634, kBlue), titled);
    if (!titled) {
      EXPECT_FALSE(AnyPixel(232, 608, 1016, 760, kBlue));
    }
  }
}

TEST_F(EditPanelTest, WidgetsOfThePageAreDrawnWhereTheyAreHitAndDisabledOnesArePale) {
  editor::EditPanel panel;
  for (const WidgetPlace& widget : kWidgets) {
    if (widget.page == 90 || widget.id == 106 || widget.id == 107) {
      continue;  // check boxes have their own test
    }
    SCOPED_TRACE(widget.id);
    DrawPage(panel, widget.page);
    // Two rows under the button's top lies the gap between its outline and its inset frame:
    // walk left along it to the doubled outline.
    const int row = widget.y - 10;
    int x = widget.x;
    // The bound at 232, just inside the inner frame, ends the walk if no outline is met, so the
    // colour checks below fail instead of the walk leaving the panel.
    while (Pixel(x, row) == kFill && x > 232) {
      --x;
    }
    const kit::Colour ink = Pixel(x, row);
    // No widget was enabled here, so an outline may be blue or pale.
    EXPECT_TRUE(ink == kBlue || ink == kPressed);
    EXPECT_EQ(Pixel(x - 1, row), ink);
    // The outline is two columns wide, and the top left corner sits two rows above the sampled
    // row.
    EXPECT_EQ(Pixel(x - 1, row - 2), ink);  // the top left corner
  }
  DrawPage(panel, 21);
  EXPECT_EQ(Pixel(240, 652), kBlue);     // ﾍｯﾄﾞ追加 enabled
  EXPECT_EQ(Pixel(468, 652), kPressed);  // 表示切替 disabled at start
  // The name field starts at x 624, as its AreaOf rectangle shows.
  EXPECT_EQ(Pixel(624 + 40, 652), kPressed);  // the name field, disabled
}

TEST_F(EditPanelTest, EachWidgetReportsItsIdOnItsPageOnly) {
  editor::EditPanel panel;
  EnableAll(panel);
  for (const WidgetPlace& widget : kWidgets) {
    SCOPED_TRACE(widget.id);
    panel.mode = widget.page;
    EXPECT_EQ(ClickOn(panel, widget.x, widget.y), widget.id);
    for (EditMode other : {-1, 20, 21, 22, 23, 90, 91}) {
      if (other == widget.page) {
        continue;
      }
      panel.mode = other;
      const CommandId id = ClickOn(panel, widget.x, widget.y);
      // Another page may have its own widget at the same spot, so only the same id reported off
      // its page counts as a failure.
      EXPECT_TRUE(id == editor::kNoCommand || id != widget.id) << "page " << other;
    }
    // Clears any press left pending by the clicks on the other pages, so the next row starts with
    // no press.
    frame::InputState::Instance().pressFlag = 0;
  }
}

// What tests and scripts click by: the middle of the area AreaOf gives runs the command.
TEST_F(EditPanelTest, AreaOfTellsWhereEachCommandIsClicked) {
  editor::EditPanel panel;
  EnableAll(panel);
  for (const WidgetPlace& widget : kWidgets) {
    SCOPED_TRACE(widget.id);
    const frame::HitArea area = editor::EditPanel::AreaOf(widget.id);
    EXPECT_TRUE(area.Contains(widget.x, widget.y));
    panel.mode = widget.page;
    const ClickPoint middle = MiddleOf(area);
    EXPECT_EQ(ClickOn(panel, middle.x, middle.y), widget.id);
  }
  // These ids have no row in kWidgets: each covers the name field, x 624–943 and y 640–663.
  for (CommandId rename : {120, 135, 145}) {
    const frame::HitArea area = editor::EditPanel::AreaOf(rename);
    EXPECT_TRUE(area.Contains(624, 640) && area.Contains(943, 663)) << rename;
    EXPECT_FALSE(area.Contains(623, 652) || area.Contains(944, 652)) << rename;
  }
  // kNoCommand and ids in the gaps between the pages' ranges, such as 108 and 121, get an empty
  // area.
  for (CommandId none : {editor::kNoCommand, 0, 20, 108, 121, 146, 195}) {
    const frame::HitArea area = editor::EditPanel::AreaOf(none);
    // OR-ing the four coordinates gives zero only when every one of them is zero.
    EXPECT_EQ(area.x1 | area.y1 | area.x2 | area.y2, 0) << none;
  }
}

// A fresh panel has its 削除 button and name field disabled: clicks on them report nothing, and the
// field is not made active. The about page takes no click where page 20's first widget lies.
TEST_F(EditPanelTest, DisabledWidgetsAndTheAboutPageReportNothing) {
  editor::EditPanel panel;
  panel.mode = editor::kModeFashion;
  EXPECT_EQ(ClickOn(panel, 518, 720), editor::kNoCommand);  // 削除 with no item
  EXPECT_EQ(ClickOn(panel, 700, 652), editor::kNoCommand);  // the disabled name field
  EXPECT_FALSE(panel.NameField(package::kFashionKind).IsActive());
  panel.mode = editor::kModeAbout;
  EXPECT_EQ(ClickOn(panel, 290, 652), editor::kNoCommand);
}

// A frame colour of 0 checks red (193) and 3 checks black (194); every other value tried, 4, 7 and
// -1, checks white (192).
TEST_F(EditPanelTest, ConfigBoxesStartFromTheSettings) {
  struct Case {
    int32_t frameColour;
    bool red, white, black;
  } cases[] = {{0, true, false, false}, {3, false, false, true}, {4, false, true, false},
               {7, false, true, false}, {-1, false, true, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.frameColour);
    Settings().frameColour = test.frameColour;
    Settings().confirmOverwrite = 0;
    Settings().confirmDelete = 1;
    // The panel is made only after the settings are written, because it takes its starting boxes
    // from them when constructed.
    editor::EditPanel panel;
    EXPECT_EQ(panel.IsChecked(193), test.red);
    EXPECT_EQ(panel.IsChecked(192), test.white);
    EXPECT_EQ(panel.IsChecked(194), test.black);
    EXPECT_FALSE(panel.IsChecked(190));
    EXPECT_TRUE(panel.IsChecked(191));
    EXPECT_FALSE(panel.IsChecked(106));
    EXPECT_FALSE(panel.IsChecked(107));
  }
}

// The colour boxes sit on row 710 at x 258, 300 and 342. With the fixture's default settings box
// 190 starts checked, so the first click clears it and the second sets it again.
TEST_F(EditPanelTest, ColourBoxesActAsRadioButtonsAndConfirmBoxesToggle) {
  editor::EditPanel panel;  // red checked by default
  panel.mode = editor::kModeConfig;
  struct Step {
    int x;
    CommandId id;
    bool red, white, black;
  } steps[] = {{300, 192, false, true, false},
               {300, 192, false, true, false},  // the checked box stays checked
               {342, 194, false, false, true},
               {258, 193, true, false, false}};
  for (const Step& step : steps) {
    EXPECT_EQ(ClickOn(panel, step.x, 710), step.id);
    EXPECT_EQ(panel.IsChecked(193), step.red) << step.id;
    EXPECT_EQ(panel.IsChecked(192), step.white) << step.id;
    EXPECT_EQ(panel.IsChecked(194), step.black) << step.id;
  }
  EXPECT_EQ(ClickOn(panel, 246, 646), 190);
  EXPECT_FALSE(panel.IsChecked(190));
  EXPECT_EQ(ClickOn(panel, 246, 646), 190);
  EXPECT_TRUE(panel.IsChecked(190));
  // Ids that are not check boxes, among them -1, a page-20 button and the rename command 120,
  // never report as checked.
  for (CommandId other : {-1, 100, 108, 189, 195, 120}) {
    EXPECT_FALSE(panel.IsChecked(other)) << other;
  }
}

// The group box runs from x 240 to 439 and from y 690 to 725. Its top line is drawn at x 250 but
// broken at 257 by the caption; red's mark is drawn and white's is not.
TEST_F(EditPanelTest, ConfigPageDrawsTheGroupBoxCutByItsCaption) {
  editor::EditPanel panel;
  DrawPage(panel, editor::kModeConfig);
  EXPECT_EQ(Pixel(240, 710), kBlue);
  EXPECT_EQ(Pixel(241, 710), kBlue);
  EXPECT_EQ(Pixel(439, 710), kBlue);
  EXPECT_EQ(Pixel(400, 690), kBlue);
  EXPECT_EQ(Pixel(400, 725), kBlue);
  EXPECT_EQ(Pixel(250, 690), kBlue);
  EXPECT_EQ(Pixel(257, 690), kFill);  // cut by the caption's box
  EXPECT_TRUE(AnyPixel(260, 686, 366, 700, kBlue));
  EXPECT_EQ(Pixel(252, 704), kBlue);  // the radio boxes
  EXPECT_EQ(Pixel(256, 708), kBlue);  // red's mark
  EXPECT_EQ(Pixel(298, 708), kFill);
}

// The about page has three text lines and nothing below y 700. It also lacks the divider that item
// pages draw at x 458.
TEST_F(EditPanelTest, AboutPageShowsTitleVersionAndNotice) {
  editor::EditPanel panel;
  DrawPage(panel, editor::kModeAbout);
  EXPECT_TRUE(AnyPixel(240, 616, 400, 634, kBlue));
  EXPECT_TRUE(AnyPixel(240, 636, 320, 654, kBlue));
  EXPECT_TRUE(AnyPixel(240, 680, 400, 694, kBlue));
  EXPECT_FALSE(AnyPixel(240, 700, 1000, 760, kBlue));
  EXPECT_FALSE(AnyPixel(458, 608, 460, 615, kBlue));
}

// The page that shows a name field, the item kind the field belongs to, the getter for the
// committed name, and the command Enter reports.
struct NameCase {
  EditMode page;
  package::ItemKind kind;
  std::string (editor::EditPanel::*name)() const;
  CommandId rename;
};

TEST_F(EditPanelTest, EnterInANameFieldCommitsOnlyOnItsOwnPage) {
  const NameCase cases[] = {
      {21, package::kFashionKind, &editor::EditPanel::GetFashionName, 120},
      {22, package::kFaceKind, &editor::EditPanel::GetFaceName, 135},
      {23, package::kWordKind, &editor::EditPanel::GetWordName, 145},
  };
  for (const NameCase& test : cases) {
    SCOPED_TRACE(test.rename);
    editor::EditPanel panel;
    panel.NameField(test.kind).enabled = 1;
    panel.NameField(test.kind).text = "old";
    panel.mode = test.page;
    // A click only makes the field active for typing; the rename command comes later, on Enter.
    EXPECT_EQ(ClickOn(panel, 700, 652), editor::kNoCommand);
    EXPECT_TRUE(panel.NameField(test.kind).IsActive());
    Type("帽子");
    TapKey(SDL_SCANCODE_RETURN);
    // No further click is needed: HitTest reports the commit straight after Enter.
    EXPECT_EQ(panel.HitTest(), test.rename);
    EXPECT_EQ((panel.*test.name)(), "old帽子");  // the edit starts from the text shown
    panel.mode = test.page == 21 ? 22 : 21;  // another page does not update this field
    panel.NameField(test.kind).text = "x";
    EXPECT_NE(panel.HitTest(), test.rename);
  }
}

// Like the earlier AreaOf test, but with a fresh panel for each row and exact rectangles. The area
// is half-open, so x2 and y2 lie outside it.
TEST_F(EditPanelTest, AreaOfACommandIsWhereItsWidgetTakesTheClick) {
  for (const WidgetPlace& widget : kWidgets) {
    SCOPED_TRACE(widget.id);
    const frame::HitArea area = editor::EditPanel::AreaOf(widget.id);
    EXPECT_TRUE(area.x1 <= widget.x && widget.x < area.x2 && area.y1 <= widget.y && widget.y < area.y2);
    editor::EditPanel panel;
    EnableAll(panel);
    panel.mode = widget.page;
    // Integer midpoint: an area from x 624 to 944 is clicked at x 784.
    EXPECT_EQ(ClickOn(panel, (area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2), widget.id);
  }
  for (CommandId rename : {120, 135, 145}) {
    const frame::HitArea area = editor::EditPanel::AreaOf(rename);
    // Half-open, so 943 and 663 are the last columns and rows inside, matching the containment
    // checks above.
    EXPECT_EQ(std::make_tuple(area.x1, area.y1, area.x2, area.y2), std::make_tuple(624, 640, 944, 664)) << rename;
  }
  for (CommandId unknown : {-1, 0, 20, 108, 121, 195}) {
    const frame::HitArea area = editor::EditPanel::AreaOf(unknown);
    EXPECT_EQ(std::make_tuple(area.x1, area.y1, area.x2, area.y2), std::make_tuple(0, 0, 0, 0)) << unknown;
  }
}

}  // namespace
