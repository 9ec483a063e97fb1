// The creator's screen frame by frame: dispatch, confirmations, the enable rules, the menu
// and page commands, F1 and the title marker, with input pushed as SDL events.
#include "editor/table.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "table_frames.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "tests/samples/tone_wav.h"
#include "tests/wait_until.h"

namespace {

using editor::CommandId;

using editor::Stage;

// Initialize runs a second time here, on the table the fixture already initialised; changePending
// and fadeInFrames are set to non-zero values first, so the checks show that Initialize resets
// them, along with the stage list, the dialog state and the page mode.
TEST_F(TableTest, InitializeMakesTheSceneCurrentWithOneEmptyStageAndNoDialog) {
  table_->changePending = 1;
  table_->fadeInFrames = 7;
  table_->Initialize();
  EXPECT_EQ(table_->active, 1);
  EXPECT_EQ(table_->changePending, 0);
  EXPECT_EQ(table_->fadeInFrames, 0);
  EXPECT_EQ(table_->project->count, 1);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_EQ(table_->dialogKind, editor::kNoConfirm);
  EXPECT_EQ(table_->pendingCommand, editor::kNoCommand);
  EXPECT_EQ(Panel().mode, editor::kModeNone);
}

// Each case builds a fresh project with `count` stages, calling AddStage count-1 times after
// NewProject. It sets `current` directly and calls UpdateEnables without running a frame, so that
// call alone decides the menu state. For example, {9, 8} is the last of nine stages: up is
// enabled, down is not, and add and copy are both off.
TEST_F(TableTest, MenuEnablesFollowCountAndCurrent) {
  struct Case {
    int count, current;
    bool deleteStage, up, down, addAndCopy;
  } cases[] = {
      {1, 0, false, false, false, true}, {2, 0, true, false, true, true},
      {3, 2, true, true, false, true},   {5, 2, true, true, true, true},
      {9, 8, true, true, false, false},  {9, 0, true, false, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.count << " stages, current " << test.current);
    table_->NewProject();
    for (int i = 1; i < test.count; ++i) {
      table_->project->AddStage();
    }
    table_->project->current = test.current;
    table_->UpdateEnables();
    // The enabled state is read from the menu panel, not worked out from the project, so these
    // checks show that UpdateEnables wrote the rule into the panel.
    const auto enabled = [&](CommandId id) { return table_->menuPanel.IsEnabled(id); };
    EXPECT_EQ(enabled(6), test.deleteStage);
    EXPECT_EQ(enabled(8), test.up);
    EXPECT_EQ(enabled(9), test.down);
    EXPECT_EQ(enabled(5), test.addAndCopy);
    EXPECT_EQ(enabled(7), test.addAndCopy);
  }
}

// With confirmDelete at 0 the delete acts at the click, with no dialog. Each added stage becomes
// current, so two adds leave three stages with current 2. Keeping the pointer `third` shows that a
// move shifts the Stage objects in `stages` and that `current` follows the moved stage. The copy
// is added last and made current, so deleting it puts `third` back at index 2.
TEST_F(TableTest, StageCommandsAddCopyMoveAndDelete) {
  Settings().confirmDelete = 0;
  Menu(editor::kCommandAddStage);
  Menu(editor::kCommandAddStage);
  editor::Project& project = *table_->project;
  ASSERT_EQ(project.count, 3);
  EXPECT_EQ(project.current, 2);
  Stage* third = project.stages[2].get();
  Menu(editor::kCommandStageUp);  // stage 3 becomes stage 2, still current
  EXPECT_EQ(project.stages[1].get(), third);
  EXPECT_EQ(project.current, 1);
  Menu(editor::kCommandStageDown);
  EXPECT_EQ(project.stages[2].get(), third);
  EXPECT_EQ(project.current, 2);
  Menu(editor::kCommandStageDown);  // already last: disabled
  EXPECT_EQ(project.current, 2);
  Menu(editor::kCommandCopyStage);
  EXPECT_EQ(project.count, 4);
  EXPECT_EQ(project.current, 3);
  Menu(editor::kCommandDeleteStage);
  EXPECT_EQ(project.count, 3);
  EXPECT_EQ(Settings().panelsVisible, 1);
  EXPECT_EQ(project.stages[2].get(), third);
}

// The release decides the click. Pressing on New and releasing on add-stage opens no dialog and
// adds a stage. Pressing on add-stage and releasing on a stage tab selects that stage and adds
// nothing.
TEST_F(TableTest, PressOnOneButtonAndReleaseOnAnotherRunsTheSecond) {
  PressAndRelease(PointOf(editor::kCommandNew), PointOf(editor::kCommandAddStage));
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_EQ(table_->project->count, 2);
  PressAndRelease(PointOf(editor::kCommandAddStage), StageTab(0));  // the first stage's tab
  EXPECT_EQ(table_->project->count, 2);
  EXPECT_EQ(table_->project->current, 0);
}

// The items are added on the fashion page, but the strip is clicked on the about page, so the
// strip boxes must answer whatever page is shown. Pressing box 0 and releasing on box 2 selects 2,
// because the release box wins.
TEST_F(TableTest, StripBoxReleasedOnSelectsOnAnyPage) {
  Menu(editor::kCommandFashionPage);
  for (const char* name : {"a", "b", "c"}) {
    AddWith(PointOf(editor::kCommandAddFashion), name);
  }
  ASSERT_EQ(Current().fashionCount, 3);
  Menu(editor::kCommandAboutPage);
  PressAndRelease(FashionBox(0), FashionBox(2));
  EXPECT_EQ(Current().selFashion, 2);
  ClickAt(FashionBox(0));
  EXPECT_EQ(Current().selFashion, 0);
  EXPECT_EQ(Current().fashionItems[0]->visible, 1);  // a click selects only
}

// Both confirm settings are turned off, yet New still opens its own dialog, and pendingCommand
// holds New until the dialog is answered. Cancel keeps the very same Project object, compared by
// pointer, with its two stages. OK replaces it with a one-stage project.
TEST_F(TableTest, NewAlwaysAsksAndCancelKeepsTheProject) {
  Settings().confirmOverwrite = 0;
  Settings().confirmDelete = 0;
  Menu(editor::kCommandAddStage);
  const editor::Project* before = table_->project.get();
  Menu(editor::kCommandNew);
  EXPECT_EQ(table_->dialogOpen, 1);
  EXPECT_EQ(table_->dialogKind, editor::kConfirmNew);
  EXPECT_EQ(table_->pendingCommand, editor::kCommandNew);
  Shot("table_new_dialog");
  ClickAt(DialogCancel(*table_));
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_EQ(table_->pendingCommand, editor::kNoCommand);
  EXPECT_EQ(table_->project.get(), before);
  EXPECT_EQ(table_->project->count, 2);
  Menu(editor::kCommandNew);
  ClickAt(DialogOk(*table_));
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_EQ(table_->project->count, 1);
}

// A delete case: the page to open, the button to click there, and a name that ExpectDeleted uses
// to choose what to check.
struct DeleteCase {
  const char* name;
  CommandId page;
  CommandId button;
};

// The stage and music deletes both sit on the base page; each item page has its own remove
// command.
constexpr DeleteCase kDeletes[] = {
    {"stage", editor::kCommandBasePage, editor::kCommandDeleteStage},
    {"bgm", editor::kCommandBasePage, editor::kCommandDeleteBgm},
    {"fashion", editor::kCommandFashionPage, editor::kFashionCommands.remove},
    {"face", editor::kCommandFacePage, editor::kFaceCommands.remove},
    {"word", editor::kCommandWordPage, editor::kWordCommands.remove},
};

// Fill() gives each delete something to remove on the first stage: a second stage, music,
// and two of each item list.
void ExpectDeleted(const DeleteCase& test, const editor::Table& table, bool deleted) {
  // Only stage 0 is checked, since Fill leaves it current. A name that matches none of the first
  // four branches is checked as a word delete.
  const Stage& stage = *table.project->stages[0];
  const std::string which = test.name;
  if (which == "stage") {
    EXPECT_EQ(table.project->count, deleted ? 1 : 2);
  } else if (which == "bgm") {
    EXPECT_EQ(stage.bgm == nullptr, deleted);
  } else if (which == "fashion") {
    EXPECT_EQ(stage.fashionCount, deleted ? 1 : 2);
  } else if (which == "face") {
    EXPECT_EQ(stage.faceCount, deleted ? 1 : 2);
  } else {
    EXPECT_EQ(stage.wordCount, deleted ? 1 : 2);
  }
}

class TableDeleteTest : public TableTest {
 protected:
  // LoadFigure brings a default face, so adding one more face gives two. Each answer is queued
  // before its click because the scripted chooser takes it when the button runs. Adding a stage
  // makes the new stage current, so `current` is set back to 0 so that every delete acts on the
  // filled first stage.
  void Fill() {
    LoadFigure();  // with its default face
    Answers().push_back(Sound("music.wav"));
    ClickAt(PointOf(editor::kCommandLoadBgm));
    Menu(editor::kCommandFashionPage);
    AddWith(PointOf(editor::kCommandAddFashion), "hat");
    AddWith(PointOf(editor::kCommandAddFashion), "cap");
    Menu(editor::kCommandFacePage);
    AddWith(PointOf(editor::kCommandAddFace), "smile");
    Menu(editor::kCommandWordPage);
    AddWith(PointOf(editor::kCommandAddWord), "hello");
    AddWith(PointOf(editor::kCommandAddWord), "bye");
    Menu(editor::kCommandAddStage);
    table_->project->current = 0;
  }
};

// NewProject starts each case from one empty stage before Fill; the fashion count check confirms
// that Fill worked before the delete is judged.
TEST_F(TableDeleteTest, WithConfirmDeleteOffEachDeleteActsAtTheClick) {
  Settings().confirmDelete = 0;
  for (const DeleteCase& test : kDeletes) {
    SCOPED_TRACE(test.name);
    table_->NewProject();
    Fill();
    ASSERT_EQ(Current().fashionCount, 2);
    Menu(test.page);
    ClickAt(PointOf(test.button));
    EXPECT_EQ(table_->dialogOpen, 0);
    ExpectDeleted(test, *table_, true);
  }
}

// confirmDelete is left as the fixture sets it, which this test expects to ask. Cancel must leave
// everything in place, and the same button clicked again and confirmed with OK must then delete.
TEST_F(TableDeleteTest, WithConfirmDeleteOnEachDeleteAsksAndCancelKeepsEverything) {
  for (const DeleteCase& test : kDeletes) {
    SCOPED_TRACE(test.name);
    table_->NewProject();
    Fill();
    Menu(test.page);
    ClickAt(PointOf(test.button));
    EXPECT_EQ(table_->dialogOpen, 1);
    EXPECT_EQ(table_->dialogKind, editor::kConfirmDelete);
    ClickAt(DialogCancel(*table_));
    EXPECT_EQ(table_->dialogOpen, 0);
    ExpectDeleted(test, *table_, false);
    ClickAt(PointOf(test.button));
    ClickAt(DialogOk(*table_));
    ExpectDeleted(test, *table_, true);
  }
}

// OK removes the item that was selected when the dialog opened. While the dialog is open, a click
// on the cap's box leaves the selection on the hat. Removing index 0 moves the cap to index 0,
// which is checked by pointer.
TEST_F(TableDeleteTest, OkDeletesTheItemSelectedWhenTheDialogOpened) {
  Fill();
  Menu(editor::kCommandFashionPage);
  const editor::FashionItem* cap = Current().fashionItems[1].get();
  ClickAt(FashionBox(0));  // select the hat
  ClickAt(PointOf(editor::kFashionCommands.remove));
  ASSERT_EQ(table_->dialogOpen, 1);
  ClickAt({296 + 14, 44});  // the cap's box: the strips do not answer now
  EXPECT_EQ(Current().selFashion, 0);
  ClickAt(DialogOk(*table_));
  ASSERT_EQ(Current().fashionCount, 1);
  EXPECT_EQ(Current().fashionItems[0].get(), cap);
}

// While the New dialog is open, a press, move and release over the figure leaves its x unchanged,
// and an F1 tap leaves panelsVisible at 1. After Cancel, each tap flips it: to 0, then back to 1.
TEST_F(TableTest, WhileADialogIsOpenNothingDragsAndF1DoesNothing) {
  LoadFigure();
  const int x = Current().figure->x;
  Menu(editor::kCommandNew);
  ASSERT_EQ(table_->dialogOpen, 1);
  const Point onFigure{Current().figure->x + 50, Current().figure->y + 100};
  MoveAndPush(onFigure.x, onFigure.y, true);
  Frame();
  MoveMouse(onFigure.x + 40, onFigure.y);
  Frame();
  PushButton(false);
  Frame();
  EXPECT_EQ(Current().figure->x, x);
  TapF1();
  EXPECT_EQ(Settings().panelsVisible, 1);
  ClickAt(DialogCancel(*table_));
  TapF1();
  EXPECT_EQ(Settings().panelsVisible, 0);
  TapF1();
  EXPECT_EQ(Settings().panelsVisible, 1);
}

// Enter finishes the rename in the same frame in which the release over New opens its dialog. Both
// must take effect: the dialog opens and the word's name gains "!".
TEST_F(TableTest, NameCommittedInTheFrameInWhichNewOpensItsDialogStillRenames) {
  Menu(editor::kCommandWordPage);
  AddWith(PointOf(editor::kCommandAddWord), "hello");
  Frame();  // the field takes the word's name
  const std::string name = Current().words[0]->name;
  ClickAt(PointOf(editor::kWordCommands.rename));
  ASSERT_TRUE(Panel().NameField(package::kWordKind).IsActive());
  Type("!");
  // One frame: Enter finishes the name while the mouse releases over 新規作成.
  MoveAndPush(PointOf(editor::kCommandNew).x, PointOf(editor::kCommandNew).y, true);
  Frame();
  TapKey(SDL_SCANCODE_RETURN);
  MoveAndPush(PointOf(editor::kCommandNew).x, PointOf(editor::kCommandNew).y, false);
  Frame();
  EXPECT_EQ(table_->dialogOpen, 1);
  EXPECT_EQ(Current().words[0]->name, name + "!");
}

// The arrows follow the selection's place in the list. With one item neither is enabled; with the
// last of two selected only prev is; with the first selected only next is. The name field shows
// the selected item's name.
TEST_F(TableTest, ItemPageEnablesFollowTheList) {
  Menu(editor::kCommandFashionPage);
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.toggle), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.rename), 0);
  AddWith(PointOf(editor::kCommandAddFashion), "hat");
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.toggle), 1);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.remove), 1);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.prev), 0);  // one item: neither arrow
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.next), 0);
  EXPECT_EQ(Panel().NameField(package::kFashionKind).text, Current().fashionItems[0]->name);
  AddWith(PointOf(editor::kCommandAddFashion), "cap");
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.prev), 1);  // the new one, last, is selected
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.next), 0);
  ClickAt(FashionBox(0));
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.prev), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.next), 1);
  EXPECT_EQ(Panel().NameField(package::kFashionKind).text, Current().fashionItems[0]->name);
  // A selection that names no item counts as none.
  Current().selFashion = 5;
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.toggle), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.next), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.rename), 0);
  // Called directly, without the panel's enable check, toggle and remove still do nothing while
  // the selection names no item, so the count stays 2.
  table_->RunPanelCommand(editor::kFashionCommands.toggle);
  table_->RunPanelCommand(editor::kFashionCommands.remove);
  EXPECT_EQ(Current().fashionCount, 2);
  // A valid selection is set back and confirmations are turned off, so two remove clicks empty the
  // list. Then every item command is off and the name field is cleared.
  Current().selFashion = 1;
  Settings().confirmDelete = 0;
  ClickAt(PointOf(editor::kFashionCommands.remove));
  ClickAt(PointOf(editor::kFashionCommands.remove));
  Frame();
  EXPECT_EQ(Current().fashionCount, 0);
  const editor::ItemCommands& ids = editor::kFashionCommands;
  for (CommandId id : {ids.toggle, ids.prev, ids.next, ids.remove}) {
    EXPECT_EQ(Panel().IsEnabled(id), 0);
  }
  EXPECT_EQ(Panel().IsEnabled(editor::kFashionCommands.rename), 0);
  EXPECT_EQ(Panel().NameField(package::kFashionKind).text, "");
}

