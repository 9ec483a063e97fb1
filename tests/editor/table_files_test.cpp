// The creator's work file and export on a live project: what a save writes reopens as the same
// project, damaged or foreign files cost nothing, failures report and keep the project, and the
// four file commands keep the work-file path, 上書き保存, the modified flag and the title.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "editor/snapshot_transfer.h"
#include "editor/table.h"
#include "table_fixture.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "package/record_file.h"
#include "system/text.h"
#include "tests/failing_writes.h"
#include "tests/fifo_guard.h"
#include "tests/project_snapshot_expect.h"
#include "tests/read_only_folder.h"

namespace {

using editor::Project;
using editor::Stage;

class TableFilesTest : public TableScreenTest {
 protected:
  // A menu command with the chooser answering `path` (or cancelling, for "").
  void Command(editor::CommandId id, const std::string& path = "") {
    if (!path.empty()) {
      Answers().push_back(path);
    }
    table_->RunMenuCommand(id);
    EXPECT_TRUE(Answers().empty()) << "the command asked for no file";
    Answers().clear();
  }
  // A change the title shows from the next frame on.
  void Change() {
    table_->project->stages[0]->AddWord(Picture("change.png", 10, 10, kit::GetColour(9, 9, 9)));
    table_->Update();
  }
  bool OverwriteEnabled() const { return table_->menuPanel.buttons[editor::kCommandOverwrite].enabled == 1; }
  static std::string CurrentPath() { return frame::AppState::Instance().currentPath; }
  static std::string Title() { return SDL_GetWindowTitle(static_cast<SDL_Window*>(kit::GetMainWindowHandle())); }
  static constexpr const char* kPlainTitle = "ソルヴァン作成ツール";
  static constexpr const char* kMarkedTitle = "ソルヴァン作成ツール *";

  Project& project() { return *table_->project; }

  std::vector<std::string> Listing() const {
    std::vector<sys::FolderEntry> entries;
    sys::ListFolder(folder_, entries);
    std::vector<std::string> names;
    for (const sys::FolderEntry& entry : entries) {
      names.push_back(entry.name);
    }
    return names;
  }

  // A path under the test's folder that takes `sjisBytes` bytes in Shift-JIS and ends in
  // `extension`, made of half-width katakana (3 bytes of UTF-8 each, 1 of Shift-JIS) in folders
  // that exist, each name within the system's limit of one name.
  std::string ShiftJisPath(size_t sjisBytes, const std::string& extension) const {
    const std::string folder = Path(Katakana(kFolderLength)) + "/" + Katakana(kFolderLength);
    sys::CreateFolder(RemoveLastName(folder));
    sys::CreateFolder(folder);
    return folder + "/" + Katakana(sjisBytes - (folder_.size() + 3 + 2 * kFolderLength) - extension.size()) + extension;
  }
  static std::string Katakana(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      text += "ｱ";
    }
    return text;
  }
  static std::string RemoveLastName(const std::string& path) { return path.substr(0, path.rfind('/')); }
  static constexpr size_t kFolderLength = 80;

  // Three stages, the second current: every kind of part, moved, renamed, hidden and selected.
  void ComposeThreeStages() {
    Stage& first = *project().stages[0];
    first.SetFigure(Picture("figure.png", 200, 400, kit::GetColour(10, 10, 10)), true);  // + default face
    first.figure->x = 300;
    first.figure->y = -40;
    first.SetBackground(Picture("back.png", 800, 600, kit::GetColour(20, 20, 20)));
    first.SetBgm(Sound("music.wav"));
    first.AddFashionItem(Picture("hat.png", 50, 30, kit::GetColour(30, 30, 30)), package::kCategoryHead);
    first.AddFashionItem(Picture("bag.png", 40, 40, kit::GetColour(40, 40, 40)), package::kCategoryItem);
    first.fashionItems[0]->visible = 0;
    first.fashionItems[0]->x = 100;
    first.fashionItems[1]->SetName("鞄");
    first.faces[0]->SetName("いつもの顔");
    first.AddFace(Picture("a.png", 30, 20, kit::GetColour(50, 50, 50)));
    first.AddFace(Picture("b.png", 30, 20, kit::GetColour(60, 60, 60)));
    first.faces[2]->y = 7;
    first.faces[2]->visible = 0;
    first.AddWord(Picture("hello.png", 100, 20, kit::GetColour(70, 70, 70)));
    first.words[0]->x = 900;
    first.selFashion = 0;
    first.selFace = 1;
    first.fashionSnap = 1;
    first.faceSnap = 1;
    ASSERT_TRUE(project().AddStage());
    Stage& second = *project().stages[1];
    second.AddWord(Picture("bye.png", 90, 20, kit::GetColour(80, 80, 80)));
    second.words[0]->SetName("さようなら");
    ASSERT_TRUE(project().AddStage());
    project().current = 1;
  }

