// The project's stages: adding, copying part by part, deleting, and the other stages' music.
#include "editor/project.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"

namespace {

using editor::Project;
using editor::Stage;

class ProjectTest : public EditorScreenTest {
 protected:
  // Fills the project up to `stages` stages (the first is there already); the first current.
  static std::vector<Stage*> WithStages(Project& project, int stages) {
    // The first stage exists from construction, so stages - 1 adds reach the count; each add must
    // succeed.
    for (int i = 1; i < stages; ++i) {
      EXPECT_TRUE(project.AddStage());
    }
    // AddStage leaves the newest stage current, so current is put back to the first before the
    // stages are returned in order.
    project.current = 0;
    std::vector<Stage*> made;
    for (int i = 0; i < project.count; ++i) {
      made.push_back(project.stages[static_cast<size_t>(i)].get());
    }
    return made;
  }

  // Collects the non-null stages and checks that they fill the front of the array, so a gap left
  // by a deletion fails here.
  static std::vector<Stage*> StagesOf(const Project& project) {
    std::vector<Stage*> stages;
    for (const auto& stage : project.stages) {
      if (stage != nullptr) {
        stages.push_back(stage.get());
      }
    }
    EXPECT_EQ(static_cast<int>(stages.size()), project.count) << "stages not packed";
    for (int i = 0; i < project.count; ++i) {
      EXPECT_NE(project.stages[static_cast<size_t>(i)], nullptr) << "stages not packed";
    }
    return stages;
  }