// The slots are filled through Stage directly, without the panel; `i % 6` cycles the second
// argument through 0 to 5. Once the lists are full, every add-fashion button and add-word are
// disabled, and even a direct RunPanelCommand adds nothing.
TEST_F(TableTest, ThirtyTwoItemsDisableEveryAddButton) {
  Stage& stage = Current();
  const std::string picture = Picture("i.png", 8, 8, kit::GetColour(1, 2, 3));
  for (int i = 0; i < package::kFashionSlots; ++i) {
    stage.AddFashionItem(picture, i % 6);
  }
  for (int i = 0; i < package::kWordSlots; ++i) {
    stage.AddWord(picture);
  }
  Frame();
  for (const editor::ButtonPlace& add : editor::kAddFashionButtons) {
    EXPECT_EQ(Panel().IsEnabled(add.id), 0);
  }
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandAddWord), 0);
  table_->RunPanelCommand(editor::kCommandAddFashion);  // even called, it adds nothing
  EXPECT_EQ(stage.fashionCount, package::kFashionSlots);
}

// Adding a face is disabled until there is a figure. The default face that comes with the figure
// can be renamed but neither toggled nor removed. Once an added face is selected, toggle and
// remove become enabled. Moving the default face with next puts it at index 1, still the default
// and still selected, and a rename appends to its existing name.
TEST_F(TableTest, FacesNeedAFigureAndTheDefaultFaceMovesAndRenamesButStays) {
  Menu(editor::kCommandFacePage);
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandAddFace), 0);
  LoadFigure();
  Menu(editor::kCommandFacePage);
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandAddFace), 1);
  ASSERT_EQ(Current().faceCount, 1);
  EXPECT_EQ(Panel().IsEnabled(editor::kFaceCommands.toggle), 0);  // the default face
  EXPECT_EQ(Panel().IsEnabled(editor::kFaceCommands.remove), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kFaceCommands.rename), 1);
  AddWith(PointOf(editor::kCommandAddFace), "smile");
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kFaceCommands.toggle), 1);
  EXPECT_EQ(Panel().IsEnabled(editor::kFaceCommands.remove), 1);
  ClickAt(FaceBox(0));  // the default face's box
  Frame();
  ClickAt(PointOf(editor::kFaceCommands.next));
  EXPECT_EQ(Current().faces[1]->isDefault, 1);
  EXPECT_EQ(Current().selFace, 1);
  ClickAt(PointOf(editor::kFaceCommands.rename));
  Type("x");
  TapKey(SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_EQ(Current().faces[1]->name, "デフォルトx");
}