  // Saves, then opens the file again into the same table.
  bool SaveAndReopen(const std::string& path) {
    if (!table_->SaveWorkFile(path)) {
      return false;
    }
    return Open(path);
  }

  bool Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    return file != nullptr && table_->LoadWorkFile(file, path) != editor::WorkFileLoad::kRefused;
  }

};

TEST_F(TableFilesTest, ANewProjectSavedAtOnceGivesTheClearedImageWithRecordZeroUsed) {
  ASSERT_TRUE(table_->SaveWorkFile(Path("new.svw")));
  auto expected = std::make_unique<package::WorkFile>();
  std::memset(expected.get(), 0, sizeof *expected);
  package::ClearWorkFile(*expected);
  expected->stages[0].used = 1;
  auto saved = std::make_unique<package::WorkFile>();
  std::memset(saved.get(), 0, sizeof *saved);
  ASSERT_TRUE(package::ReadRecordFile(Path("new.svw"), *saved));
  EXPECT_EQ(std::memcmp(saved.get(), expected.get(), sizeof *saved), 0);
  EXPECT_EQ(ReadBytes(Path("new.svw")).size(), sizeof(package::WorkFile));
}

TEST_F(TableFilesTest, ThreeStagesReopenWithEveryPartInPlaceAndTheSecondCurrent) {
  ComposeThreeStages();
  package::ProjectSnapshot before = editor::TakeSnapshot(project());
  const Project* old = &project();
  ASSERT_TRUE(SaveAndReopen(Path("doll.svw")));
  EXPECT_NE(&project(), old);
  ExpectSameProject(editor::TakeSnapshot(project()), before);
  EXPECT_TRUE(Boxes().empty());
  // Faces in their order: the default face with its edited name at (0,0), then A and B.
  const Stage& first = *project().stages[0];
  ASSERT_EQ(first.faceCount, 3);
  EXPECT_EQ(first.faces[0]->isDefault, 1);
  EXPECT_EQ(first.faces[0]->name, "いつもの顔");
  EXPECT_EQ(first.faces[0]->x, 0);
  EXPECT_EQ(first.faces[0]->y, 0);
  EXPECT_EQ(first.faces[1]->name, "a.png");
  EXPECT_NE(first.faces[1]->picture, editor::kNoHandle);
  EXPECT_EQ(first.faces[2]->name, "b.png");
  // Snaps are not kept.
  for (int i = 0; i < project().count; ++i) {
    EXPECT_EQ(project().stages[static_cast<size_t>(i)]->fashionSnap, 0);
    EXPECT_EQ(project().stages[static_cast<size_t>(i)]->faceSnap, 0);
  }
}

TEST_F(TableFilesTest, AForeignVersionIsRefusedSilentlyAndTheProjectStays) {
  ComposeThreeStages();
  ASSERT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
  std::string image = ReadBytes(Path("doll.svw"));
  image[8] = '2';  // "Ver.0.0.2"
  WriteBytes(Path("other.svw"), image);
  const Project* old = &project();
  Modified() = 0;
  EXPECT_FALSE(Open(Path("other.svw")));
  EXPECT_EQ(&project(), old);
  EXPECT_EQ(project().count, 3);
  EXPECT_EQ(Modified(), 0);
  EXPECT_TRUE(Boxes().empty());
}

