// The open package on screen: the overlay's geometry and colours, the toggles, the labels,
// F1, read back by pixels and by the model.
#include "frame/app_state.h"
#include "kit/kit.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

kit::Colour PanelFill() { return kit::GetColour(236, 236, 236); }
kit::Colour Grey() { return kit::GetColour(172, 172, 172); }
kit::Colour GreyHover() { return kit::GetColour(220, 220, 220); }

// Centres of the boxes and tabs, where their pixels are read.
int FashionBoxX(int i) { return 72 + 14 * i; }
int FaceBoxX(int i) { return 542 + 14 * i; }
int WordBoxX(int i) { return 674 + 14 * i; }
constexpr int kBoxY = 44;
int TabY(int i) { return 30 + 30 * i; }
constexpr int kTabX = 30;

// The rightmost column from `left` to `right` (short of the panel's frames) in the label row
// with a pixel unlike the panel's fill; left - 1 when there is none.
int LabelEnd(int left, int right) {
  int end = left - 1;
  for (int x = left; x < right; ++x) {
    for (int y = 14; y < 36; ++y) {
      if (kit::testing::ReadPixel(x, y) != PanelFill()) {
        end = x;
        break;
      }
    }
  }
  return end;
}

// Where a label of this text ends, give or take the glyphs' side bearings.
void ExpectLabel(int left, int right, const std::string& text) {
  int width = kit::GetStringWidth(frame::AppState::Instance().stripFont, text.c_str());
  EXPECT_NEAR(LabelEnd(left, right), left + width - 1, 2) << text;
}

void ExpectNoLabel(int left, int right) {
  EXPECT_EQ(LabelEnd(left, right), left - 1);
}

class Display : public ViewerTest {
 protected:
  // One stage: a background, a figure, faces "smile" (0) and the default "デフォルト" (1),
  // a worn hat, three words of which the second is hidden.
  void OpenDoll() {
    PackageBuilder package = Package();
    package.Background(0, kSky);
    package.Figure(0, {300, 100, 200, 400}, kSkin);
    package.Face(0, 0, "smile", {350, 150, 40, 40}, kSmile);
    package.DefaultFace(0, 1, "デフォルト");
    package.Fashion(0, 0, 0, "hat", {320, 90, 60, 30}, kHat);
    package.Word(0, 0, "hi", {600, 400, 20, 20}, kBubble);
    package.Word(0, 1, "hidden", {640, 400, 20, 20}, kBubble, 0);
    package.Word(0, 2, "a longer word", {680, 400, 20, 20}, kBubble);
    ASSERT_TRUE(package.Write());
    ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
    MoveTo(700, 500);
  }
  viewer::Stage& stage() { return *table().project->CurrentStage(); }
};

TEST_F(Display, TheOverlayHasItsPanelsFramesAndBoxes) {
  OpenDoll();
  Shot("display_overlay");
  struct Panel {
    int x1, y1, x2, y2;
  } panels[] = {{10, 10, 50, 290}, {60, 10, 520, 58}, {530, 10, 652, 58}, {662, 10, 784, 58}};
  for (const Panel& p : panels) {
    // Frames at the edge, one and three pixels in; fill at two and inside.
    for (int k : {0, 1, 3}) {
      EXPECT_EQ(Pixel(p.x1 + k, p.y1 + 20), Grey()) << p.x1 << " " << k;
      EXPECT_EQ(Pixel(p.x2 - 1 - k, p.y1 + 20), Grey()) << p.x1 << " " << k;
      EXPECT_EQ(Pixel(p.x1 + 30, p.y2 - 1 - k), Grey()) << p.x1 << " " << k;
    }
    EXPECT_EQ(Pixel(p.x1 + 2, p.y1 + 20), PanelFill()) << p.x1;
    EXPECT_EQ(Pixel(p.x1 + 4, p.y1 + 20), PanelFill()) << p.x1;
    EXPECT_EQ(Pixel(p.x2, p.y1 + 20), p.x2 < 300 ? Of(kSky) : Of(kSky)) << p.x1;
  }
  // The hat's box: red frames at its edge and one in, the mark in its centre.
  kit::Colour red = kit::GetColour(255, 0, 0);
  EXPECT_EQ(Pixel(66, 38), red);
  EXPECT_EQ(Pixel(67, 39), red);
  EXPECT_EQ(Pixel(68, 40), PanelFill());
  EXPECT_EQ(Pixel(70, 42), red);
  EXPECT_EQ(Pixel(73, 45), red);
  EXPECT_EQ(Pixel(74, 46), PanelFill());
  EXPECT_EQ(Pixel(77, 49), red);
  EXPECT_EQ(Pixel(80, 44), PanelFill());  // no second item
  // Faces: the default face (1) is marked; words: the second is not.
  EXPECT_EQ(Pixel(FaceBoxX(0), kBoxY), PanelFill());
  EXPECT_EQ(Pixel(FaceBoxX(1), kBoxY), Grey());
  EXPECT_EQ(Pixel(WordBoxX(0), kBoxY), Grey());
  EXPECT_EQ(Pixel(WordBoxX(1), kBoxY), PanelFill());
  EXPECT_EQ(Pixel(WordBoxX(1) - 6, kBoxY), Grey());  // its frame is there
  EXPECT_EQ(Pixel(WordBoxX(2), kBoxY), Grey());
  EXPECT_EQ(Pixel(WordBoxX(3) - 6, kBoxY), PanelFill());
  // The one tab is the current one.
  EXPECT_EQ(Pixel(17, 17), Grey());
  EXPECT_EQ(Pixel(17, 47), PanelFill());
}

