// The creator's screen under input that a quick or careless hand gives: presses abandoned over
// the canvas, clicks and key taps quicker than a frame, and name edits interrupted before Enter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/edit_panel.h"
#include "editor/menu_panel.h"
#include "editor/overlay.h"
#include "table_frames.h"
#include "tests/click_point.h"

namespace {

constexpr Point kCanvas{600, 300};  // no widget there on an empty stage

// The overlay's first tab and first fashion box, where the overlay says they are.
Point AsPoint(ClickPoint point) { return {point.x, point.y}; }
const Point kFirstStageTab = AsPoint(StageTabPoint(editor::kOverlayOrigin, 0));
const Point kFirstFashionBox =
    AsPoint(StripBoxPoint(editor::kOverlayOrigin, frame::Strip::Fashion, 0));

TEST_F(TableTest, APressReleasedOverTheCanvasClicksNoButtonThePointerRestsOnLater) {
  Settings().confirmDelete = 0;
  Menu(editor::kCommandAddStage);
  ASSERT_EQ(table_->project->count, 2);
  for (editor::CommandId rest : {editor::kCommandAddStage, editor::kCommandDeleteStage}) {
    SCOPED_TRACE(rest);
    PressAndRelease(MenuButton(editor::kCommandBasePage), kCanvas);
    MoveMouse(MenuButton(rest).x, MenuButton(rest).y);
    for (int frame = 0; frame < 3; ++frame) {
      Frame();
    }
    EXPECT_EQ(table_->project->count, 2);
  }
}

// What a click on any of the widgets below would change.
struct Clickable {
  int32_t count, current, fashionCount, selFashion;
  uint8_t confirmDelete;
  bool operator==(const Clickable& o) const {
    return count == o.count && current == o.current && fashionCount == o.fashionCount &&
           selFashion == o.selFashion && confirmDelete == o.confirmDelete;
  }
};

// A press that begins where no widget is (the empty canvas, the edit panel's ground) clicks
// nothing wherever it is let go: not a button, a check box, a strip box or a stage tab.
TEST_F(TableTest, APressThatBeganOverNoWidgetClicksNothingWhereItIsLetGo) {
  Settings().confirmDelete = 0;
  Menu(editor::kCommandAddStage);
  Menu(editor::kCommandFashionPage);
  for (const char* name : {"a", "b"}) {
    AddWith(AsPoint(MiddleOf(editor::EditPanel::AreaOf(editor::kCommandAddFashion))), name);
  }
  auto now = [&] {
    const editor::Stage& stage = Current();
    return Clickable{table_->project->count, table_->project->current, stage.fashionCount,
                     stage.selFashion, Settings().confirmDelete};
  };
  const Clickable before = now();
  ASSERT_EQ(before.count, 2);
  ASSERT_EQ(before.fashionCount, 2);
  auto panel = [](editor::CommandId id) { return AsPoint(MiddleOf(editor::EditPanel::AreaOf(id))); };
  const struct {
    const char* widget;
    editor::CommandId page;
    Point at;
  } targets[] = {
      {"ｽﾃｰｼﾞ削除", editor::kCommandFashionPage, MenuButton(editor::kCommandDeleteStage)},
      {"ｽﾃｰｼﾞ追加", editor::kCommandFashionPage, MenuButton(editor::kCommandAddStage)},
      {"削除 of the page", editor::kCommandFashionPage, panel(editor::kFashionCommands.remove)},
      {"a check box", editor::kCommandConfigPage, panel(editor::kCommandConfirmDelete)},
      {"a strip box", editor::kCommandFashionPage, kFirstFashionBox},
      {"a stage tab", editor::kCommandFashionPage, AsPoint(StageTabPoint(editor::kOverlayOrigin, 0))},
  };
  const Point kPanelGround{1000, 760};
  for (Point press : {kCanvas, kPanelGround}) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(target.widget) + " from " + std::to_string(press.x));
      Menu(target.page);
      MoveAndPush(press.x, press.y, true);
      Frame();
      MoveMouse(target.at.x, target.at.y);  // held over the widget for a frame
      Frame();
      PushButton(false);
      Frame();
      EXPECT_TRUE(now() == before);
    }
  }
  Menu(editor::kCommandFashionPage);
  PressAndRelease(kFirstFashionBox, MenuButton(editor::kCommandAddStage));
  EXPECT_EQ(table_->project->count, 3) << "a press that began over a widget still clicks";
}