// The settings file and the stage data file begin with the same version text; neither, nor any
// file cut short, may pass for a work file and later be overwritten as one.
TEST_F(TableFilesTest, AFileShorterThanTheRecordIsDamagedAndChangesNothing) {
  ComposeThreeStages();
  Command(editor::kCommandSave, Path("doll.svw"));
  ASSERT_TRUE(table_->ExportPackage(Path("doll.svp")));
  const std::string whole = ReadBytes(Path("doll.svw"));
  const std::string version("Ver.0.0.1\0", 10);
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.svw", ""},
      {"nine.svw", version.substr(0, 9)},
      {"ten.svw", version},
      {"doll.svd", ReadBytes(Path("doll.svd"))},
      {"cut.svw", whole.substr(0, whole.size() - 1)},
  };
  Change();
  const Project* old = &project();
  const std::string saved = ReadBytes(Path("doll.svw"));
  for (const Case& c : cases) {
    if (c.name != std::string("doll.svd")) {
      WriteBytes(Path(c.name), c.bytes);
    }
    Boxes().clear();
    Command(editor::kCommandOpen, Path(c.name));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path(c.name))}) << c.name;
    EXPECT_EQ(&project(), old) << c.name;
    EXPECT_EQ(project().count, 3) << c.name;
    EXPECT_EQ(project().current, 1) << c.name;
    EXPECT_EQ(project().stages[0]->wordCount, 2) << c.name;
    EXPECT_EQ(CurrentPath(), Path("doll.svw")) << c.name;
    EXPECT_EQ(Title(), kMarkedTitle) << c.name;
  }
  // The overwrite still goes to the work file, and the stage data file is left alone.
  const std::string stageData = ReadBytes(Path("doll.svd"));
  Command(editor::kCommandOverwrite);
  EXPECT_NE(ReadBytes(Path("doll.svw")), saved);
  EXPECT_EQ(ReadBytes(Path("doll.svd")), stageData);
}

TEST_F(TableFilesTest, AMissingFashionPictureGivesOneBoxAndTheOthersReopenInOrder) {
  Stage& stage = *project().stages[0];
  for (const char* name : {"one.png", "two.png", "three.png"}) {
    stage.AddFashionItem(Picture(name, 20, 20, kit::GetColour(1, 2, 3)), package::kCategoryTops);
  }
  for (int i = 0; i < 3; ++i) {
    stage.fashionItems[static_cast<size_t>(i)]->x = 300 + i;
    stage.fashionItems[static_cast<size_t>(i)]->SetName("item" + std::to_string(i));
  }
  stage.selFashion = 2;
  ASSERT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
  std::remove(Path("two.png").c_str());
  ASSERT_TRUE(Open(Path("doll.svw")));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path("two.png"))});
  const Stage& back = *project().stages[0];
  ASSERT_EQ(back.fashionCount, 2);
  EXPECT_EQ(back.fashionItems[0]->name, "item0");
  EXPECT_EQ(back.fashionItems[0]->x, 300);
  EXPECT_EQ(back.fashionItems[1]->name, "item2");
  EXPECT_EQ(back.fashionItems[1]->x, 302);
  EXPECT_EQ(back.selFashion, 1);  // the saved 2 names no part now: the last one
}

// Earlier runs let a stage gather several default faces; its work file opens as it was.
TEST_F(TableFilesTest, AFileWithSeveralDefaultFacesOpensWithAllOfThem) {
  Stage& stage = *project().stages[0];
  stage.SetFigure(Picture("figure.png", 20, 40, kit::GetColour(10, 10, 10)), true);
  stage.AddDefaultFace();
  stage.faces[1]->SetName("二つ目");
  ASSERT_TRUE(SaveAndReopen(Path("doll.svw")));
  const Stage& back = *project().stages[0];
  ASSERT_EQ(back.faceCount, 2);
  EXPECT_EQ(back.faces[0]->isDefault, 1);
  EXPECT_EQ(back.faces[1]->isDefault, 1);
  EXPECT_EQ(back.faces[1]->name, "二つ目");
}

