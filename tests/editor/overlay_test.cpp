// The creator's stage list and item strips: the shared overlay right of the command column,
// shown and answering only while the settings say so, selecting by a click.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editor/item_strips.h"
#include "editor/stage.h"
#include "editor/stage_list.h"
#include "editor/overlay.h"
#include "frame/overlay_panels.h"
#include "tests/click_point.h"

namespace {

const kit::Colour kPanel = kit::GetColour(236, 236, 236);
const kit::Colour kGrey = kit::GetColour(172, 172, 172);
const kit::Colour kBlue = kit::GetColour(0, 0, 255);
const kit::Colour kBlueHover = kit::GetColour(220, 220, 255);

class CreatorOverlayTest : public EditorScreenTest {
 protected:
  void SetUp() override {
    EditorScreenTest::SetUp();
    font_ = frame::CreateMeiryoFont(18);
  }

  // Every panel of the overlay, with three shown parts named "name" in each strip (fashion
  // items of category 4), the last one of each selected.
  void DrawOverlay() {
    editor::Stage stage;
    const std::string picture = Picture("part.png", 4, 4, kBlue);
    for (int i = 0; i < 3; ++i) {
      stage.AddFashionItem(picture, package::kCategoryAccessory);
      stage.AddFace(picture);
      stage.AddWord(picture);
      package::ForEachItemKind([&](auto kind) { package::ListOf<kind>(stage).Selected()->SetName("name"); });
    }
    Clear();
    editor::StageList::Draw(font_, 3, 0);
    package::ForEachItemKind([&](auto kind) { editor::kItemStrips[kind].Draw(package::ListOf<kind>(stage)); });
  }

  int font_ = frame::kNoFont;
};

TEST_F(CreatorOverlayTest, LiesRightOfTheCommandColumn) {
  static_assert(editor::kStageListPanel.x1 == 234 && editor::kStageListPanel.x2 == 274);
  DrawOverlay();
  Shot("creator_overlay");
  EXPECT_EQ(Pixel(234, 100), kGrey);
  EXPECT_EQ(Pixel(240, 16), kGrey);  // tab 1, current
  EXPECT_EQ(Pixel(284, 30), kGrey);
  EXPECT_EQ(Pixel(290, 44), kBlue);   // fashion box 0, category 4
  EXPECT_EQ(Pixel(291, 44), kBlue);   // shown: a double frame
  EXPECT_EQ(Pixel(754, 30), kGrey);
  EXPECT_EQ(Pixel(760, 44), kGrey);   // face box 0
  EXPECT_EQ(Pixel(886, 30), kGrey);
  EXPECT_EQ(Pixel(892 + 28, 44), kGrey);  // word box 2
  EXPECT_TRUE(AnyPixel(292, 18, 330, 32, kBlue));  // the fashion name in its category's blue
}

TEST_F(CreatorOverlayTest, HiddenOverlayDrawsNothingAndTakesNoClick) {
  Settings().panelsVisible = 0;
  const ClickPoint box = StripBoxPoint(editor::kOverlayOrigin, frame::Strip::Fashion, 0);
  const ClickPoint tab = StageTabPoint(editor::kOverlayOrigin, 1);
  MoveMouse(box.x, box.y);
  DrawOverlay();
  EXPECT_FALSE(AnyPixel(224, 0, 1024, 60, kGrey));
  EXPECT_FALSE(AnyPixel(224, 0, 1024, 60, kPanel));
  EXPECT_FALSE(AnyPixel(224, 0, 1024, 60, kBlueHover));
  int current = 0;
  for (bool down : {true, false}) {
    MoveAndPush(tab.x, tab.y, down);
    editor::StageList::HandleClick(3, current);
    MoveAndPush(box.x, box.y, down);
    for (const editor::ItemStrip& strip : editor::kItemStrips) {
      EXPECT_FALSE(strip.IsBoxClicked(0));
    }
  }
  EXPECT_EQ(current, 0);
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
}

TEST_F(CreatorOverlayTest, PressOnTheThirdTabAndReleaseOnTheSecondMakesTheSecondCurrent) {
  int current = 0;
  MoveAndPush(250, 80, true);
  editor::StageList::HandleClick(3, current);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 1);
  MoveAndPush(250, 50, false);
  editor::StageList::HandleClick(3, current);
  EXPECT_EQ(current, 1);
  // Releasing over the current tab changes nothing but uses up the press.
  MoveAndPush(250, 50, true);
  editor::StageList::HandleClick(3, current);
  MoveAndPush(250, 50, false);
  editor::StageList::HandleClick(3, current);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
}

TEST_F(CreatorOverlayTest, EachStripReportsTheBoxReleasedOn) {
  struct Case {
    const char* strip;
    int left;
    const editor::ItemStrip& items;
  } cases[] = {{"fashion", 290, editor::FashionStrip},
               {"face", 760, editor::FaceStrip},
               {"word", 892, editor::WordStrip}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.strip);
    MoveAndPush(test.left + 3, 44, true);
    EXPECT_FALSE(test.items.IsBoxClicked(0));
    MoveAndPush(test.left + 28 + 3, 44, false);
    EXPECT_FALSE(test.items.IsBoxClicked(0));
    EXPECT_FALSE(test.items.IsBoxClicked(1));
    EXPECT_TRUE(test.items.IsBoxClicked(2));
  }
}

TEST_F(CreatorOverlayTest, TheHoveredPartIsNamedOverTheSelectedOne) {
  editor::Stage stage;
  const std::string picture = Picture("part.png", 4, 4, kBlue);
  stage.AddFashionItem(picture, package::kCategoryAccessory);
  stage.AddFashionItem(picture, package::kCategoryHead);
  const auto items = package::ListOf<package::kFashionKind>(stage);
  items.ForEach([](int32_t, editor::FashionItem& item) {
    item.visible = 0;
    item.SetName("name");
  });
  items.Select(0);
  MoveMouse(304 + 5, 45);  // fashion box 1
  Clear();
  editor::FashionStrip.Draw(items);
  EXPECT_EQ(Pixel(305, 39), kit::GetColour(255, 220, 220));  // hidden: a single frame over the hover fill
  EXPECT_EQ(Pixel(294, 42), kBlue);                          // selected: the centre
  EXPECT_FALSE(AnyPixel(292, 18, 330, 32, kBlue));           // the name in the hovered head's red
  EXPECT_TRUE(AnyPixel(292, 18, 330, 32, kit::GetColour(255, 0, 0)));
}

}  // namespace
