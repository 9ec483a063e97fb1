// The creator's screen keeps the author's work and tells the truth about it: a replacement whose
// file does not load keeps what was there, a figure loaded again brings no second default face,
// and the title's mark shows every change that a save would keep, and only those.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/snapshot_transfer.h"
#include "table_frames.h"
#include "tests/project_snapshot_expect.h"
#include "tests/samples/tone_wav.h"

namespace {

constexpr const char* kPlainTitle = "ソルヴァン作成ツール";
constexpr const char* kMarkedTitle = "ソルヴァン作成ツール *";

class UnsavedWorkTest : public TableTest {
 protected:
  // The base page's load buttons, answered with `path`.
  void Load(Point button, const std::string& path) {
    Menu(editor::kCommandBasePage);
    Answers().push_back(path);
    ClickAt(button);
  }
  // Saves the work to a file, so that the title is plain until the next change.
  void Save() {
    Answers().push_back(Path("work.svw"));
    table_->RunMenuCommand(editor::kCommandSave);
    Frame();
    ASSERT_EQ(Title(), kPlainTitle);
  }
  // Two stages, the first current with a figure (and its default face), music, two fashion items,
  // two picture faces and two words (the first word selected), the second empty.
  void Compose() {
    editor::Project& project = *table_->project;
    editor::Stage& first = *project.stages[0];
    first.SetFigure(Picture("figure.png", 100, 200, kit::GetColour(30, 30, 200)), true);
    first.SetBgm(Path("long.wav"));
    for (const std::string name : {"a", "b"}) {
      first.AddFashionItem(Picture("fashion_" + name + ".png", 20, 20, kit::GetColour(200, 0, 0)),
                           package::kCategoryTops);
      first.AddFace(Picture("face_" + name + ".png", 20, 20, kit::GetColour(0, 200, 0)));
      first.AddWord(Picture("word_" + name + ".png", 20, 20, kit::GetColour(0, 0, 200)));
    }
    first.selWord = 0;
    project.AddStage();
    project.current = 0;
  }
};

TEST_F(UnsavedWorkTest, AReplacementThatFailsKeepsThePartItsPlaceAndThePlainTitle) {
  LoadFigure();
  Load(kLoadBackground, Picture("back.png", 800, 600, kit::GetColour(20, 60, 20)));
  Load(kLoadBgm, Sound("music.wav"));
  editor::Stage& stage = Current();
  ASSERT_NE(stage.figure, nullptr);
  ASSERT_NE(stage.background, nullptr);
  ASSERT_NE(stage.bgm, nullptr);
  stage.figure->x = 300;
  stage.figure->y = 20;
  Save();
  const package::ProjectSnapshot before = editor::TakeSnapshot(*table_->project);
  const struct {
    const char* slot;
    Point button;
    const void* part;
  } slots[] = {
      {"figure", kAddButton, stage.figure.get()},
      {"background", kLoadBackground, stage.background.get()},
      {"music", kLoadBgm, stage.bgm.get()},
  };
  WriteBytes(Path("broken.png"), "neither a picture nor a sound");
  for (const auto& slot : slots) {
    SCOPED_TRACE(slot.slot);
    Boxes().clear();
    Load(slot.button, Path("broken.png"));
    Frame();
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path("broken.png"))});
    EXPECT_EQ(Title(), kPlainTitle);
  }
  EXPECT_EQ(stage.figure.get(), slots[0].part);
  EXPECT_EQ(stage.background.get(), slots[1].part);
  EXPECT_EQ(stage.bgm.get(), slots[2].part);
  // Place, default face and all: a save writes what was there.
  ExpectSameProject(editor::TakeSnapshot(*table_->project), before);
}