// The title tells whether the project is what its file holds: marked when any part of the file
// did not load, since the next overwrite would drop it for good.
TEST_F(TableFilesTest, AnOpenThatLeftAPartOutLeavesTheTitleMarked) {
  ComposeThreeStages();
  Command(editor::kCommandSave, Path("doll.svw"));
  const struct {
    const char* missing;  // "" for none
    const char* title;
  } cases[] = {
      {"", kPlainTitle},        {"figure.png", kMarkedTitle}, {"back.png", kMarkedTitle},
      {"music.wav", kMarkedTitle}, {"hat.png", kMarkedTitle},   {"b.png", kMarkedTitle},
      {"bye.png", kMarkedTitle},  // a word of the second stage
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    const std::string missing = Path(c.missing);
    const std::string bytes = *c.missing != '\0' ? ReadBytes(missing) : "";
    if (!bytes.empty()) {
      std::remove(missing.c_str());
    }
    Command(editor::kCommandNew);
    Boxes().clear();
    Command(editor::kCommandOpen, Path("doll.svw"));
    EXPECT_EQ(Boxes().size(), bytes.empty() ? 0u : 1u);
    EXPECT_EQ(CurrentPath(), Path("doll.svw"));
    EXPECT_TRUE(OverwriteEnabled());
    table_->Update();
    EXPECT_EQ(Title(), c.title);
    if (!bytes.empty()) {
      WriteBytes(missing, bytes);
    }
  }
}

// A FIFO is never waited on: in a picture's place it is a picture that cannot be read, in the
// work file's place a file that cannot be opened.
TEST_F(TableFilesTest, FifosInPlaceOfAPictureOrOfTheWorkFileAreFilesThatCannotBeRead) {
  Stage& stage = *project().stages[0];
  for (const char* name : {"one.png", "two.png"}) {
    stage.AddFashionItem(Picture(name, 20, 20, kit::GetColour(1, 2, 3)), package::kCategoryTops);
  }
  ASSERT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
  ASSERT_EQ(std::remove(Path("one.png").c_str()), 0);
  ASSERT_TRUE(MakeFifo(Path("one.png")));
  EXPECT_TRUE(EndsBeforeDeadline(Path("one.png"), [&] { EXPECT_TRUE(Open(Path("doll.svw"))); }));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path("one.png"))});
  ASSERT_EQ(project().stages[0]->fashionCount, 1);

  Boxes().clear();
  ASSERT_TRUE(MakeFifo(Path("fifo.svw")));
  EXPECT_TRUE(EndsBeforeDeadline(Path("fifo.svw"), [&] { Command(editor::kCommandOpen, Path("fifo.svw")); }));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(project().stages[0]->fashionCount, 1);
  EXPECT_EQ(CurrentPath(), "none");
}

// A name keeps its valid characters and shows a mark for each byte that is not Shift-JIS; a
// save keeps the marks where they were. A path with such a byte names no file at all, and its
// read-error box shows it with the mark.
TEST_F(TableFilesTest, BytesThatAreNotShiftJisShowAsMarksInNamesAndLoadNothingInPaths) {
  ComposeThreeStages();
  ASSERT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
  auto image = std::make_unique<package::WorkFile>();
  ASSERT_TRUE(package::ReadRecordFile(Path("doll.svw"), *image));
  std::string bag;
  ASSERT_TRUE(sys::Utf8ToSjis("鞄", bag));
  const std::string damagedName = bag + "\xFD" + bag;  // a byte that begins no character
  std::memcpy(image->stages[0].fashion[1].name, damagedName.c_str(), damagedName.size() + 1);
  std::string path = image->stages[0].words[0].path;  // ASCII: the same in UTF-8
  const size_t nameStart = path.rfind('/') + 1;
  std::string shown = path;
  shown.insert(nameStart, sys::kReplacementMark);
  path.insert(nameStart, "\xFD");
  std::memcpy(image->stages[0].words[0].path, path.c_str(), path.size() + 1);
  ASSERT_TRUE(package::WriteWorkFile(Path("damaged.svw"), *image));

  ASSERT_TRUE(Open(Path("damaged.svw")));
  const std::string marked = "鞄" + std::string(sys::kReplacementMark) + "鞄";
  EXPECT_EQ(project().stages[0]->fashionItems[1]->name, marked);
  EXPECT_EQ(project().stages[0]->wordCount, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(shown)});

  ASSERT_TRUE(SaveAndReopen(Path("again.svw")));
  EXPECT_EQ(project().stages[0]->fashionItems[1]->name, marked);
  ASSERT_TRUE(package::ReadRecordFile(Path("again.svw"), *image));
  EXPECT_EQ(std::string(image->stages[0].fashion[1].name), bag + package::kMarkByte + bag);
}

