// The command column: its drawing, its sixteen buttons' places and ids, and which it reports.
#include "editor/menu_panel.h"

#include <gtest/gtest.h>

#include <tuple>

#include "editor_fixture.h"

namespace {

using editor::CommandId;

// Background, ink of the frames and enabled buttons, and the pale ink of disabled buttons.
const kit::Colour kFill = kit::GetColour(236, 255, 236);
const kit::Colour kGreen = kit::GetColour(0, 172, 0);
const kit::Colour kPressed = kit::GetColour(198, 223, 198);

// A button's top-left corner and width (every button is 24 rows high), its id, and whether it
// reports clicks before SetEnabled.
struct ButtonPlace {
  int x, y, width;
  CommandId id;
  bool enabledAtStart;
};

// Two columns at x 16 and 117, 91 wide, except the two 40-wide buttons at x 117 and 168 on row
// 160. Ids 0–9, 20–23 and 90–91 form the groups.
constexpr ButtonPlace kButtons[] = {
    {16, 16, 91, 0, true},    {117, 16, 91, 1, true},   {16, 50, 91, 2, true},
    {117, 50, 91, 3, true},   {117, 84, 91, 4, false},  {16, 126, 91, 5, true},
    {117, 126, 91, 6, false}, {16, 160, 91, 7, true},   {117, 160, 40, 8, false},
    {168, 160, 40, 9, false}, {16, 202, 91, 20, true},  {117, 202, 91, 21, true},
    {16, 236, 91, 22, true},  {117, 236, 91, 23, true}, {16, 312, 91, 90, true},
    {117, 312, 91, 91, true},
};

class MenuPanelTest : public EditorScreenTest {
 protected:
  CommandId ClickOn(editor::MenuPanel& menu, int x, int y) {
    return Click(x, y, [&] { return menu.HitTest(); });
  }
};

// The outer frame covers x 0–3 and 220–223 and y 764–767, with a double inner line at x 6–7. The
// group separators are two-row lines at y 116, 192 and 302, spanning x 8 to 215.
TEST_F(MenuPanelTest, ColumnFramesSeparatorsAndButtonsInGreen) {
  editor::MenuPanel menu;
  Clear();
  menu.Draw();
  Shot("menu_panel");
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Pixel(x, 400), kGreen) << x;
    EXPECT_EQ(Pixel(223 - x, 400), kGreen) << x;
    EXPECT_EQ(Pixel(100, 767 - x), kGreen) << x;
  }
  EXPECT_EQ(Pixel(4, 400), kFill);
  EXPECT_EQ(Pixel(5, 400), kFill);
  EXPECT_EQ(Pixel(6, 400), kGreen);
  EXPECT_EQ(Pixel(7, 400), kGreen);
  EXPECT_EQ(Pixel(8, 400), kFill);
  EXPECT_EQ(Pixel(217, 400), kGreen);  // inner frame's right edge, x2 218 exclusive
  EXPECT_EQ(Pixel(224, 400), 0u);
  for (int y : {116, 117, 192, 193, 302, 303}) {
    EXPECT_EQ(Pixel(8, y), kGreen) << y;
    EXPECT_EQ(Pixel(215, y), kGreen) << y;
  }
  EXPECT_EQ(Pixel(100, 118), kFill);
  for (const ButtonPlace& button : kButtons) {
    SCOPED_TRACE(button.id);
    const kit::Colour ink = button.enabledAtStart ? kGreen : kPressed;
    // Each button has side edges at the middle row, a bottom line at y+23 and nothing at y+24,
    // which gives the height of 24. Its inside is fill and the column just left of it stays empty.
    EXPECT_EQ(Pixel(button.x, button.y + 12), ink);
    EXPECT_EQ(Pixel(button.x + button.width - 1, button.y + 12), ink);
    EXPECT_EQ(Pixel(button.x + 5, button.y + 23), ink);
    EXPECT_EQ(Pixel(button.x + 5, button.y + 24), kFill);
    EXPECT_EQ(Pixel(button.x - 1, button.y + 12), kFill);
    EXPECT_EQ(Pixel(button.x + 2, button.y + 2), kFill);
  }
}