TEST_F(Display, EachCategoryColoursItsBoxAndLabel) {
  struct Case {
    int category;
    Rgb ink, hover;
  } cases[] = {
      {0, {255, 0, 0}, {255, 220, 220}},   {1, {172, 172, 0}, {255, 255, 220}},
      {2, {0, 172, 0}, {220, 255, 220}},   {3, {0, 172, 172}, {220, 255, 255}},
      {4, {0, 0, 255}, {220, 220, 255}},   {5, {172, 0, 172}, {255, 220, 255}},
      {6, {0, 0, 0}, {255, 255, 255}},     {-1, {0, 0, 0}, {255, 255, 255}},
  };
  PackageBuilder package = Package();
  int i = 0;
  for (const Case& c : cases) {
    package.Fashion(0, i++, c.category, "item", {0, 0, 4, 4}, kHat);
  }
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  i = 0;
  for (const Case& c : cases) {
    MoveTo(FashionBoxX(i) + 3, kBoxY + 3);  // off the mark, on the hover fill
    EXPECT_EQ(Pixel(FashionBoxX(i) - 6, 38), Of(c.ink)) << c.category;
    EXPECT_EQ(Pixel(FashionBoxX(i), kBoxY), Of(c.ink)) << c.category;
    EXPECT_EQ(Pixel(FashionBoxX(i) + 3, kBoxY + 3), Of(c.hover)) << c.category;
    bool labelInk = false;
    for (int x = 68; x < 120 && !labelInk; ++x) {
      for (int y = 18; y < 32 && !labelInk; ++y) {
        labelInk = Pixel(x, y) == Of(c.ink);
      }
    }
    EXPECT_TRUE(labelInk) << c.category;
    ++i;
  }
}

TEST_F(Display, AClickOnAWornItemTakesItOffInTheSameFrameAndASecondPutsItBack) {
  OpenDoll();
  ASSERT_EQ(Pixel(330, 95), Of(kHat));
  Click(StripBox(frame::Strip::Fashion, 0));
  EXPECT_EQ(stage().fashionItems[0]->visible, 0);
  EXPECT_EQ(Pixel(330, 95), Of(kSky));
  EXPECT_EQ(Pixel(330, 105), Of(kSkin));
  EXPECT_EQ(Pixel(FashionBoxX(0), kBoxY), kit::GetColour(255, 220, 220));  // hovered, no mark
  Click(StripBox(frame::Strip::Fashion, 0));
  EXPECT_EQ(stage().fashionItems[0]->visible, 1);
  EXPECT_EQ(Pixel(330, 95), Of(kHat));
  EXPECT_EQ(Pixel(FashionBoxX(0), kBoxY), kit::GetColour(255, 0, 0));
}

TEST_F(Display, FaceBoxesSelectTheFaceAndTheDefaultFaceShowsNone) {
  OpenDoll();
  EXPECT_EQ(stage().selFace, 1);
  EXPECT_EQ(Pixel(360, 160), Of(kSkin));
  Click(StripBox(frame::Strip::Face, 0));
  EXPECT_EQ(stage().selFace, 0);
  EXPECT_EQ(Pixel(360, 160), Of(kSmile));
  Click(StripBox(frame::Strip::Face, 1));
  EXPECT_EQ(stage().selFace, 1);
  EXPECT_EQ(Pixel(360, 160), Of(kSkin));
  MoveTo(700, 500);
  ExpectLabel(538, 647, "デフォルト");
}

