// The start screen: its page, its button's dialog and its check box, F1, and the hand-over to
// the package.
#include "system/file_chooser.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/start_screen.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

constexpr ClickPoint kButton = MiddleOf(viewer::kOpenPackageButtonArea);
constexpr ClickPoint kBox = MiddleOf(viewer::kNoBgmBoxArea);

struct ChooserScript {
  std::vector<sys::FileChooserRequest> requests;
  std::string answer;  // empty: cancel
};

ChooserScript& Script() {
  static ChooserScript script;
  return script;
}

bool Answer(const sys::FileChooserRequest& request, std::string& path) {
  Script().requests.push_back(request);
  path = Script().answer;
  return !path.empty();
}

class StartScreenTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    Script() = ChooserScript();
    sys::SetScriptedFileChooser(Answer);
  }
  void TearDown() override {
    sys::SetScriptedFileChooser(nullptr);
    ViewerTest::TearDown();
  }
};

kit::Colour Pink() { return kit::GetColour(255, 236, 255); }
kit::Colour Ink() { return kit::GetColour(172, 0, 172); }

TEST_F(StartScreenTest, APinkPageWithABorderOfFourAndTwoLines) {
  Frame();
  Shot("start_screen");
  // Lines at 0 to 3 and 6 to 7 from each edge; pink between and inside.
  const bool inked[] = {true, true, true, true, false, false, true, true, false, false};
  for (int k = 0; k < 10; ++k) {
    kit::Colour expected = inked[k] ? Ink() : Pink();
    EXPECT_EQ(Pixel(k, 300), expected) << k;
    EXPECT_EQ(Pixel(799 - k, 300), expected) << k;
    EXPECT_EQ(Pixel(400, k), expected) << k;
    EXPECT_EQ(Pixel(400, 599 - k), expected) << k;
  }
  EXPECT_EQ(Pixel(400, 400), Pink());
  // The title in the page's ink below (60, 60), the button and the box at their corners.
  int titleInk = 0;
  for (int y = 60; y < 90; ++y) {
    for (int x = 60; x < 300; ++x) {
      titleInk += Pixel(x, y) == Ink();
    }
  }
  EXPECT_GT(titleInk, 100);
  EXPECT_EQ(Pixel(60, 140), Ink());
  EXPECT_EQ(Pixel(179, 163), Ink());
  EXPECT_EQ(Pixel(240, 140), Ink());
  EXPECT_EQ(Pixel(251, 151), Ink());
  EXPECT_EQ(Pixel(kBox.x, kBox.y), Pink());  // not ticked
}

TEST_F(StartScreenTest, TheButtonOpensThePackageDialogAndACancelChangesNothing) {
  Click(kButton);
  ASSERT_EQ(Script().requests.size(), 1u);
  const sys::FileChooserRequest& request = Script().requests[0];
  EXPECT_EQ(request.action, sys::FileChooserAction::Open);
  EXPECT_EQ(request.title, "ファイルを開く");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].description, "パッケージファイル(*.svp)");
  EXPECT_EQ(request.filters[0].patterns, "*.svp");
  EXPECT_EQ(request.defaultExtension, "svp");
  EXPECT_EQ(request.initialFolder, "");
  EXPECT_EQ(table().project, nullptr);
  EXPECT_TRUE(Boxes().empty());

  Click(kButton);  // the start screen can be used again
  EXPECT_EQ(Script().requests.size(), 2u);
}

TEST_F(StartScreenTest, TheChosenPackageIsShownFromTheNextFrameAndTheWidgetsAreGone) {
  PackageBuilder package = Package();
  package.Figure(0, {300, 200, 50, 50}, {0, 0, 250});
  ASSERT_TRUE(package.Write());
  Script().answer = package.PackagePath();

  Click(kButton);
  ASSERT_NE(table().project, nullptr);
  Frame();
  EXPECT_EQ(Pixel(320, 220), kit::GetColour(0, 0, 250));
  EXPECT_NE(Pixel(400, 400), Pink());
  // The check box is neither drawn nor tested any more.
  Click(kBox);
  EXPECT_EQ(viewer::Settings().noBgmOnOpen, 0);
  EXPECT_EQ(table().noBgmCheckBox->checked, 0);
}

TEST_F(StartScreenTest, TheCheckBoxSetsNoBgmOnOpenAtOnce) {
  Click(kBox);
  EXPECT_EQ(viewer::Settings().noBgmOnOpen, 1);
  EXPECT_EQ(Pixel(kBox.x, kBox.y), Ink());  // the mark
  Click(kBox);
  EXPECT_EQ(viewer::Settings().noBgmOnOpen, 0);
  EXPECT_TRUE(Script().requests.empty());
}

TEST_F(StartScreenTest, TheBoxStartsFromTheSettings) {
  viewer::Settings().noBgmOnOpen = 1;
  table().Finalize();
  table().Initialize();
  EXPECT_EQ(table().noBgmCheckBox->checked, 1);
}

TEST_F(StartScreenTest, F1TogglesTheOverlaySettingAndTheStartScreenLooksTheSame) {
  Frame();
  kit::Colour before = Pixel(kBox.x, kBox.y);
  TapF1();
  EXPECT_EQ(viewer::Settings().panelsVisible, 0);
  EXPECT_EQ(Pixel(kBox.x, kBox.y), before);
  EXPECT_EQ(Pixel(400, 400), Pink());
  TapF1();
  EXPECT_EQ(viewer::Settings().panelsVisible, 1);
}

// The change and fade machinery never acts in the viewer: starting the screen clears it.
TEST_F(StartScreenTest, InitializeMakesTheSceneCurrentWithNoChangeOrFade) {
  table().active = 0;
  table().changePending = 1;
  table().changeAfterFade = 1;
  table().fadeInFrames = 7;
  table().fadeOutFrames = 9;
  table().Initialize();
  EXPECT_EQ(table().active, 1);
  EXPECT_EQ(table().changePending, 0);
  EXPECT_EQ(table().changeAfterFade, 0);
  EXPECT_EQ(table().fadeInFrames, 0);
  EXPECT_EQ(table().fadeOutFrames, 0);
}

}  // namespace
}  // namespace viewer_test