// Adding words puts " *" on the title. The title is then reset directly, so the later check shows
// that a move or a toggle marks it too. Prev moves b to the front, and the selection follows it.
// Two toggles bring b's visibility back to 1, yet the title is still marked.
TEST_F(TableTest, MoveAndToggleChangeOrderAndVisibilityAndMarkTheTitle) {
  Menu(editor::kCommandWordPage);
  AddWith(PointOf(editor::kCommandAddWord), "a");
  AddWith(PointOf(editor::kCommandAddWord), "b");
  Frame();
  ASSERT_EQ(Title(), "ソルヴァン作成ツール *");
  kit::SetWindowTitle("ソルヴァン作成ツール");
  const editor::Word* b = Current().words[1].get();
  ClickAt(PointOf(editor::kWordCommands.prev));
  EXPECT_EQ(Current().words[0].get(), b);
  EXPECT_EQ(Current().selWord, 0);
  ClickAt(PointOf(editor::kWordCommands.toggle));
  EXPECT_EQ(b->visible, 0);
  ClickAt(PointOf(editor::kWordCommands.toggle));
  EXPECT_EQ(b->visible, 1);
  Frame();
  EXPECT_EQ(Title(), "ソルヴァン作成ツール *");
}

// Play and stop are enabled opposite each other according to whether the music plays. WaitUntil
// holds off the stop until the sound has advanced, so the position saved at the stop is above
// zero. An extra frame shows that the position is kept, and Play carries on from it. Deleting the
// music while it plays clears `bgm` and leaves no live sound.
TEST_F(TableTest, MusicButtonsFollowThePlayingStateAndPlayResumes) {
  Menu(editor::kCommandBasePage);
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandPlayBgm), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandDeleteBgm), 0);
  Answers().push_back(Path("long.wav"));
  WriteBytes(Answers().back(), samples::ToneWav(5000));  // still playing when resumed
  ClickAt(PointOf(editor::kCommandLoadBgm));
  Frame();
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandPlayBgm), 1);
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandStopBgm), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandDeleteBgm), 1);
  ClickAt(PointOf(editor::kCommandPlayBgm));  // BGM再生
  Frame();
  const int sound = Current().bgm->sound;
  EXPECT_TRUE(kit::IsSoundPlaying(sound));
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandPlayBgm), 0);
  EXPECT_EQ(Panel().IsEnabled(editor::kCommandStopBgm), 1);
  ASSERT_TRUE(WaitUntil([&] { return kit::testing::SoundPosition(sound) > 0.0; }));
  ClickAt(PointOf(editor::kCommandStopBgm));
  Frame();
  EXPECT_FALSE(kit::IsSoundPlaying(sound));
  const double stoppedAt = kit::testing::SoundPosition(sound);
  EXPECT_GT(stoppedAt, 0.0);
  Frame();
  EXPECT_EQ(kit::testing::SoundPosition(sound), stoppedAt);  // kept while stopped
  ClickAt(PointOf(editor::kCommandPlayBgm));
  EXPECT_TRUE(kit::IsSoundPlaying(sound));
  Settings().confirmDelete = 0;
  ClickAt(PointOf(editor::kCommandDeleteBgm));  // while it plays
  EXPECT_EQ(Current().bgm, nullptr);
  EXPECT_EQ(kit::testing::LiveSoundCount(), 0);
}