TEST_F(UnsavedWorkTest, FiguresLoadedAgainKeepOneDefaultFaceAndRoomForSevenPictures) {
  for (int load = 0; load < 8; ++load) {
    LoadFigure();
  }
  ASSERT_EQ(Current().faceCount, 1);
  EXPECT_EQ(Current().faces[0]->isDefault, 1);
  Menu(editor::kCommandFacePage);
  for (int face = 1; face < package::kFaceSlots; ++face) {
    AddWith(PointOf(editor::kCommandAddFace), "face" + std::to_string(face));
  }
  EXPECT_EQ(Current().faceCount, package::kFaceSlots);
  EXPECT_EQ(Current().faces[7]->isDefault, 0);
}

// Each change to what the work file keeps marks the title; what it does not keep (playing,
// settings, the overlay, the export, the snaps, which part or stage is looked at) leaves it.
TEST_F(UnsavedWorkTest, TheTitleIsMarkedByEveryChangeASaveWouldKeepAndByNothingElse) {
  Settings().confirmDelete = 0;
  WriteBytes(Path("long.wav"), samples::ToneWav(5000));  // still playing when stopped
  const std::string picture = Picture("other.png", 30, 30, kit::GetColour(90, 90, 90));
  const struct {
    const char* change;
    std::function<void()> make;
    bool marks;
  } cases[] = {
      {"表示切替", [&] { Menu(editor::kCommandFashionPage); ClickAt(PointOf(editor::kFashionCommands.toggle)); }, true},
      {"←", [&] { Menu(editor::kCommandFacePage); ClickAt(PointOf(editor::kFaceCommands.prev)); }, true},
      {"→", [&] { Menu(editor::kCommandWordPage); ClickAt(PointOf(editor::kWordCommands.next)); }, true},
      {"ｽﾃｰｼﾞ追加", [&] { Menu(editor::kCommandAddStage); }, true},
      {"ｽﾃｰｼﾞｺﾋﾟｰ of the empty stage", [&] { ClickAt(StageTab(1)); Menu(editor::kCommandCopyStage); }, true},
      {"↓", [&] { Menu(editor::kCommandStageDown); }, true},
      {"↑", [&] { ClickAt(StageTab(1)); Menu(editor::kCommandStageUp); }, true},
      {"ｽﾃｰｼﾞ削除 of the empty stage", [&] { ClickAt(StageTab(1)); Menu(editor::kCommandDeleteStage); }, true},
      {"BGM削除", [&] { Menu(editor::kCommandBasePage); ClickAt(PointOf(editor::kCommandDeleteBgm)); }, true},
      {"背景読込", [&] { Load(kLoadBackground, picture); }, true},
      {"ﾌｨｷﾞｭｱ読込 replacing the figure", [&] { Load(kAddButton, picture); }, true},
      {"BGM再生 and BGM停止",
       [&] {
         Menu(editor::kCommandBasePage);
         ClickAt(PointOf(editor::kCommandPlayBgm));
         ClickAt(PointOf(editor::kCommandStopBgm));
       },
       false},
      {"ﾌｧｯｼｮﾝ吸着", [&] { Menu(editor::kCommandBasePage); ClickAt(PointOf(editor::kCommandFashionSnap)); }, false},
      {"the config page",
       [&] {
         Menu(editor::kCommandConfigPage);
         ClickAt(PointOf(editor::kCommandConfirmOverwrite));
         ClickAt(PointOf(editor::kCommandRedFrame));
       },
       false},
      {"F1", [&] { TapF1(); TapF1(); }, false},
      {"ｴｸｽﾎﾟｰﾄ", [&] { Answers().push_back(Path("doll.svp")); ClickAt(PointOf(editor::kCommandExport)); }, false},
      {"a strip box selecting", [&] { ClickAt(FashionBox(0)); }, false},
      {"a stage tab", [&] { ClickAt(StageTab(1)); }, false},
      {"the page tabs", [&] { Menu(editor::kCommandWordPage); Menu(editor::kCommandAboutPage); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    table_->NewProject();
    Compose();
    Save();
    c.make();
    Frame();
    EXPECT_EQ(Title(), c.marks ? kMarkedTitle : kPlainTitle);
    EXPECT_TRUE(Answers().empty());
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