TEST_F(TableFilesTest, ADamagedFileNeverLeavesASelectionOrTheCurrentStageNamingNothing) {
  ComposeThreeStages();
  table_->ClearWorkBuffer();
  package::FillWorkFile(editor::TakeSnapshot(project()), table_->workFileImage);
  package::WorkFile& image = table_->workFileImage;
  image.currentStage = 7;
  image.stages[0].selectedFashion = 40;
  image.stages[0].selectedFace = -1;  // with faces
  image.stages[0].selectedWord = -5;
  image.stages[1].selectedFashion = 0;  // with no items
  image.stages[1].fashion[0].category = 77;  // taken as stored
  std::memcpy(image.stages[1].fashion[0].path, "/nowhere.png", 13);
  ASSERT_TRUE(package::WriteWorkFile(Path("damaged.svw"), image));
  ASSERT_TRUE(Open(Path("damaged.svw")));
  EXPECT_EQ(project().count, 3);
  EXPECT_EQ(project().current, 2);
  const Stage& first = *project().stages[0];
  EXPECT_EQ(first.selFashion, 1);
  EXPECT_EQ(first.selFace, 2);
  EXPECT_EQ(first.selWord, 0);
  EXPECT_EQ(project().stages[1]->fashionCount, 0);
  EXPECT_EQ(project().stages[1]->selFashion, -1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText("/nowhere.png")});
}

TEST_F(TableFilesTest, ASaveThatCannotBeWrittenReportsAndKeepsTheOldFile) {
  ComposeThreeStages();
  WriteBytes(Path("doll.svw"), "the old work");
  ASSERT_TRUE(sys::CreateFolder(Path("folder.svw")));
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {Path("new.svw"), EACCES},  // a new file in a folder that takes none
      {Path("folder.svw"), EISDIR},
      {Path("missing/doll.svw"), ENOENT},
  };
  for (const Case& c : cases) {
    Boxes().clear();
    {
      std::unique_ptr<ReadOnlyFolder> locked;
      if (c.error == EACCES) {
        locked = std::make_unique<ReadOnlyFolder>(folder_);
      }
      EXPECT_FALSE(table_->SaveWorkFile(c.path)) << c.path;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.path + ": " + std::strerror(c.error)}) << c.path;
  }
  EXPECT_EQ(ReadBytes(Path("doll.svw")), "the old work");
  EXPECT_FALSE(sys::FileExists(Path("new.svw")));
  EXPECT_EQ(project().count, 3);
}

