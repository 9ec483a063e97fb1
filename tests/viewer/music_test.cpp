// Each stage's music plays while the stage is current, pauses when the user leaves it and
// resumes on return; noBgmOnOpen keeps everything silent.
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "tests/viewer/viewer_fixture.h"
#include "tests/wait_until.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

class Music : public ViewerTest {
 protected:
  // Stages 0 and 1 with music of three seconds, stage 2 without; stage 2 is current.
  void Open() {
    PackageBuilder package = Package();
    package.Bgm(0);
    package.Bgm(1);
    package.Figure(2, {0, 0, 4, 4}, {1, 2, 3});
    ASSERT_TRUE(package.Write());
    ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  }
  int Sound(int stage) { return table().project->stages[stage]->bgm->sound; }
  bool Playing(int stage) { return kit::IsSoundPlaying(Sound(stage)); }
};

TEST_F(Music, TheCurrentStagesMusicPlaysAndLeavingItPausesItUntilTheReturn) {
  Open();
  Frame();
  EXPECT_FALSE(Playing(0));  // the stage current after loading has none
  EXPECT_FALSE(Playing(1));

  Click(StageTab(0));
  EXPECT_TRUE(Playing(0));
  EXPECT_FALSE(Playing(1));
  ASSERT_TRUE(WaitUntil([&] { return kit::testing::SoundPosition(Sound(0)) > 0.3; }));

  Click(StageTab(1));  // stops the one and starts the other in the frame of the click
  EXPECT_FALSE(Playing(0));
  EXPECT_TRUE(Playing(1));
  double kept = kit::testing::SoundPosition(Sound(0));
  EXPECT_GT(kept, 0.3);
  EXPECT_LT(kit::testing::SoundPosition(Sound(1)), 0.3);  // from its beginning

  Click(StageTab(0));
  EXPECT_TRUE(Playing(0));
  EXPECT_GE(kit::testing::SoundPosition(Sound(0)), kept - 0.1);

  Click(StageTab(2));  // a stage without music: the other's still stops
  EXPECT_FALSE(Playing(0));
  EXPECT_FALSE(Playing(1));
}

TEST_F(Music, WithNoBgmOnOpenNothingEverPlays) {
  viewer::Settings().noBgmOnOpen = 1;
  Open();
  for (int stage : {0, 1, 0}) {
    Click(StageTab(stage));
    EXPECT_EQ(table().project->current, stage);
    EXPECT_FALSE(Playing(0));
    EXPECT_FALSE(Playing(1));
  }
}

TEST_F(Music, TheStageCurrentAfterLoadingStartsInTheFirstFrame) {
  PackageBuilder package = Package();
  package.Bgm(0);
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_FALSE(kit::IsSoundPlaying(table().project->stages[0]->bgm->sound));
  Frame();
  EXPECT_TRUE(kit::IsSoundPlaying(table().project->stages[0]->bgm->sound));
}

}  // namespace
}  // namespace viewer_test
