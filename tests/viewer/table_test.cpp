#include "viewer/table.h"

#include <gtest/gtest.h>

#include "frame/scene_manager.h"

namespace {

// The change and fade machinery never acts in the viewer: starting the screen clears it.
TEST(ViewerTable, InitializeMakesTheSceneCurrentWithNoChangeOrFade) {
  frame::SceneManager manager(nullptr);
  viewer::Table table(&manager);
  table.changePending = 1;
  table.changeAfterFade = 1;
  table.fadeInFrames = 7;
  table.fadeOutFrames = 9;
  table.Initialize();
  EXPECT_EQ(table.changer, &manager);
  EXPECT_EQ(table.active, 1);
  EXPECT_EQ(table.changePending, 0);
  EXPECT_EQ(table.changeAfterFade, 0);
  EXPECT_EQ(table.fadeInFrames, 0);
  EXPECT_EQ(table.fadeOutFrames, 0);

  table.Update();
  EXPECT_EQ(manager.nextSceneId, frame::kNoSceneChange);
}

}  // namespace
