// What the canvas shows of a stage: the parts in their order, transparency, the selection frame
// by page and frame colour, and the music line.
#include "editor/stage_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/project.h"
#include "editor/stage.h"
#include "editor_fixture.h"
#include "frame/app_state.h"
#include "kit/kit.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"

namespace {

using editor::Stage;

const kit::Colour kBack = kit::GetColour(0, 90, 0);
// The colour treated as transparent in loaded parts, as the keyed item case shows; a background in
// this colour stays opaque.
const kit::Colour kKey = kit::GetColour(0, 0, 1);
const kit::Colour kFigure = kit::GetColour(0, 0, 150);
const kit::Colour kFace = kit::GetColour(250, 200, 0);
const kit::Colour kItem = kit::GetColour(150, 0, 150);
const kit::Colour kWord = kit::GetColour(0, 150, 150);
const kit::Colour kRed = kit::GetColour(255, 0, 0);
const kit::Colour kWhite = kit::GetColour(255, 255, 255);
const kit::Colour kBlack = kit::GetColour(0, 0, 0);

class StageDrawingTest : public EditorScreenTest {
 protected:
  // Background over the canvas; figure 200x100 at (400,200); a face, a fashion item and a word
  // of 60x40, each 20 pixels further right and 10 lower than the one before.
  void Build(Stage& stage) {
    stage.SetBackground(Picture("back.png", 800, 600, kBack));
    stage.SetFigure(Picture("figure.png", 200, 100, kFigure), false);
    Place(*stage.figure, 400, 200);
    stage.AddFace(Picture("face.png", 60, 40, kFace));
    Place(*stage.faces[0], 450, 220);
    stage.AddFashionItem(Picture("item.png", 60, 40, kItem), package::kCategoryTops);
    Place(*stage.fashionItems[0], 470, 230);
    stage.AddWord(Picture("word.png", 60, 40, kWord));
    Place(*stage.words[0], 490, 240);
  }
  // Sets only the place; the size stays as loaded.
  static void Place(editor::CanvasPicture& part, int x, int y) {
    part.x = x;
    part.y = y;
  }
  // Clearing first means each check sees only the pixels of this one drawing.
  static void DrawAfresh(Stage& stage, editor::EditMode mode) {
    Clear();
    stage.Draw(mode);
  }
};

TEST_F(StageDrawingTest, PartsLieInTheirOrderOverTheOpaqueBackground) {
  Stage stage;
  Build(stage);
  stage.AddDefaultFace();  // never drawn
  // A 30x30 picture entirely in the key colour, laid over the figure, so its pixels must show the
  // figure beneath.
  stage.AddFashionItem(Picture("keyed.png", 30, 30, kKey), package::kCategoryItem);
  Place(*stage.fashionItems[1], 405, 205);
  DrawAfresh(stage, editor::kModeNone);
  struct Case {
    int x, y;
    kit::Colour colour;
    const char* what;
  };
  // The canvas spans x 224 to 1023 and y 0 to 599; the 60x40 word at (490,240) ends at (549,279),
  // and the pixel after it falls on the figure, which spans x 400 to 599.
  const Case cases[] = {
      {224, 0, kBack, "the background at the canvas origin"},
      {1023, 599, kBack, "the background's last pixel"},
      {223, 0, kBlack, "nothing left of the canvas"},
      {410, 215, kFigure, "a fully keyed item shows the figure under it"},
      {455, 225, kFace, "the face over the figure"},
      {475, 235, kItem, "the fashion item over the face"},
      {495, 245, kWord, "the word over the fashion item"},
      {549, 279, kWord, "the word's last pixel"},
      {550, 279, kFigure, "the figure beside it"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.what;
  }

  // An all-key background must still show the key colour, unlike the keyed item above.
  stage.SetBackground(Picture("keyed_back.png", 800, 600, kKey));
  DrawAfresh(stage, editor::kModeNone);
  EXPECT_EQ(Pixel(300, 100), kKey) << "the background is copied without transparency";
}

TEST_F(StageDrawingTest, ThePageFramesItsSelectedObjectInTheFrameColour) {
  struct Case {
    editor::EditMode mode;
    int x1, y1, x2, y2;  // the framed rectangle
  };
  const Case pages[] = {
      {editor::kModeBase, 400, 200, 600, 300},
      {editor::kModeFace, 450, 220, 510, 260},
      {editor::kModeFashion, 470, 230, 530, 270},
      {editor::kModeWord, 490, 240, 550, 280},
  };
  struct Colour {
    int32_t frameColour;
    kit::Colour colour;
  };
  // Each frameColour setting is paired with the colour SelectionFrameColour must return for it;
  // two of the settings give black.
  const Colour colours[] = {{0, kRed}, {4, kWhite}, {3, kBlack}, {7, kBlack}};
  Stage stage;
  Build(stage);
  for (const Colour& colour : colours) {
    Settings().frameColour = colour.frameColour;
    EXPECT_EQ(editor::SelectionFrameColour(), colour.colour);
    for (const Case& page : pages) {
      DrawAfresh(stage, page.mode);
      const std::string what = "page " + std::to_string(page.mode) + ", frame colour " + std::to_string(colour.frameColour);
      // The frame's top-left pixel is the selected part's own top-left corner.
      EXPECT_EQ(Pixel(page.x1, page.y1), colour.colour) << what;
      // Corners that no later picture covers.
      EXPECT_EQ(Pixel(page.x2 - 1, page.y1), colour.colour) << what;
      EXPECT_EQ(Pixel(page.x1, page.y2 - 1), colour.colour) << what;
      EXPECT_NE(Pixel(page.x1 + 1, page.y1 + 1), colour.colour) << what << ": a frame, not a fill";
      // (x2,y2) is one past the bottom-right pixel, so the frame lies on the picture's own edge
      // and not outside it.
      EXPECT_NE(Pixel(page.x2, page.y2), colour.colour) << what << ": the frame ends with the picture";
    }
    // Drawing also leaves the chosen colour in each part's selectionColour.
    EXPECT_EQ(stage.figure->selectionColour, colour.colour);
    EXPECT_EQ(stage.words[0]->selectionColour, colour.colour);
  }
}

TEST_F(StageDrawingTest, NoFrameBeforeAPageIsChosenNorOnTheConfigAndAboutPages) {
  Stage stage;
  Build(stage);
  Settings().frameColour = 4;
  // Setting 4 draws white frames, so no white anywhere around the figure means no frame was drawn
  // on these pages.
  for (editor::EditMode mode : {editor::kModeNone, editor::kModeConfig, editor::kModeAbout}) {
    DrawAfresh(stage, mode);
    EXPECT_FALSE(AnyPixel(390, 190, 610, 310, kWhite)) << "page " << mode;
  }
}

TEST_F(StageDrawingTest, AHiddenSelectedItemAndTheDefaultFaceShowNeitherPictureNorFrame) {
  Stage stage;
  Build(stage);
  Settings().frameColour = 4;
  stage.fashionItems[0]->visible = 0;
  // The hidden item is the selected one on the fashion page, yet neither its picture nor a frame
  // may appear around its place.
  DrawAfresh(stage, editor::kModeFashion);
  EXPECT_FALSE(AnyPixel(460, 220, 540, 280, kItem));
  EXPECT_FALSE(AnyPixel(460, 220, 540, 280, kWhite));

  stage.AddDefaultFace();  // selected
  Place(*stage.faces[1], 430, 210);
  stage.faces[1]->width = 60;  // a size would only show through a wrongly drawn frame
  stage.faces[1]->height = 40;
  DrawAfresh(stage, editor::kModeFace);
  // The default face is selected on the face page, yet no white appears around the place and size
  // given to it.
  EXPECT_FALSE(AnyPixel(420, 200, 500, 260, kWhite));
}

TEST_F(StageDrawingTest, TheMusicLineShowsTheTitleAsItIsOnEveryPage) {
  // The pixels of the line's area, to compare two drawings.
  const auto line = [] {
    std::string pixels;
    for (int y = 570; y < 600; ++y) {
      for (int x = 230; x < 500; ++x) {
        pixels += std::to_string(Pixel(x, y)) + ",";
      }
    }
    return pixels;
  };
  const int font = frame::AppState::Instance().dialogFont;
  ASSERT_NE(font, -1);
  Clear();
  // A title full of percent signs must come out exactly as DrawString draws this fixed text at the
  // same place and in the same font.
  kit::DrawString(font, 234, 576, "BGM:100%d%s%n.wav", kRed);
  const std::string expected = line();
  // Checks that the expected drawing put red on the screen, so that two empty areas cannot pass
  // the comparison.
  ASSERT_TRUE(AnyPixel(234, 576, 300, 600, kRed));

  Stage stage;
  stage.SetBgm(Sound("100%d%s%n.wav"));
  // The same line must appear on every page.
  for (editor::EditMode mode : {editor::kModeNone, editor::kModeBase, editor::kModeAbout}) {
    DrawAfresh(stage, mode);
    EXPECT_EQ(line(), expected) << "page " << mode;
  }
}

// A whole stage as the author composes it, for a look (SORVANE_SHOTS) and its main pixels.
TEST_F(StageDrawingTest, AComposedStage) {
  editor::Project project;
  Stage& stage = project.CurrentStage();
  stage.SetBackground(samples::Path("back.png"));
  stage.SetFigure(samples::Path("figure.png"), true);  // 320x560 at (464,20), with the default face
  stage.AddFace(Picture("mouth.png", 30, 8, kit::GetColour(200, 40, 60)));
  Place(*stage.faces[1], 609, 140);
  stage.AddFace(Picture("blush.png", 90, 10, kit::GetColour(255, 150, 160)));
  Place(*stage.faces[2], 579, 125);
  stage.AddFashionItem(Picture("hat.png", 130, 36, kit::GetColour(120, 70, 30)), package::kCategoryHead);
  Place(*stage.fashionItems[0], 559, 30);
  stage.AddFashionItem(samples::Path("tops.png"), package::kCategoryTops);  // 160x200
  Place(*stage.fashionItems[1], 544, 170);
  stage.AddFashionItem(Picture("bangle.png", 24, 12, kit::GetColour(230, 190, 40)), package::kCategoryAccessory);
  Place(*stage.fashionItems[2], 560, 330);
  stage.AddWord(samples::Path("word_hello.png"));  // 240x60
  Place(*stage.words[0], 250, 40);
  stage.SetBgm(Sound("bgm.wav"));
  // tops.png is selected, so the fashion page frames it.
  stage.selFashion = 1;

  Clear();
  project.Draw(editor::kModeFashion);
  Shot("composed_stage");
  // A point that the word, the figure and the parts do not reach shows the sample background's sky
  // colour.
  EXPECT_EQ(Pixel(300, 300), kit::GetColour(samples::kSkyRed, samples::kSkyGreen, samples::kSkyBlue));
  EXPECT_EQ(Pixel(544, 170), kRed) << "the selected tops framed";
  // The frame's bottom-right pixel: 544 + 160 - 1 across and 170 + 200 - 1 down.
  EXPECT_EQ(Pixel(703, 369), kRed);
  EXPECT_EQ(Pixel(620, 143), kit::GetColour(200, 40, 60)) << "the mouth over the figure";
  EXPECT_EQ(Pixel(570, 335), kit::GetColour(230, 190, 40)) << "the bangle over the tops";
  EXPECT_EQ(Pixel(600, 62), kit::GetColour(120, 70, 30)) << "the hat over the head";
  EXPECT_TRUE(AnyPixel(234, 576, 300, 600, kRed)) << "the music line";
}

}  // namespace