  // A stage with a figure, a background, music, two fashion items (the first hidden), a
  // default face between two picture faces, and a word; everything moved off its first place.
  void Compose(Stage& stage) {
    // The figure command is on, so faces[0] is the default face until the swap below.
    stage.SetFigure(Picture("figure.png", 200, 400, kit::GetColour(10, 10, 10)), true);
    stage.figure->x = 300;
    stage.figure->y = 40;
    stage.SetBackground(Picture("back.png", 800, 600, kit::GetColour(20, 20, 20)));
    stage.SetBgm(Sound("music.wav"));
    stage.AddFashionItem(Picture("hat.png", 50, 30, kit::GetColour(30, 30, 30)), package::kCategoryHead);
    stage.AddFashionItem(Picture("bag.png", 40, 40, kit::GetColour(40, 40, 40)), package::kCategoryItem);
    stage.fashionItems[0]->visible = 0;
    stage.fashionItems[0]->x = 250;
    stage.fashionItems[1]->SetName("鞄");
    stage.AddFace(Picture("smile.png", 30, 20, kit::GetColour(50, 50, 50)));
    // Before the swap the faces are the default face and then smile.png; after it smile.png comes
    // first and the default face, renamed below, sits at index 1.
    std::swap(stage.faces[0], stage.faces[1]);  // the figure's default face into the middle
    stage.faces[0]->x = 611;
    stage.faces[1]->SetName("いつもの顔");
    stage.AddFace(Picture("cry.png", 30, 20, kit::GetColour(60, 60, 60)));
    stage.faces[2]->y = 7;
    stage.AddWord(Picture("hello.png", 100, 20, kit::GetColour(70, 70, 70)));
    stage.words[0]->x = 900;
    // Appending would have selected bag.png and cry.png; these selections differ from that, so a
    // copy that kept the append defaults would show it.
    stage.selFashion = 0;
    stage.selFace = 1;
  }
};

TEST_F(ProjectTest, ANewProjectHasOneEmptyCurrentStageAndLeavesTheFlagAlone) {
  Project project;
  EXPECT_EQ(project.count, 1);
  EXPECT_EQ(project.current, 0);
  ASSERT_NE(project.stages[0], nullptr);
  EXPECT_EQ(project.stages[0]->figure, nullptr);
  EXPECT_EQ(project.stages[0]->fashionCount, 0);
  EXPECT_NE(project.font, -1);
  // Building a project with its one empty stage does not mark the work.
  EXPECT_EQ(Modified(), 0);
}

TEST_F(ProjectTest, AddingPutsTheNewStageLastAndCurrent) {
  Project project;
  ASSERT_TRUE(project.AddStage());
  ASSERT_TRUE(project.AddStage());
  EXPECT_EQ(project.count, 3);
  // Each add appends and moves current to the new stage: after two adds current is 2.
  EXPECT_EQ(project.current, 2);
  EXPECT_EQ(StagesOf(project).size(), 3u);
}

// The work file keeps every stage, empty or not: each stage operation that acts marks the work,
// and one refused changes nothing.
TEST_F(ProjectTest, EveryStageOperationThatActsMarksTheWork) {
  // Each row names a Project member that returns whether it acted; the flag must be 1 exactly when
  // it did. Nine stages is the count at which add and copy are refused, and a single stage cannot
  // be deleted.
  const struct {
    const char* what;
    int stages;
    bool (Project::*operation)();
    bool acts;
  } cases[] = {
      {"add", 1, &Project::AddStage, true},
      {"copy of an empty stage", 1, &Project::CopyStage, true},
      {"delete of an empty stage", 2, &Project::DeleteStage, true},
      {"add to nine", 9, &Project::AddStage, false},
      {"copy with nine", 9, &Project::CopyStage, false},
      {"delete of the only stage", 1, &Project::DeleteStage, false},
  };
  for (const auto& c : cases) {
    Project project;
    WithStages(project, c.stages);
    Modified() = 0;
    // Called through a pointer to member, so one loop runs every operation.
    EXPECT_EQ((project.*c.operation)(), c.acts) << c.what;
    EXPECT_EQ(Modified(), c.acts ? 1 : 0) << c.what;
  }
}

TEST_F(ProjectTest, NineStagesRefuseAddAndCopyAndStayAsTheyWere) {
  Project project;
  std::vector<Stage*> before = WithStages(project, 9);
  // Current is moved to a middle stage to show that a refused add or copy does not move it either.
  project.current = 4;
  EXPECT_FALSE(project.AddStage());
  EXPECT_FALSE(project.CopyStage());
  EXPECT_EQ(project.count, 9);
  EXPECT_EQ(project.current, 4);
  EXPECT_EQ(StagesOf(project), before);
}

TEST_F(ProjectTest, DeletingClosesTheGapAndKeepsCurrentOnAStage) {
  struct Case {
    int current;
    std::vector<int> left;  // which of A, B, C remain, in order
    int currentAfter;
  };
  // With A, B and C in slots 0 to 2, deleting A moves B and C down one slot and current stays 0,
  // now on B.
  const Case cases[] = {
      {2, {0, 1}, 1},  // C deleted: B becomes current
      {1, {0, 2}, 1},  // B deleted: C moves into its place and is current
      {0, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    Project project;
    std::vector<Stage*> abc = WithStages(project, 3);
    project.current = c.current;
    // Deletion removes the current stage, set just above.
    ASSERT_TRUE(project.DeleteStage());
    std::vector<Stage*> expected;
    for (int i : c.left) {
      expected.push_back(abc[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(StagesOf(project), expected) << "deleting " << c.current;
    EXPECT_EQ(project.count, 2);
    EXPECT_EQ(project.current, c.currentAfter) << "deleting " << c.current;
  }
}

TEST_F(ProjectTest, TheOnlyStageIsNeverDeleted) {
  Project project;
  Stage* only = project.stages[0].get();
  // Deleting the last remaining stage is refused, and the same stage object stays in slot 0.
  EXPECT_FALSE(project.DeleteStage());
  EXPECT_EQ(project.count, 1);
  EXPECT_EQ(project.stages[0].get(), only);
}

TEST_F(ProjectTest, ACopyGoesToTheEndAndBecomesCurrent) {
  Project project;
  std::vector<Stage*> abc = WithStages(project, 3);
  // With current on the first of three stages, the copy is appended at index 3 and the first three
  // keep their order.
  ASSERT_TRUE(project.CopyStage());
  std::vector<Stage*> stages = StagesOf(project);
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(std::vector<Stage*>(stages.begin(), stages.begin() + 3), abc);
  EXPECT_EQ(project.current, 3);
}

TEST_F(ProjectTest, ACopyLoadsEveryPartAgainAndKeepsPlacesNamesVisibilityAndSelections) {
  Project project;
  Stage& source = *project.stages[0];
  Compose(source);
  // The snap flags are set on the source only to show that the copy does not take them.
  source.fashionSnap = 1;
  source.faceSnap = 1;
  const int picturesBefore = kit::testing::LivePictureCount();
  const int soundsBefore = kit::testing::LiveSoundCount();
  Modified() = 0;

  ASSERT_TRUE(project.CopyStage());
  const Stage& copy = *project.stages[1];
  EXPECT_EQ(Modified(), 1);
  // Seven, because every part is loaded again from its path; the default face has no picture to
  // load.
  EXPECT_EQ(kit::testing::LivePictureCount(), picturesBefore + 7) << "figure, back, 2 items, 2 faces, word";
  EXPECT_EQ(kit::testing::LiveSoundCount(), soundsBefore + 1);

  ASSERT_NE(copy.figure, nullptr);
  // A different picture handle with the same path: the copy loads the file again instead of
  // sharing the handle.
  EXPECT_NE(copy.figure->picture, source.figure->picture);
  EXPECT_EQ(copy.figure->path, source.figure->path);
  EXPECT_EQ(copy.figure->x, 300);
  EXPECT_EQ(copy.figure->y, 40);
  ASSERT_NE(copy.background, nullptr);
  EXPECT_EQ(copy.background->path, source.background->path);
  ASSERT_NE(copy.bgm, nullptr);
  EXPECT_EQ(copy.bgm->name, "music.wav");
  // The copied music is loaded but not started.
  EXPECT_FALSE(kit::IsSoundPlaying(copy.bgm->sound));

  ASSERT_EQ(copy.fashionCount, 2);
  for (int i = 0; i < 2; ++i) {
    const editor::FashionItem& from = *source.fashionItems[static_cast<size_t>(i)];
    const editor::FashionItem& to = *copy.fashionItems[static_cast<size_t>(i)];
    EXPECT_EQ(to.path, from.path);
    EXPECT_EQ(to.category, from.category);
    EXPECT_EQ(to.name, from.name);
    EXPECT_EQ(to.x, from.x);
    EXPECT_EQ(to.y, from.y);
    EXPECT_EQ(to.visible, from.visible);
  }
  // The copy does not run the figure command, so no second default face appears.
  ASSERT_EQ(copy.faceCount, 3) << "no default face added for the copied figure";
  EXPECT_EQ(copy.faces[0]->isDefault, 0);
  EXPECT_EQ(copy.faces[0]->x, 611);
  EXPECT_EQ(copy.faces[1]->isDefault, 1) << "the default face keeps its place";
  EXPECT_EQ(copy.faces[1]->name, "いつもの顔");
  EXPECT_EQ(copy.faces[1]->path, "none");
  EXPECT_EQ(copy.faces[1]->picture, -1);
  EXPECT_EQ(copy.faces[2]->y, 7);
  ASSERT_EQ(copy.wordCount, 1);
  EXPECT_EQ(copy.words[0]->x, 900);
  EXPECT_EQ(copy.words[0]->name, "hello.png");

  // The selections come across as in the source, selWord is 0 for the one word, and both snap
  // flags start at 0.
  EXPECT_EQ(copy.selFashion, 0);
  EXPECT_EQ(copy.selFace, 1);
  EXPECT_EQ(copy.selWord, 0);
  EXPECT_EQ(copy.fashionSnap, 0);
  EXPECT_EQ(copy.faceSnap, 0);
}

TEST_F(ProjectTest, ASourceFileRemovedBeforeTheCopyIsReportedAndLeftOut) {
  struct Case {
    const char* removed;
    int selFashion;            // in the source
    std::vector<std::string> names;  // of the copy's fashion items
    int copySelFashion;
  };
  // Each case deletes one file after Compose has loaded it, so the source still holds the part
  // while the copy must load it again and fail.
  const Case cases[] = {
      {"hat.png", 0, {"鞄"}, 0},       // the selected item failed: the first copy is selected
      {"bag.png", 1, {"hat.png"}, 0},  // the selected item failed: the one before it is selected
      {"hat.png", 1, {"鞄"}, 0},       // the selection follows its item down one slot
      {"figure.png", 1, {"hat.png", "鞄"}, 1},
  };
  for (const Case& c : cases) {
    Project project;
    Stage& source = *project.stages[0];
    Compose(source);
    source.selFashion = c.selFashion;
    // std::remove returns 0 once the file is gone.
    ASSERT_EQ(std::remove(Path(c.removed).c_str()), 0);
    Boxes().clear();

    ASSERT_TRUE(project.CopyStage());
    const Stage& copy = *project.stages[1];
    // The failure shows one box with that path's read error, yet the copy is still made and
    // becomes current.
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path(c.removed))}) << c.removed;
    std::vector<std::string> names;
    for (int i = 0; i < copy.fashionCount; ++i) {
      names.push_back(copy.fashionItems[static_cast<size_t>(i)]->name);
    }
    EXPECT_EQ(names, c.names) << c.removed;
    EXPECT_EQ(copy.selFashion, c.copySelFashion) << c.removed;
    // A missing figure leaves only the figure slot empty; the fashion items and their selection
    // come across whole, as the last case shows.
    EXPECT_EQ(copy.figure == nullptr, std::string(c.removed) == "figure.png");
    EXPECT_EQ(project.current, 1);
  }
}

TEST_F(ProjectTest, ACopyWhoseOnlyWordFailedHasNoWordSelected) {
  Project project;
  Stage& source = *project.stages[0];
  source.AddWord(Picture("hello.png", 10, 10, kit::GetColour(1, 2, 3)));
  // With its only word's file gone, the copy has no words and its selection is -1, not an index to
  // an empty slot.
  ASSERT_EQ(std::remove(Path("hello.png").c_str()), 0);
  ASSERT_TRUE(project.CopyStage());
  EXPECT_EQ(project.stages[1]->wordCount, 0);
  EXPECT_EQ(project.stages[1]->selWord, -1);
}

TEST_F(ProjectTest, DeletingAStageAndReplacingAPartGiveTheirHandlesBack) {
  // The baselines are taken before the project exists, so both its construction and its
  // destruction fall inside the counted span.
  const int pictures = kit::testing::LivePictureCount();
  const int sounds = kit::testing::LiveSoundCount();
  {
    Project project;
    project.AddStage();
    Compose(*project.stages[1]);
    EXPECT_EQ(kit::testing::LivePictureCount(), pictures + 7);
    // Replacing the composed stage's background and music gives the old handles back, so the
    // counts stay at seven more pictures and one sound.
    project.stages[1]->SetBackground(Picture("other.png", 8, 8, kit::GetColour(1, 2, 3)));
    project.stages[1]->SetBgm(Sound("other.wav"));
    EXPECT_EQ(kit::testing::LivePictureCount(), pictures + 7);
    EXPECT_EQ(kit::testing::LiveSoundCount(), sounds + 1);
    // The stage in slot 1 is current after AddStage; deleting it gives back every handle it held.
    ASSERT_TRUE(project.DeleteStage());
    EXPECT_EQ(kit::testing::LivePictureCount(), pictures);
    EXPECT_EQ(kit::testing::LiveSoundCount(), sounds);
    // The remaining stage is filled too, so the project's destruction must release it as well.
    Compose(*project.stages[0]);
  }
  EXPECT_EQ(kit::testing::LivePictureCount(), pictures) << "the project's end releases the rest";
  EXPECT_EQ(kit::testing::LiveSoundCount(), sounds);
}

TEST_F(ProjectTest, MakingAnotherStageCurrentStopsTheMusicLeftInTheSameFrame) {
  Project project;
  project.stages[0]->SetBgm(Sound("first.wav"));
  ASSERT_TRUE(project.AddStage());
  project.stages[1]->SetBgm(Sound("second.wav"));
  project.current = 0;
  // The handles are read before any switch; each play starts with PlayMode::Loop and must report
  // 0.
  const int first = project.stages[0]->bgm->sound;
  const int second = project.stages[1]->bgm->sound;
  ASSERT_EQ(kit::PlaySound(first, kit::PlayMode::Loop, true), 0);
  // An Update with the current stage unchanged leaves its music playing.
  project.Update(editor::kModeBase);
  EXPECT_TRUE(kit::IsSoundPlaying(first)) << "the current stage's music plays on";

  project.current = 1;
  // Once current moves, Update stops the music still playing from the other stage and does not
  // start the new stage's music.
  project.Update(editor::kModeBase);
  EXPECT_FALSE(kit::IsSoundPlaying(first));
  EXPECT_FALSE(kit::IsSoundPlaying(second)) << "the new stage's music does not start";
}

TEST_F(ProjectTest, DestroyingAStageStopsItsMusic) {
  Project project;
  ASSERT_TRUE(project.AddStage());
  project.stages[1]->SetBgm(Sound("music.wav"));
  const int sound = project.stages[1]->bgm->sound;
  ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Loop, true), 0);
  ASSERT_TRUE(project.DeleteStage());
  // SDL_mixer reports no music playing after the stage that held it is deleted, and its sound has
  // been released.
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(kit::testing::LiveSoundCount(), 0);
}

}  // namespace
