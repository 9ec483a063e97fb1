// The fade overlay, read back from the pixels the real kit drew.
#include <gtest/gtest.h>

#include <vector>

#include "frame/scene_manager.h"
#include "screen_fixture.h"

namespace {

// Draws a RecordingScene through the real kit and measures the fade it leaves. The manager is
// built with nullptr, and only its nextSceneId is read back.
class FadeTest : public FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    scene.Initialize();
  }

  // Draws one frame over a white screen and reads the darkness the overlay left: the alpha
  // of the black box, 0 for none.
  int DrawFrame() {
    kit::SetBlendMode(kit::BlendMode::None, 255);
    kit::DrawBox(0, 0, frame_test::kTestScreenWidth, frame_test::kTestScreenHeight,
                 kit::GetColour(255, 255, 255), true);
    scene.Draw();
    // On a white ground, a black box of alpha a leaves the low channel at about 255 - a, so
    // subtracting that channel from 255 gives the alpha back. For example, alpha 246 leaves about
    // 9.
    int corner = 255 - static_cast<int>(kit::testing::ReadPixel(0, 0) & 0xFF);
    int farCorner = 255 - static_cast<int>(kit::testing::ReadPixel(frame_test::kTestScreenWidth - 1,
                                                                  frame_test::kTestScreenHeight - 1) & 0xFF);
    EXPECT_EQ(corner, farCorner) << "the overlay covers the whole window";
    return corner;
  }

  static void ExpectAlphas(const std::vector<int>& drawn, const std::vector<int>& expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NEAR(drawn[i], expected[i], 1) << "frame " << i;  // blending rounds
    }
  }

  frame::SceneManager manager{nullptr};
  frame_test::RecordingScene scene{&manager};
};

TEST_F(FadeTest, FadeInOfThirtyFramesGoesFrom255DownTo8) {
  scene.fadeInFrames = 30;
  std::vector<int> drawn;
  std::vector<int> expected;
  for (int k = 30; k >= 1; --k) {
    drawn.push_back(DrawFrame());
    // The expected alpha with k frames left is k * 8.5, truncated: 30 gives 255, 29 gives 246, and
    // 1 gives 8.
    expected.push_back(static_cast<int>(k * 8.5));
  }
  ExpectAlphas(drawn, expected);
  EXPECT_EQ(drawn.front(), 255);
  EXPECT_NEAR(drawn[1], 246, 1);
  EXPECT_NEAR(drawn[2], 238, 1);
  EXPECT_NEAR(drawn.back(), 8, 1);
  EXPECT_EQ(DrawFrame(), 0);
  EXPECT_EQ(scene.fadeInFrames, 0);
}

TEST_F(FadeTest, LongerFadeDrawsNothingUntilThirtyFramesAreLeft) {
  scene.fadeInFrames = 32;
  // With 32 frames set, the frames with 32 and 31 left draw nothing; the third frame, with 30
  // left, is fully dark.
  EXPECT_EQ(DrawFrame(), 0);
  EXPECT_EQ(DrawFrame(), 0);
  EXPECT_EQ(DrawFrame(), 255);
}

TEST_F(FadeTest, FadeOutEndsByAskingForTheChange) {
  scene.fadeOutFrames = 2;
  scene.changeAfterFade = 1;
  scene.nextSceneId = frame::kSceneTable;
  std::vector<int> drawn{DrawFrame(), DrawFrame()};
  // A two-frame fade out rises toward full dark: 29 * 8.5 truncates to 246, then 30 * 8.5 gives
  // 255.
  ExpectAlphas(drawn, {246, 255});
  EXPECT_EQ(scene.changePending, 1);
  EXPECT_EQ(scene.changeAfterFade, 0);

  scene.Update();  // hands the change to the manager and stops drawing
  EXPECT_EQ(manager.nextSceneId, frame::kSceneTable);
  EXPECT_EQ(DrawFrame(), 0);
}

TEST_F(FadeTest, QuietSceneDrawsNothingAndChangesNothing) {
  // With no fade set, repeated frames must neither draw an overlay nor start any counter or
  // change.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(DrawFrame(), 0);
  }
  EXPECT_EQ(scene.fadeInFrames, 0);
  EXPECT_EQ(scene.fadeOutFrames, 0);
  EXPECT_EQ(scene.changePending, 0);
}

}  // namespace