// A click on the snap box writes the box's new state into the current stage only. A new stage
// starts at 0 while the box stays checked. The next click unchecks the box and writes 0, so the
// stage takes the box's state rather than flipping its own value.
TEST_F(TableTest, SnapBoxesCopyTheirStateIntoTheCurrentStage) {
  Menu(editor::kCommandBasePage);
  ClickAt(PointOf(editor::kCommandFashionSnap));
  EXPECT_EQ(Current().fashionSnap, 1);
  Menu(editor::kCommandAddStage);
  EXPECT_EQ(Current().fashionSnap, 0);
  EXPECT_TRUE(Panel().IsChecked(editor::kCommandFashionSnap));  // the box keeps its state
  ClickAt(PointOf(editor::kCommandFashionSnap));
  EXPECT_EQ(Current().fashionSnap, 0);
}

// Each check-box click flips its setting to 0, and each frame-colour radio writes its own value
// into frameColour. The last radio writes 0, so the loop also covers a zero value.
TEST_F(TableTest, ConfigPageWritesTheSettings) {
  Menu(editor::kCommandConfigPage);
  ClickAt(PointOf(editor::kCommandConfirmOverwrite));
  EXPECT_EQ(Settings().confirmOverwrite, 0);
  ClickAt(PointOf(editor::kCommandConfirmDelete));
  EXPECT_EQ(Settings().confirmDelete, 0);
  const struct {
    CommandId box;
    int32_t colour;
  } radios[] = {{editor::kCommandWhiteFrame, 4}, {editor::kCommandBlackFrame, 3}, {editor::kCommandRedFrame, 0}};
  for (const auto& radio : radios) {
    ClickAt(PointOf(radio.box));
    EXPECT_EQ(Settings().frameColour, radio.colour);
  }
}

