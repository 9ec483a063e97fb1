// The viewer's stage model: which face is selected after loading, failed parts leaving no
// gap, the capacities, and how a stage draws its parts.
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

constexpr Rgb kScarf{20, 120, 20};

using StageModel = ViewerTest;

TEST_F(StageModel, TheLastDefaultFaceIsSelectedAndFacesFromFilesAreNot) {
  enum Entry { kDefault, kPicture };
  struct Case {
    std::vector<Entry> entries;
    int selFace;
  } cases[] = {
      {{kDefault, kPicture, kPicture}, 0},
      {{kDefault, kDefault}, 1},
      {{kPicture, kPicture}, package::kNoSelection},
      {{kPicture, kDefault, kPicture}, 1},
  };
  int number = 0;
  for (const Case& c : cases) {
    PackageBuilder package(Path("doll" + std::to_string(++number)));
    package.Figure(0, {100, 100, 200, 200}, kSkin);
    for (size_t m = 0; m < c.entries.size(); ++m) {
      if (c.entries[m] == kDefault) {
        package.DefaultFace(0, static_cast<int>(m), "デフォルト");
      } else {
        package.Face(0, static_cast<int>(m), "face", {150, 150, 20, 20}, kSmile);
      }
    }
    ASSERT_TRUE(package.Write());
    ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
    EXPECT_TRUE(Boxes().empty());
    const viewer::Stage& stage = *table().project->stages[0];
    EXPECT_EQ(stage.faceCount, static_cast<int>(c.entries.size()));
    EXPECT_EQ(stage.selFace, c.selFace);
    // Neither a default face nor no face draws an expression over the figure.
    Frame();
    EXPECT_EQ(Pixel(160, 160), Of(kSkin)) << c.selFace;
    table().project.reset();
  }
}

TEST_F(StageModel, AFailedPartLeavesNoGapAndTheOthersStay) {
  PackageBuilder package = Package();
  package.Figure(0, {0, 0, 800, 600}, kSkin);
  for (int j = 0; j < 5; ++j) {
    package.Fashion(0, j, j, "item" + std::to_string(j), {10 * j, 0, 10, 10}, kHat, 1, j != 3);
  }
  package.Word(0, 0, "ok", {0, 100, 10, 10}, kBubble);
  package.Junk(0, "word01");
  package.data().stages[0].words[1].used = 1;
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{ReadErrorText(Path("doll/stage00/fashion03")),
                                               ReadErrorText(Path("doll/stage00/word01"))}));
  const viewer::Stage& stage = *table().project->stages[0];
  ASSERT_EQ(stage.fashionCount, 4);
  EXPECT_EQ(stage.fashionItems[3]->GetName(), "item4");
  EXPECT_EQ(stage.fashionItems[3]->category, 4);
  EXPECT_EQ(stage.fashionItems[4], nullptr);
  EXPECT_EQ(stage.wordCount, 1);
  Frame();
  for (int x : {5, 15, 25, 45}) {
    EXPECT_EQ(Pixel(x, 5), Of(kHat)) << x;
  }
  EXPECT_EQ(Pixel(35, 5), Of(kSkin));
  EXPECT_EQ(Pixel(5, 105), Of(kBubble));
}

TEST_F(StageModel, CapacitiesAreNeverPassed) {
  viewer::Project project;
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(project.AddStage());
    EXPECT_EQ(project.current, i);
  }
  EXPECT_FALSE(project.AddStage());
  EXPECT_EQ(project.count, 9);
  EXPECT_EQ(project.current, 8);

  viewer::Stage& stage = *project.stages[0];
  for (int m = 0; m < 8; ++m) {
    EXPECT_TRUE(stage.AddDefaultFace("d"));
  }
  EXPECT_FALSE(stage.AddDefaultFace("d"));
  EXPECT_EQ(stage.faceCount, 8);
  EXPECT_EQ(stage.selFace, 7);
  // A full list builds nothing: the missing file is never tried, so no box reports it.
  EXPECT_FALSE(stage.AddFace(Path("missing.png"), "f", 1, 2));
  EXPECT_EQ(stage.faceCount, 8);
  EXPECT_TRUE(Boxes().empty());
}

// Background opaque at (0,0); then figure, selected face, worn items in slot order and shown
// words, each over the ones before. The colour key (0,0,1) is see-through; pure black is not.
TEST_F(StageModel, AStageDrawsItsPartsInLayers) {
  PackageBuilder package = Package();
  package.Background(0, kSky);
  package.Figure(0, {100, 100, 300, 300}, kSkin);
  package.Face(0, 0, "smile", {150, 150, 100, 100}, kSmile);
  package.Fashion(0, 0, 0, "hat", {200, 200, 100, 100}, kHat);
  package.Fashion(0, 1, 0, "scarf", {250, 250, 100, 100}, kScarf);
  package.Fashion(0, 2, 0, "hidden", {120, 120, 10, 10}, kScarf, 0);
  package.Word(0, 0, "hi", {280, 280, 100, 100}, kBubble);
  package.Word(0, 1, "hidden", {110, 110, 5, 5}, kBubble, 0);
  package.Fashion(0, 3, 0, "keyed", {500, 500, 10, 10}, {0, 0, 1});
  package.Fashion(0, 4, 0, "black", {520, 500, 10, 10}, {0, 0, 0});
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  table().project->stages[0]->selFace = 0;
  viewer::Settings().panelsVisible = 0;
  Frame();
  Shot("stage_layers");

  EXPECT_EQ(Pixel(50, 50), Of(kSky));
  EXPECT_EQ(Pixel(110, 140), Of(kSkin));
  EXPECT_EQ(Pixel(160, 160), Of(kSmile));
  EXPECT_EQ(Pixel(210, 210), Of(kHat));
  EXPECT_EQ(Pixel(260, 260), Of(kScarf));
  EXPECT_EQ(Pixel(290, 290), Of(kBubble));
  EXPECT_EQ(Pixel(122, 122), Of(kSkin));   // an item taken off
  EXPECT_EQ(Pixel(111, 111), Of(kSkin));   // a hidden word
  EXPECT_EQ(Pixel(505, 505), Of(kSky));    // the colour key shows what lies below
  EXPECT_EQ(Pixel(525, 505), kit::GetColour(0, 0, 0));
}

}  // namespace
}  // namespace viewer_test