// The look follows the click: held over ｽﾃｰｼﾞ追加 after a press on the canvas, the button keeps
// its plain fill and its release adds nothing; pressed on the button, it looks pressed and adds.
TEST_F(TableTest, AButtonLooksPressedOnlyUnderAPressThatItsReleaseWouldClick) {
  const Point add = MenuButton(editor::kCommandAddStage);
  const frame::HitArea area = editor::MenuPanel::AreaOf(editor::kCommandAddStage);
  const Point gap{area.x1 + 2, (area.y1 + area.y2) / 2};  // between the frames, in the fill
  const struct {
    const char* name;
    Point press;
    kit::Colour fill;
    int32_t count;
  } cases[] = {
      {"from the canvas", kCanvas, kit::GetColour(236, 255, 236), 1},
      {"on the button", add, kit::GetColour(198, 223, 198), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveAndPush(c.press.x, c.press.y, true);
    Frame();
    for (int frame = 0; frame < 2; ++frame) {
      MoveMouse(add.x, add.y + frame);
      Frame();
      EXPECT_EQ(Pixel(gap.x, gap.y), c.fill);
    }
    PushButton(false);
    Frame();
    EXPECT_EQ(table_->project->count, c.count);
  }
}

// xdotool's click, a touchpad tap: the press and the release reach one pump.
TEST_F(TableTest, APressAndReleaseWithinOneFrameClicksOnce) {
  const Point add = MenuButton(editor::kCommandAddStage);
  MoveMouse(add.x, add.y);
  PushLeftButton(true, add.x, add.y);
  PushLeftButton(false, add.x, add.y);
  for (int frame = 0; frame < 4; ++frame) {
    Pump();
    Frame();
  }
  EXPECT_EQ(table_->project->count, 2);
}

TEST_F(TableTest, AKeyDownAndUpWithinOneFrameIsSeenOnce) {
  ASSERT_EQ(Settings().panelsVisible, 1);
  PressKey(SDL_SCANCODE_F1);
  for (int frame = 0; frame < 4; ++frame) {
    Pump();
    Frame();
  }
  EXPECT_EQ(Settings().panelsVisible, 0);
}

class TableRenameTest : public TableTest {
 protected:
  // One item on the first stage; two on the second, which is current with its last selected.
  void Fill() {
    table_->NewProject();
    Menu(editor::kCommandFashionPage);
    AddWith(kAddButton, "one");
    Menu(editor::kCommandAddStage);
    AddWith(kAddButton, "two");
    AddWith(kAddButton, "three");
    Frame();
  }

  // Every fashion item's name on every stage, in order.
  std::string AllNames() const {
    std::string names;
    const editor::Project& project = *table_->project;
    for (int slot = 0; slot < project.count; ++slot) {
      const editor::Stage& stage = *project.stages[slot];
      for (int i = 0; i < stage.fashionCount; ++i) {
        names += stage.fashionItems[i]->name + "|";
      }
    }
    return names;
  }

  void StartEditing() {
    ClickAt(kNameField);
    ASSERT_TRUE(Panel().NameField(package::kFashionKind).IsActive());
  }

  // Enter, and the frames that would run a rename.
  void Finish() {
    TapKey(SDL_SCANCODE_RETURN);
    Frame();
    Frame();
  }
};

// An edit renames only the item it began on: once the page, the stage or the selected item
// changes, it ends with no rename, and what is typed then goes nowhere.
TEST_F(TableRenameTest, AnEditEndsUnrenamedWhenItsItemStopsBeingTheSelectedOne) {
  const struct {
    const char* name;
    std::function<void()> interrupt;
  } cases[] = {
      {"the word page", [&] { Menu(editor::kCommandWordPage); }},
      {"the first stage's tab", [&] { ClickAt(kFirstStageTab); }},
      {"a new stage", [&] { Menu(editor::kCommandAddStage); }},
      {"a strip click", [&] { ClickAt(kFirstFashionBox); }},
      {"an added item", [&] { AddWith(kAddButton, "four"); }},
      {"a delete", [&] {
         Settings().confirmDelete = 0;
         ClickAt(kDeleteButton);
       }},
      {"a delete confirmed in its dialog", [&] {
         Settings().confirmDelete = 1;
         ClickAt(kDeleteButton);
         ClickAt(kDialogOk);
       }},
      {"a move", [&] { ClickAt(kPrevButton); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    StartEditing();
    Type("abc");
    c.interrupt();
    Frame();  // a page command's change is seen in the frame after it
    const std::string names = AllNames();
    EXPECT_FALSE(Panel().NameField(package::kFashionKind).IsActive());
    Type("def");
    Finish();
    Menu(editor::kCommandFashionPage);
    Finish();
    EXPECT_EQ(AllNames(), names);
    EXPECT_EQ(names.find("abc"), std::string::npos);
  }
}

// A click on a page button that leaves the selected item where it is keeps the edit.
TEST_F(TableRenameTest, AnEditOutlivesAToggleOfItsItem) {
  Fill();
  StartEditing();
  const std::string name = Current().fashionItems[1]->name;
  Type("abc");
  ClickAt(kToggleButton);
  Finish();
  EXPECT_EQ(Current().fashionItems[1]->name, name + "abc");
}

TEST_F(TableRenameTest, AFieldWhosePageComesBackShowsItsNameAndStartsItsOwnEdit) {
  Fill();
  const std::string name = Current().fashionItems[1]->name;
  StartEditing();
  Type("abc");
  Menu(editor::kCommandWordPage);
  Type("def");
  Finish();
  Menu(editor::kCommandFashionPage);
  Frame();
  EXPECT_FALSE(Panel().NameField(package::kFashionKind).IsActive());
  EXPECT_EQ(Panel().NameField(package::kFashionKind).text, name);
  StartEditing();
  Type("x");
  Finish();
  EXPECT_EQ(Current().fashionItems[1]->name, name + "x");
}

}  // namespace