TEST_F(Display, WordBoxesShowAndHideTheirOwnWord) {
  OpenDoll();
  EXPECT_EQ(Pixel(645, 405), Of(kSky));
  Click(StripBox(frame::Strip::Word, 1));
  EXPECT_EQ(stage().words[1]->visible, 1);
  EXPECT_EQ(Pixel(645, 405), Of(kBubble));
  Click(StripBox(frame::Strip::Word, 0));
  EXPECT_EQ(stage().words[0]->visible, 0);
  EXPECT_EQ(Pixel(605, 405), Of(kSky));
  EXPECT_EQ(stage().words[1]->visible, 1);
}

TEST_F(Display, LabelsNameTheHoveredItemAndTheFaceStripAlsoTheSelection) {
  OpenDoll();
  // Nothing hovered: only the selected face is named.
  ExpectNoLabel(68, 515);
  ExpectLabel(538, 647, "デフォルト");
  ExpectNoLabel(670, 779);

  MoveTo(StripBox(frame::Strip::Word, 2));
  ExpectLabel(670, 779, "a longer word");
  ExpectLabel(538, 647, "デフォルト");
  ExpectNoLabel(68, 515);

  MoveTo(StripBox(frame::Strip::Fashion, 0));
  ExpectLabel(68, 515, "hat");
  ExpectNoLabel(670, 779);

  MoveTo(StripBox(frame::Strip::Face, 0));
  ExpectLabel(538, 647, "smile");  // hovered wins over selected
  EXPECT_EQ(stage().selFace, 1);
}

TEST_F(Display, ANameWithPercentSignsIsShownAsItIs) {
  const std::string name = "100%s%d%%";
  PackageBuilder package = Package();
  package.Word(0, 0, name, {0, 0, 4, 4}, kBubble);
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  MoveTo(StripBox(frame::Strip::Word, 0));
  ExpectLabel(670, 779, name);
}

TEST_F(Display, ATabShowsItsStageInTheSameFrameAndNineTabsFitThePanel) {
  PackageBuilder package = Package();
  for (int i = 0; i < 9; ++i) {
    package.Figure(i, {100 + 20 * i, 300, 20, 20}, kSkin);
    package.Fashion(i, i, 0, "item", {0, 400, 4, 4}, kHat);
  }
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  MoveTo(StageTab(4));
  Shot("display_nine_tabs");
  EXPECT_EQ(Pixel(17, TabY(4) - 13), GreyHover());
  MoveTo(700, 500);
  // The last tab spans y 256 to 284 and is current; the panel's inner frame lies below it.
  EXPECT_EQ(Pixel(kTabX, 256), Grey());
  EXPECT_EQ(Pixel(kTabX, 283), Grey());
  EXPECT_EQ(Pixel(kTabX, 285), PanelFill());
  EXPECT_EQ(Pixel(kTabX, 286), Grey());
  EXPECT_EQ(Pixel(kTabX, 255), PanelFill());
  EXPECT_EQ(Pixel(kTabX, 253), Grey());  // the bottom of tab 7's frame
  EXPECT_EQ(Pixel(kTabX, 250), PanelFill());

  Click(StageTab(2));
  EXPECT_EQ(table().project->current, 2);
  EXPECT_EQ(Pixel(145, 305), Of(kSkin));
  EXPECT_NE(Pixel(265, 305), Of(kSkin));
  // Its own strip: its one item, entry 2 of its record, fills box 0.
  EXPECT_EQ(Pixel(FashionBoxX(0), kBoxY), kit::GetColour(255, 0, 0));
  EXPECT_EQ(Pixel(FashionBoxX(2) - 6, 38), PanelFill());
  EXPECT_EQ(Pixel(17, TabY(2) - 13), Grey());  // now filled
  EXPECT_EQ(Pixel(17, TabY(8) - 13), PanelFill());
  Click(StageTab(2));  // the current tab: nothing changes
  EXPECT_EQ(table().project->current, 2);
}

TEST_F(Display, WithTheOverlayOffNothingIsDrawnAndNothingReacts) {
  OpenDoll();
  TapF1();
  EXPECT_EQ(viewer::Settings().panelsVisible, 0);
  EXPECT_EQ(Pixel(30, 30), Of(kSky));
  EXPECT_EQ(Pixel(FashionBoxX(0), kBoxY), Of(kSky));
  Click(StripBox(frame::Strip::Fashion, 0));
  Click(StripBox(frame::Strip::Face, 0));
  Click(StripBox(frame::Strip::Word, 0));
  EXPECT_EQ(stage().fashionItems[0]->visible, 1);
  EXPECT_EQ(stage().selFace, 1);
  EXPECT_EQ(stage().words[0]->visible, 1);
  TapF1();
  EXPECT_EQ(Pixel(FashionBoxX(0), kBoxY), kit::GetColour(255, 0, 0));
}

}  // namespace
}  // namespace viewer_test