// The work file is replaced as a careful editor replaces it: a link stays a link and its target
// keeps its mode, and a writable file in a folder that takes no new file is written in place.
TEST_F(TableFilesTest, ASaveKeepsALinkTheModeAndAFileInAFolderThatTakesNoNewFile) {
  ComposeThreeStages();
  ASSERT_TRUE(sys::CreateFolder(Path("real")));
  WriteBytes(Path("real/doll.svw"), "older");
  ASSERT_EQ(chmod(Path("real/doll.svw").c_str(), 0600), 0);
  ASSERT_EQ(symlink(Path("real/doll.svw").c_str(), Path("doll.svw").c_str()), 0);
  EXPECT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
  struct stat status;
  ASSERT_EQ(lstat(Path("doll.svw").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(Path("real/doll.svw").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  project().current = 0;
  {
    ReadOnlyFolder locked(Path("real"));
    EXPECT_TRUE(table_->SaveWorkFile(Path("real/doll.svw")));
  }
  EXPECT_TRUE(Boxes().empty());
  ASSERT_TRUE(Open(Path("doll.svw")));
  EXPECT_EQ(project().count, 3);
  EXPECT_EQ(project().current, 0);
  std::vector<sys::FolderEntry> entries;
  ASSERT_TRUE(sys::ListFolder(Path("real"), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "doll.svw");
}

// A save written in place that fails half-way, and whose putting back of the older work fails
// too, keeps the older work in a file of the temp folder; the box says where.
TEST_F(TableFilesTest, ASaveThatCannotPutTheOlderWorkBackNamesWhereItIsKept) {
  ComposeThreeStages();
  ASSERT_TRUE(sys::CreateFolder(Path("shared")));
  ASSERT_TRUE(sys::CreateFolder(Path("tmp")));
  WriteBytes(Path("shared/doll.svw"), "the older work");
  setenv("TMPDIR", Path("tmp").c_str(), 1);
  {
    ReadOnlyFolder locked(Path("shared"));
    FailWritesTo(Path("shared/doll.svw"), EIO, 2);
    EXPECT_FALSE(table_->SaveWorkFile(Path("shared/doll.svw")));
    StopFailingWrites();
  }
  unsetenv("TMPDIR");
  std::vector<sys::FolderEntry> kept;
  ASSERT_TRUE(sys::ListFolder(Path("tmp"), kept));
  ASSERT_EQ(kept.size(), 1u);
  const std::string keptPath = Path("tmp/" + kept[0].name);
  EXPECT_EQ(ReadBytes(keptPath), "the older work");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Path("shared/doll.svw") + ": " + std::strerror(EIO) +
                                              "\nIts former contents are kept in " + keptPath});
}

TEST_F(TableFilesTest, AnExportWritesThePackageAndLeavesProjectAndWorkStateAlone) {
  ComposeThreeStages();
  Modified() = 0;
  ASSERT_TRUE(table_->ExportPackage(Path("doll.svp")));
  EXPECT_TRUE(sys::FileExists(Path("doll.svp")));
  EXPECT_TRUE(sys::FileExists(Path("doll.svd")));
  EXPECT_FALSE(sys::FileExists(Path("doll")));
  const package::StageData& first = table_->stageData.stages[0];
  EXPECT_EQ(first.figureX, 300 - 224);
  EXPECT_EQ(first.fashionItems[0].x, 100 - 224);
  EXPECT_EQ(first.faces[0].isDefault, 1);
  EXPECT_EQ(package::NameText(first.faces[0].name), "いつもの顔");
  EXPECT_EQ(table_->stageData.stages[2].used, 1);
  EXPECT_EQ(table_->stageData.stages[3].used, 0);
  EXPECT_EQ(Modified(), 0);
  EXPECT_EQ(project().count, 3);
  EXPECT_EQ(project().current, 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TableFilesTest, AFailedExportShowsTheSystemTextAndTheAuthorKeepsEditing) {
  ComposeThreeStages();
  package::ProjectSnapshot before = editor::TakeSnapshot(project());
  std::remove(Path("bye.png").c_str());
  Modified() = 0;
  EXPECT_FALSE(table_->ExportPackage(Path("doll.svp")));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Path("bye.png") + ": " + std::strerror(ENOENT)});
  EXPECT_FALSE(sys::FileExists(Path("doll")));
  EXPECT_FALSE(sys::FileExists(Path("doll.svp")));
  EXPECT_FALSE(sys::FileExists(Path("doll.svd")));
  ExpectSameProject(editor::TakeSnapshot(project()), before);
  EXPECT_EQ(Modified(), 0);
}

TEST_F(TableFilesTest, SaveAndOpenMakeTheirFileCurrentAndEnableOverwriteUntilNew) {
  EXPECT_FALSE(OverwriteEnabled());
  EXPECT_EQ(CurrentPath(), "none");
  Command(editor::kCommandOverwrite);  // no work file yet: nothing
  EXPECT_FALSE(sys::FileExists(Path("none")));
  Change();
  ASSERT_EQ(Title(), kMarkedTitle);

  Command(editor::kCommandSave, Path("作業.svw"));
  EXPECT_TRUE(sys::FileExists(Path("作業.svw")));
  std::string sjis;
  ASSERT_TRUE(sys::Utf8ToSjis(Path("作業.svw"), sjis));
  EXPECT_EQ(CurrentPath(), sjis);  // in Shift-JIS, as a record field holds it
  EXPECT_EQ(Settings().LastFolder(), folder_);
  EXPECT_TRUE(OverwriteEnabled());
  EXPECT_EQ(Modified(), 0);
  EXPECT_EQ(Title(), kPlainTitle);

  Change();
  ASSERT_EQ(Title(), kMarkedTitle);
  Command(editor::kCommandOverwrite);
  EXPECT_EQ(Title(), kPlainTitle);
  ASSERT_TRUE(Open(Path("作業.svw")));
  EXPECT_EQ(project().stages[0]->wordCount, 2);  // the overwrite wrote the second change

  Command(editor::kCommandNew);
  EXPECT_FALSE(OverwriteEnabled());
  Command(editor::kCommandOpen, Path("作業.svw"));
  EXPECT_TRUE(OverwriteEnabled());
  EXPECT_EQ(project().stages[0]->wordCount, 2);
  EXPECT_EQ(Modified(), 0);  // although loading the parts marked the work
  table_->Update();
  EXPECT_EQ(Title(), kPlainTitle);
}

TEST_F(TableFilesTest, CancelledDialogsAndFilesThatCannotBeOpenedChangeNothing) {
  Command(editor::kCommandSave, Path("first.svw"));
  Change();
  const std::string written = ReadBytes(Path("first.svw"));
  for (editor::CommandId id : {editor::kCommandExport, editor::kCommandOpen, editor::kCommandSave}) {
    Command(id);
  }
  std::string foreign(sizeof(package::WorkFile), '\0');
  foreign.replace(0, 9, "Ver.9.9.9");
  WriteBytes(Path("foreign.svw"), foreign);
  ASSERT_TRUE(sys::CreateFolder(Path("elsewhere")));
  Command(editor::kCommandOpen, Path("elsewhere/missing.svw"));
  EXPECT_EQ(Settings().LastFolder(), Path("elsewhere"));  // remembered all the same
  Command(editor::kCommandOpen, Path("foreign.svw"));
  EXPECT_EQ(project().stages[0]->wordCount, 1);
  EXPECT_EQ(CurrentPath(), Path("first.svw"));
  EXPECT_EQ(Title(), kMarkedTitle);
  EXPECT_TRUE(Boxes().empty());
  // A later overwrite still goes to the file that was current.
  Command(editor::kCommandOverwrite);
  EXPECT_NE(ReadBytes(Path("first.svw")), written);
  EXPECT_EQ(Title(), kPlainTitle);
}

TEST_F(TableFilesTest, FailedSavesReportAndLeavePathOverwriteFlagAndTitleAsTheyWere) {
  ASSERT_TRUE(sys::CreateFolder(Path("folder.svw")));
  Change();
  Command(editor::kCommandSave, Path("folder.svw"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Path("folder.svw") + ": " + std::strerror(EISDIR)});
  EXPECT_EQ(CurrentPath(), "none");
  EXPECT_FALSE(OverwriteEnabled());
  EXPECT_EQ(Title(), kMarkedTitle);

  Command(editor::kCommandSave, Path("doll.svw"));
  const std::string saved = ReadBytes(Path("doll.svw"));
  Change();
  Boxes().clear();
  {
    ReadOnlyFolder locked(folder_);
    ReadOnlyFolder lockedFile(Path("doll.svw"));  // else it would be written in place
    Command(editor::kCommandOverwrite);
    Command(editor::kCommandSave, Path("other.svw"));
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Path("doll.svw") + ": " + std::strerror(EACCES),
                                               Path("other.svw") + ": " + std::strerror(EACCES)}));
  EXPECT_EQ(CurrentPath(), Path("doll.svw"));
  EXPECT_TRUE(OverwriteEnabled());
  EXPECT_EQ(Title(), kMarkedTitle);
  EXPECT_EQ(ReadBytes(Path("doll.svw")), saved);
  EXPECT_EQ(project().stages[0]->wordCount, 2);
}

