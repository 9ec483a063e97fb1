// The road from the creator's export to the viewer: a package that package::ExportPackage
// writes from a project opens in the viewer with every part in its place.
#include "package/package_export.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"
#include "system/files.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

// The creator's canvas starts at this x; the viewer reads each position less this amount, so
// kCanvasLeft + 300 comes back as 300 and kCanvasLeft - 100 as -100.
constexpr int kCanvasLeft = 224;

using ExportedPackage = ViewerTest;

TEST_F(ExportedPackage, OpensWithEveryPartWhereTheCreatorPutIt) {
  std::string sources = Path("sources");
  ASSERT_TRUE(sys::CreateFolder(sources));
  // Each picture is a solid 40x40 PNG of one colour in the sources folder, and its path is
  // returned.
  auto picture = [&](const std::string& name, Rgb colour) {
    std::string path = sources + "/" + name + ".png";
    EXPECT_TRUE(samples::WriteSolidPicture(path, 40, 40, colour.red, colour.green, colour.blue));
    return path;
  };

  package::ProjectSnapshot project;
  project.stages.resize(2);
  package::StageSnapshot& first = project.stages[0];
  first.figurePath = picture("figure", kSkin);
  first.figureX = kCanvasLeft + 300;
  first.figureY = 100;
  first.backgroundPath = picture("back", kSky);
  first.bgmPath = samples::Path("bgm_a.ogg");
  // The hat sits at kCanvasLeft + 10, 20 and is checked below as category 3, x 10 and visible 0.
  first.fashionItems.push_back({picture("hat", kHat), 3, 0, "ﾚｯｸﾞ", kCanvasLeft + 10, 20, 0});
  // The default face has no picture path; the viewer loads it as face 0 and selects it.
  first.faces.push_back({"", package::kNoCategory, 1, "デフォルト", 0, 0, 1});
  first.faces.push_back({picture("smile", kSmile), package::kNoCategory, 0, "笑顔", kCanvasLeft + 50, 60, 1});
  // The word lies left of the canvas, and its negative x must survive the export.
  first.words.push_back({picture("word", kBubble), package::kNoCategory, 0, "50%off", kCanvasLeft - 100, 10, 1});
  project.stages[1].figurePath = picture("figure2", kHat);

  std::string error;
  auto data = std::make_unique<package::StageDataFile>();
  ASSERT_TRUE(package::ExportPackage(Path("doll.svp"), project, kCanvasLeft, *data, error)) << error;

  ASSERT_TRUE(table().LoadPackage(Path("doll.svp")));
  // No message box appeared while loading.
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(table().project->count, 2);
  EXPECT_EQ(table().project->current, 1);
  const viewer::Stage& stage = *table().project->stages[0];
  ASSERT_NE(stage.figure, nullptr);
  EXPECT_EQ(stage.figure->x, 300);
  EXPECT_EQ(stage.figure->y, 100);
  EXPECT_NE(stage.background, nullptr);
  EXPECT_NE(stage.bgm, nullptr);
  ASSERT_EQ(stage.fashionCount, 1);
  EXPECT_EQ(stage.fashionItems[0]->category, 3);
  EXPECT_EQ(stage.fashionItems[0]->GetName(), "ﾚｯｸﾞ");
  EXPECT_EQ(stage.fashionItems[0]->x, 10);
  EXPECT_EQ(stage.fashionItems[0]->visible, 0);
  ASSERT_EQ(stage.faceCount, 2);
  EXPECT_EQ(stage.selFace, 0);
  EXPECT_EQ(stage.faces[0]->isDefault, 1);
  EXPECT_EQ(stage.faces[1]->GetName(), "笑顔");
  EXPECT_EQ(stage.faces[1]->x, 50);
  ASSERT_EQ(stage.wordCount, 1);
  EXPECT_EQ(stage.words[0]->name, "50%off");
  EXPECT_EQ(stage.words[0]->x, -100);

  // Stage 0 is chosen, the smile (face 1) selected and the overlay hidden, so Frame draws the bare
  // stage: 310,110 falls in the figure at 300,100; 60,70 in the smile at 50,60; 15,25 where the
  // hat at 10,20 would be, which shows sky because the hat is not worn.
  table().project->current = 0;
  table().project->stages[0]->selFace = 1;
  viewer::Settings().panelsVisible = 0;
  Frame();
  EXPECT_EQ(Pixel(310, 110), Of(kSkin));
  EXPECT_EQ(Pixel(60, 70), Of(kSmile));
  EXPECT_EQ(Pixel(15, 25), Of(kSky));  // the item is not worn
}

// A package whose extension was typed in capitals opens as the system it was made for opened
// it: its archive is found although the name the viewer looks for has "svp".
TEST_F(ExportedPackage, OpensWhenItsExtensionDiffersInCaseOnly) {
  std::string figure = Path("figure.png");
  ASSERT_TRUE(samples::WriteSolidPicture(figure, 40, 40, kSkin.red, kSkin.green, kSkin.blue));
  package::ProjectSnapshot project;
  project.stages.resize(1);
  project.stages[0].figurePath = figure;
  project.stages[0].figureX = kCanvasLeft + 300;
  std::string error;
  auto data = std::make_unique<package::StageDataFile>();
  // Two mixed-case spellings of the extension, each exported and then opened.
  for (const char* name : {"Doll.SVP", "Hat.sVp"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(package::ExportPackage(Path(name), project, kCanvasLeft, *data, error)) << error;
    ASSERT_TRUE(table().LoadPackage(Path(name)));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(table().project->count, 1);
    ASSERT_NE(table().project->stages[0]->figure, nullptr);
    EXPECT_EQ(table().project->stages[0]->figure->x, 300);
  }
}

}  // namespace
}  // namespace viewer_test
