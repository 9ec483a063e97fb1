// Escape, the window's close box and "開く" ask before they throw unsaved work away, in the
// form of New's question; with the work saved they go on at once.
#include <gtest/gtest.h>

#include <string>

#include "editor/menu_panel.h"
#include "editor/table.h"
#include "frame/text_field.h"
#include "table_frames.h"

namespace {

class UnsavedWorkQuestionTest : public TableTest {
 protected:
  void File(editor::CommandId id) {
    const frame::HitArea area = editor::MenuPanel::AreaOf(id);
    ClickAt({(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2});
  }
  // A change the work file keeps, shown in the title from the next frame.
  void Change() {
    LoadFigure();
    ASSERT_NE(Current().figure, nullptr);
    Frame();
    ASSERT_EQ(Title(), "ソルヴァン作成ツール *");
  }
  void SaveWork() {
    Answers().push_back(Path("work.svw"));
    File(editor::kCommandSave);
    Frame();
    ASSERT_EQ(Title(), "ソルヴァン作成ツール");
  }
  void ExpectQuestion(editor::ConfirmKind kind, editor::CommandId pending, const char* title) {
    EXPECT_EQ(table_->dialogOpen, 1);
    EXPECT_EQ(table_->dialogKind, kind);
    EXPECT_EQ(table_->pendingCommand, pending);
    Clear();
    table_->Draw();
    EXPECT_TRUE(AnyPixel(320, 332, 704, 348, kit::GetColour(172, 172, 172))) << "no title bar";
    EXPECT_EQ(std::string(kind == editor::kConfirmOpen ? table_->openDialog->title
                                                       : table_->quitDialog->title),
              title);
  }

  frame::TextField& NameField() { return Panel().NameField(package::kFashionKind); }
  // A fashion item named after its file, "item.png", and its name field being edited.
  void EditTheItemsName() {
    Menu(editor::kCommandFashionPage);
    AddWith(kAddButton, "item");
    Frame();
    ASSERT_EQ(Current().fashionItems[0]->name, "item.png");
    ClickAt(kNameField);
    ASSERT_TRUE(NameField().IsActive());
  }
  // Escape pressed in one frame and released in the next, with the loop's question asked at
  // the release; whether it was asked.
  bool Escape() {
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Pump();
    Frame();
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Pump();
    const bool asked = table_->AsksBeforeEnd();
    Frame();
    return asked;
  }
  // "ｷｬﾝｾﾙ" gives back the edit as it was, `edit`, and "!" is typed on.
  void CancelAndTypeOn(const std::string& edit) {
    ClickAt(kDialogCancel);
    ASSERT_EQ(table_->dialogOpen, 0);
    EXPECT_TRUE(NameField().IsActive());
    EXPECT_EQ(NameField().EditText(), edit);
    Type("!");
    Frame();
  }
  // Enter, and the frame that runs the rename.
  void Commit() {
    TapKey(SDL_SCANCODE_RETURN);
    Frame();
  }
};

TEST_F(UnsavedWorkQuestionTest, EscapeAndTheCloseBoxAskOnlyOverUnsavedWork) {
  EXPECT_FALSE(table_->HoldsUnsavedWork());
  EXPECT_FALSE(table_->AsksBeforeEnd());
  EXPECT_EQ(table_->dialogOpen, 0);

  Change();
  EXPECT_TRUE(table_->HoldsUnsavedWork());
  EXPECT_TRUE(table_->AsksBeforeEnd());
  ExpectQuestion(editor::kConfirmQuit, editor::kCommandQuit, "終了確認");
  Shot("table_quit_dialog");
  ClickAt(kDialogCancel);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_NE(Current().figure, nullptr);
  EXPECT_TRUE(table_->HoldsUnsavedWork());

  SaveWork();
  EXPECT_FALSE(table_->HoldsUnsavedWork());
  EXPECT_FALSE(table_->AsksBeforeEnd());
}

// A change of this frame counts before the title shows it.
TEST_F(UnsavedWorkQuestionTest, AChangeNotYetInTheTitleCountsAsUnsaved) {
  Modified() = 1;
  EXPECT_TRUE(table_->AsksBeforeEnd());
  EXPECT_EQ(table_->dialogKind, editor::kConfirmQuit);
}

// Escape over another question puts its own in that one's place: the other counts as cancelled.
TEST_F(UnsavedWorkQuestionTest, TheQuestionTakesThePlaceOfAnOpenOne) {
  Change();
  Menu(editor::kCommandNew);
  ASSERT_EQ(table_->dialogKind, editor::kConfirmNew);
  EXPECT_TRUE(table_->AsksBeforeEnd());
  EXPECT_EQ(table_->dialogKind, editor::kConfirmQuit);
  ClickAt(kDialogCancel);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_NE(Current().figure, nullptr);
}

TEST_F(UnsavedWorkQuestionTest, OpenAsksOverUnsavedWorkAndCancelKeepsIt) {
  const std::string missing = Path("missing.svw");  // chosen, but opens nothing
  SaveWork();
  Answers().push_back(missing);
  File(editor::kCommandOpen);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_TRUE(Answers().empty()) << "saved work: the chooser comes at once";

  Change();
  const editor::Project* before = table_->project.get();
  Answers().push_back(missing);
  File(editor::kCommandOpen);
  ExpectQuestion(editor::kConfirmOpen, editor::kCommandOpen, "開く確認");
  ClickAt(kDialogCancel);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_EQ(Answers().size(), 1u) << "Cancel: no chooser";
  EXPECT_EQ(table_->project.get(), before);

  File(editor::kCommandOpen);
  ClickAt(kDialogOk);
  EXPECT_EQ(table_->dialogOpen, 0);
  EXPECT_TRUE(Answers().empty()) << "OK: the chooser comes as without the question";
}

TEST_F(UnsavedWorkQuestionTest, OkOnOpenLoadsTheChosenWorkFile) {
  SaveWork();
  Change();
  Answers().push_back(Path("work.svw"));
  File(editor::kCommandOpen);
  ClickAt(kDialogOk);
  EXPECT_EQ(Current().figure, nullptr);
  Frame();
  EXPECT_EQ(Title(), "ソルヴァン作成ツール");
  EXPECT_FALSE(table_->HoldsUnsavedWork());
}

}  // namespace

// The keys belong to the question while it shows: nothing typed then reaches the name edit
// beneath it, and "ｷｬﾝｾﾙ" gives the edit back with its text and cursor.
TEST_F(UnsavedWorkQuestionTest, KeysTypedWhileTheQuestionShowsReachNoField) {
  ASSERT_NO_FATAL_FAILURE(EditTheItemsName());
  TapKey(SDL_SCANCODE_LEFT);
  Frame();
  ASSERT_TRUE(Escape());
  ASSERT_EQ(table_->dialogKind, editor::kConfirmQuit);
  Type("abc");
  Compose("ほん");
  for (SDL_Scancode key : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_HOME, SDL_SCANCODE_RETURN}) {
    TapKey(key);
    Frame();
  }
  Type("xyz");
  Frame();
  Shot("table_quit_dialog_over_name_edit");
  EXPECT_TRUE(NameField().IsActive());
  EXPECT_EQ(NameField().EditText(), "item.png");
  EXPECT_EQ(Current().fashionItems[0]->name, "item.png");

