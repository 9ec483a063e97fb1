// The creator's screen keeps the author's work: a replacement whose file does not load keeps what
// was there, and a figure loaded again brings no second default face.
#include <gtest/gtest.h>

#include <string>

#include "editor/snapshot_transfer.h"
#include "table_frames.h"
#include "tests/project_snapshot_expect.h"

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

}  // namespace