TEST_F(TableFilesTest, TheExportCommandRemembersItsFolderAndLeavesTheWorkFileState) {
  Command(editor::kCommandSave, Path("doll.svw"));
  Change();
  ASSERT_TRUE(sys::CreateFolder(Path("out")));
  Command(editor::kCommandExport, Path("out/doll.svp"));
  EXPECT_TRUE(sys::FileExists(Path("out/doll.svp")));
  EXPECT_TRUE(sys::FileExists(Path("out/doll.svd")));
  EXPECT_EQ(Settings().LastFolder(), Path("out"));
  EXPECT_EQ(CurrentPath(), Path("doll.svw"));
  EXPECT_TRUE(OverwriteEnabled());
  EXPECT_EQ(Title(), kMarkedTitle);
  // A failed export changes none of it either.
  Command(editor::kCommandExport, Path("missing/doll.svp"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Path("missing/doll.svp") + ": " + std::strerror(ENOENT)});
  EXPECT_EQ(CurrentPath(), Path("doll.svw"));
  EXPECT_EQ(Title(), kMarkedTitle);
}

// A package named as its own stage data file, in any case of the extension, would leave one
// file for both, and the viewer no archive: the export is refused before anything is written,
// with a box that says why, also over a file of that name chosen in the dialog.
TEST_F(TableFilesTest, APackageNamedAsItsStageDataFileIsRefusedBeforeAnythingIsWritten) {
  ComposeThreeStages();
  WriteBytes(Path("x.svd"), "the author's file");
  const std::vector<std::string> files = Listing();
  for (const char* name : {"x.svd", "x.SVD", "x.sVd"}) {
    Boxes().clear();
    Command(editor::kCommandExport, Path(name));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"エクスポートエラー: " + Path(name) +
                                                "はステージデータファイル(*.svd)と同じ名前になる為、"
                                                "エクスポートできません"});
    EXPECT_EQ(Listing(), files) << name;
    EXPECT_EQ(ReadBytes(Path("x.svd")), "the author's file");
  }
}