  ASSERT_NO_FATAL_FAILURE(CancelAndTypeOn("item.png"));
  Commit();
  EXPECT_EQ(Current().fashionItems[0]->name, "item.pn!g") << "the cursor stayed where it was";
}

// With nothing else unsaved, a name typed and not yet committed is what Escape would lose.
TEST_F(UnsavedWorkQuestionTest, ANameBeingTypedIsUnsavedWorkForTheQuestion) {
  ASSERT_NO_FATAL_FAILURE(EditTheItemsName());
  SaveWork();
  ASSERT_TRUE(NameField().IsActive());
  EXPECT_FALSE(table_->HoldsUnsavedWork()) << "the edit still holds the name";
  Type("abc");
  TapKey(SDL_SCANCODE_LEFT);
  Frame();
  EXPECT_TRUE(table_->HoldsUnsavedWork());

  ASSERT_TRUE(Escape());
  ExpectQuestion(editor::kConfirmQuit, editor::kCommandQuit, "終了確認");
  ASSERT_NO_FATAL_FAILURE(CancelAndTypeOn("item.pngabc"));
  EXPECT_EQ(NameField().EditText(), "item.pngab!c");

  // Typed back to the name, the edit loses nothing.
  TapKey(SDL_SCANCODE_END);
  for (int i = 0; i < 4; ++i) {
    TapKey(SDL_SCANCODE_BACKSPACE);
  }
  Frame();
  ASSERT_EQ(NameField().EditText(), "item.png");
  EXPECT_FALSE(table_->HoldsUnsavedWork());
  EXPECT_FALSE(Escape());
  EXPECT_EQ(table_->dialogOpen, 0);
}