// The title is not marked in the frame in which the figure moves; it is marked only once the frame
// of the release has run.
TEST_F(TableTest, DragMarksTheTitleFromTheNextFrame) {
  LoadFigure();
  Frame();
  kit::SetWindowTitle("ソルヴァン作成ツール");
  const Point on{Current().figure->x + 50, Current().figure->y + 100};
  MoveAndPush(on.x, on.y, true);
  Frame();
  MoveMouse(on.x + 20, on.y);
  Frame();
  EXPECT_EQ(Title(), "ソルヴァン作成ツール");  // the frame of the move
  PushButton(false);
  Frame();
  EXPECT_EQ(Title(), "ソルヴァン作成ツール *");
}

// New marks the title only when the project it replaces had an item. A word added straight into
// the stage is enough. An empty project keeps the unmarked title after OK.
TEST_F(TableTest, NewMarksTheTitleOnlyWhenTheOldProjectHadItems) {
  const struct {
    const char* name;
    bool withItem;
  } cases[] = {{"empty", false}, {"with a word", true}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.withItem) {
      Current().AddWord(Picture("w.png", 8, 8, kit::GetColour(1, 2, 3)));
    }
    Frame();
    kit::SetWindowTitle("ソルヴァン作成ツール");
    Menu(editor::kCommandNew);
    ClickAt(DialogOk(*table_));
    Frame();
    EXPECT_EQ(Title(), test.withItem ? "ソルヴァン作成ツール *" : "ソルヴァン作成ツール");
  }
}