TEST_F(MenuPanelTest, EachButtonReportsItsIdOnceEnabled) {
  editor::MenuPanel menu;
  for (const ButtonPlace& button : kButtons) {
    SCOPED_TRACE(button.id);
    const int x = button.x + button.width / 2;
    const int y = button.y + 12;
    // A button disabled at start reports nothing until SetEnabled turns it on.
    EXPECT_EQ(ClickOn(menu, x, y), button.enabledAtStart ? button.id : editor::kNoCommand);
    menu.SetEnabled(button.id, true);
    EXPECT_EQ(ClickOn(menu, x, y), button.id);
    // With no new click, HitTest again reports nothing.
    EXPECT_EQ(menu.HitTest(), editor::kNoCommand);  // counted once
  }
}

TEST_F(MenuPanelTest, AreaOfIsTheButtonOfTheIdAndEmptyForAnyOther) {
  for (const ButtonPlace& button : kButtons) {
    const frame::HitArea area = editor::MenuPanel::AreaOf(button.id);
    EXPECT_EQ(area.x1, button.x) << button.id;
    EXPECT_EQ(area.y1, button.y) << button.id;
    EXPECT_EQ(area.x2, button.x + button.width) << button.id;
    EXPECT_EQ(area.y2, button.y + 24) << button.id;
  }
  for (CommandId none : {editor::kNoCommand, 10, 24, 89, 92, 100}) {
    const frame::HitArea area = editor::MenuPanel::AreaOf(none);
    EXPECT_EQ(area.x1 | area.y1 | area.x2 | area.y2, 0) << none;
  }
}

// The command is chosen at release: the button under the mouse then wins, not the one pressed.
TEST_F(MenuPanelTest, PressOnOneButtonAndReleaseOnAnotherReportsTheSecond) {
  editor::MenuPanel menu;
  MoveAndPush(60, 28, true);  // 新規作成
  EXPECT_EQ(menu.HitTest(), editor::kNoCommand);
  MoveAndPush(160, 62, false);  // 保存
  EXPECT_EQ(menu.HitTest(), editor::kCommandSave);
}

TEST_F(MenuPanelTest, ClicksOffTheButtonsOrOnDisabledOnesReportNothing) {
  editor::MenuPanel menu;
  const struct {
    const char* where;
    int x, y;
  } misses[] = {
      {"left of 上書き保存", 60, 96}, {"separator", 100, 116}, {"between buttons", 112, 28},
      {"under a button", 60, 40},      {"上書き保存, disabled", 160, 96}, {"↑, disabled", 130, 172},
  };
  for (const auto& miss : misses) {
    EXPECT_EQ(ClickOn(menu, miss.x, miss.y), editor::kNoCommand) << miss.where;
    // A miss can leave a press pending, so it is cleared before the next point.
    frame::InputState::Instance().pressFlag = 0;
  }
}

// SetEnabled ignores ids outside the file, stage and item page groups. Buttons 90 and 91 still
// answer after being "disabled", and every button keeps its starting state.
TEST_F(MenuPanelTest, SetEnabledReachesOnlyTheFileStageAndItemPageButtons) {
  editor::MenuPanel menu;
  for (CommandId id : {10, 19, 24, 89, 90, 91, 100, -1}) {
    menu.SetEnabled(id, false);
  }
  EXPECT_EQ(ClickOn(menu, 60, 324), editor::kCommandConfigPage);
  EXPECT_EQ(ClickOn(menu, 160, 324), editor::kCommandAboutPage);
  for (const ButtonPlace& button : kButtons) {
    // The index into kButtons is used for menu.buttons, which relies on both listing the buttons
    // in the same order.
    EXPECT_EQ(menu.buttons[&button - kButtons].enabled, button.enabledAtStart ? 1 : 0);
  }
  menu.SetEnabled(editor::kCommandFacePage, false);
  // Button 22's top-left corner is at (16, 236); once disabled, a click inside it reports nothing.
  EXPECT_EQ(ClickOn(menu, 60, 248), editor::kNoCommand);
}

TEST_F(MenuPanelTest, AreaOfACommandIsItsButton) {
  for (const ButtonPlace& place : kButtons) {
    const frame::HitArea area = editor::MenuPanel::AreaOf(place.id);
    EXPECT_EQ(std::make_tuple(area.x1, area.y1, area.x2, area.y2),
              std::make_tuple(place.x, place.y, place.x + place.width, place.y + 24))
        << place.id;
  }
  for (CommandId unknown : {-1, 10, 24, 92, 100}) {
    const frame::HitArea area = editor::MenuPanel::AreaOf(unknown);
    EXPECT_EQ(std::make_tuple(area.x1, area.y1, area.x2, area.y2), std::make_tuple(0, 0, 0, 0)) << unknown;
  }
}

}  // namespace
