/*
 * Checks that frame::SceneManager forwards each call to its current scene and carries out a
 * requested scene change only inside Update. The recording scenes append entries such as "create
 * 3" or "own update 3" to the shared SceneLog. The fixture places one scene in the manager by
 * hand, initialises it and clears the log, so each test starts from one live scene whose number is
 * kept in first. Replacement scenes come from the factory given to the manager, and the tests read
 * their numbers back from manager.scene to build the expected log.
 */
#include "frame/scene_manager.h"

#include <gtest/gtest.h>

#include "test_program.h"

namespace {

using frame_test::RecordingScene;
using frame_test::SceneLog;
using Log = std::vector<std::string>;

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::InstallTestProgram();
    // The scene is set before Initialize so that Initialize reaches it, and the log is cleared
    // afterwards so its "create" and "initialize" entries do not appear in any test's
    // expectations.
    manager.scene = new RecordingScene(&manager);
    // Scene numbers come from a process-wide counter, so they differ between tests; expectations
    // are built from this captured number, never from a literal.
    first = static_cast<RecordingScene*>(manager.scene)->number;
    manager.Initialize();
    SceneLog().clear();
  }

  // Deleting a null pointer does nothing, so this also holds after a test has changed to no scene.
  void TearDown() override { delete manager.scene; }

  std::string Of(const char* what, int number) { return std::string(what) + " " + std::to_string(number); }

  // The manager calls this whenever it carries out a change, passing itself as the changer, which
  // is what the check on scene->changer relies on.
  frame::SceneManager manager{[](frame::IFSceneChanger* changer) -> frame::BaseScene* {
    return new RecordingScene(changer);
  }};
  int first = 0;
};

TEST_F(SceneManagerTest, NewManagerHasNoPendingChange) {
  // Built with a null factory; only the state after construction is read, so the factory is never
  // called.
  frame::SceneManager fresh(nullptr);
  EXPECT_EQ(fresh.nextSceneId, frame::kNoSceneChange);
  EXPECT_EQ(fresh.scene, nullptr);
}

TEST_F(SceneManagerTest, ChangeToATableReplacesAndInitialisesWithinOneUpdate) {
  for (frame::SceneId id : {0, 5, -1}) {  // every id but 99 names the Table
    SCOPED_TRACE(id);
    SceneLog().clear();
    int old = static_cast<RecordingScene*>(manager.scene)->number;
    manager.ChangeScene(id);
    EXPECT_EQ(SceneLog(), Log{});  // asking changes nothing yet

    manager.Update();
    int fresh = static_cast<RecordingScene*>(manager.scene)->number;
    // The old scene is finalised and destroyed before the new one is created, and the new one is
    // initialised and then updated in the same Update call.
    EXPECT_EQ(SceneLog(), (Log{Of("finalize", old), Of("destroy", old), Of("create", fresh),
                               Of("initialize", fresh), Of("update", fresh), Of("own update", fresh)}));
    // Carrying out the change consumes the request, so a second Update would not replace the scene
    // again.
    EXPECT_EQ(manager.nextSceneId, frame::kNoSceneChange);
    EXPECT_EQ(manager.scene->changer, &manager);
  }
}

TEST_F(SceneManagerTest, ChangeTo99LeavesNoSceneAndLaterCallsDoNothing) {
  manager.ChangeScene(frame::kSceneNone);
  manager.Update();
  EXPECT_EQ(manager.scene, nullptr);
  EXPECT_EQ(SceneLog(), (Log{Of("finalize", first), Of("destroy", first)}));

  SceneLog().clear();
  manager.Update();
  manager.Draw();
  manager.Initialize();
  manager.Finalize();
  EXPECT_EQ(SceneLog(), Log{});
}

TEST_F(SceneManagerTest, OperationsAreForwardedToTheScene) {
  manager.Update();
  manager.Draw();
  manager.Finalize();
  EXPECT_EQ(SceneLog(), (Log{Of("update", first), Of("own update", first), Of("draw", first),
                             Of("finalize", first)}));
}

TEST_F(SceneManagerTest, PendingChangeIsHandedOverAndTheSceneStopsDrawing) {
  frame::BaseScene& scene = *manager.scene;
  scene.nextSceneId = frame::kSceneTable;
  // The scene is made to ask for a change by setting these fields directly; Update hands the id to
  // the manager and clears the scene's flag and active state.
  scene.changePending = 1;
  manager.Update();
  EXPECT_EQ(manager.nextSceneId, frame::kSceneTable);
  EXPECT_EQ(scene.active, 0);
  EXPECT_EQ(scene.changePending, 0);
  manager.Draw();
  // RecordingScene::Draw logs only while active is 1, and BeginUpdate returned false, so neither
  // "draw" nor "own update" appears.
  EXPECT_EQ(SceneLog(), Log{Of("update", first)});  // no own update, no drawing

  SceneLog().clear();
  manager.Update();  // the change is carried out at the start of the next update
  EXPECT_NE(static_cast<RecordingScene*>(manager.scene)->number, first);
}

TEST_F(SceneManagerTest, FadeTakesNoInput) {
  struct Case {
    int fadeIn, fadeOut;
    bool ownUpdate;
  };
  // A positive fadeIn or fadeOut count makes BeginUpdate return false, so the scene's own update
  // is skipped; zero or negative counts, as in {-3, -1}, let it run.
  for (Case c : {Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, true}, Case{-3, -1, true}}) {
    SCOPED_TRACE(testing::Message() << c.fadeIn << "/" << c.fadeOut);
    SceneLog().clear();
    manager.scene->fadeInFrames = c.fadeIn;
    manager.scene->fadeOutFrames = c.fadeOut;
    manager.Update();
    Log expected{Of("update", first)};
    if (c.ownUpdate) {
      expected.push_back(Of("own update", first));
    }
    EXPECT_EQ(SceneLog(), expected);
  }
}

}  // namespace