// New, once confirmed, keeps the page that was showing, turns overwrite off in the menu panel, and
// leaves one stage.
TEST_F(TableTest, NewKeepsThePageAndDisablesOverwrite) {
  Menu(editor::kCommandWordPage);
  table_->menuPanel.SetEnabled(editor::kCommandOverwrite, true);
  Menu(editor::kCommandAddStage);
  Menu(editor::kCommandNew);
  ClickAt(DialogOk(*table_));
  EXPECT_EQ(Panel().mode, editor::kModeWord);
  EXPECT_EQ(table_->menuPanel.IsEnabled(editor::kCommandOverwrite), 0);
  EXPECT_EQ(table_->project->count, 1);
}

// Overwrite is enabled by hand before each click. With the setting at 1 it opens the overwrite
// dialog, which OK closes; with the setting at 0 it runs without a dialog, which dialogOpen being
// equal to `confirm` checks.
TEST_F(TableTest, OverwriteAsksOnlyWhenTheSettingSaysSo) {
  for (uint8_t confirm : {1, 0}) {
    Settings().confirmOverwrite = confirm;
    table_->menuPanel.SetEnabled(editor::kCommandOverwrite, true);
    Menu(editor::kCommandOverwrite);
    EXPECT_EQ(table_->dialogOpen, confirm);
    if (confirm == 1) {
      EXPECT_EQ(table_->dialogKind, editor::kConfirmOverwrite);
      ClickAt(DialogOk(*table_));
      EXPECT_EQ(table_->dialogOpen, 0);
    }
  }
}

// With `active` at 0, Draw leaves the cleared screen untouched, so sample points on the command
// column and the edit panel still read 0.
TEST_F(TableTest, InactiveTableDrawsNothing) {
  table_->active = 0;
  Clear();
  table_->Draw();
  EXPECT_EQ(Pixel(10, 10), 0u);
  EXPECT_EQ(Pixel(500, 700), 0u);
}

}  // namespace