// A name the system can hold saves whatever the length of the temporary file's name would be.
TEST_F(TableFilesTest, WorkFilesNamedUpToTheSystemsLimitSaveAndBecomeCurrent) {
  // 249 bytes of UTF-8 before ".svw"; and a path of exactly 255 bytes in Shift-JIS.
  for (const std::string& path : {Path(Katakana(83) + ".svw"), ShiftJisPath(255, ".svw")}) {
    Change();
    Command(editor::kCommandSave, path);
    EXPECT_TRUE(Boxes().empty()) << path;
    EXPECT_TRUE(sys::FileExists(path)) << path;
    EXPECT_EQ(package::NameText(frame::AppState::Instance().currentPath), path);
    EXPECT_EQ(Title(), kPlainTitle);
    std::vector<sys::FolderEntry> entries;
    ASSERT_TRUE(sys::ListFolder(RemoveLastName(path), entries));
    for (const sys::FolderEntry& entry : entries) {
      EXPECT_NE(entry.name.rfind(".sorvane-", 0), 0u) << "a temporary file was left";
    }
  }
}

// A Save dialog's path that no record field can hold is not written: its box names the path
// and the reason, and the project, its file and the title stay as they were.
TEST_F(TableFilesTest, ASaveTargetNoRecordFieldCanHoldIsRefusedWithItsReason) {
  struct Case {
    editor::CommandId command;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {editor::kCommandSave, ShiftJisPath(256, ".svw"), ENAMETOOLONG},
      {editor::kCommandSave, Path("café.svw"), EILSEQ},
      {editor::kCommandExport, ShiftJisPath(256, ".svp"), ENAMETOOLONG},
      {editor::kCommandExport, Path("캐릭터.svp"), EILSEQ},
      // Shift-JIS would bring them back as "a～b" and "A\B": 上書き保存 would miss the file.
      {editor::kCommandSave, Path("a〜b.svw"), EILSEQ},
      {editor::kCommandExport, Path("A¥B.svp"), EILSEQ},
  };
  ComposeThreeStages();
  Command(editor::kCommandSave, Path("doll.svw"));
  Change();
  const package::ProjectSnapshot before = editor::TakeSnapshot(project());
  const std::vector<std::string> files = Listing();
  const std::string lastFolder = Settings().LastFolder();
  for (const Case& c : cases) {
    Boxes().clear();
    Command(c.command, c.path);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.path + ": " + std::strerror(c.error)});
    EXPECT_FALSE(sys::FileExists(c.path)) << c.path;
    EXPECT_EQ(Listing(), files) << c.path;
    ExpectSameProject(editor::TakeSnapshot(project()), before);
    EXPECT_EQ(CurrentPath(), Path("doll.svw"));
    EXPECT_EQ(Settings().LastFolder(), lastFolder);
    EXPECT_EQ(Title(), kMarkedTitle);
  }
}

}  // namespace
