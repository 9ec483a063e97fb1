/*
 * The creator's editing scene owns the project and five confirmation dialogs, and Initialize must
 * run before Update or Draw use them. Each frame it first carries the shared modified flag into a
 * marked window title, then handles input. While a question is open, only its buttons act.
 * Otherwise the enables are refreshed, the project is updated, and the menu's and the panel's
 * clicked commands run. A command that needs confirmation is kept as pendingCommand and runs only
 * after OK.
 */
#include "editor/table.h"

#include <string>

#include "editor/creator_program.h"
#include "frame/app_state.h"
#include "frame/input_state.h"
#include "frame/key_codes.h"
#include "kit/kit.h"
#include "package/creator_settings.h"

namespace editor {
namespace {

// Set once a change is seen; the shared flag is then cleared, and titleMarked alone remembers it.
const std::string kMarkedTitle = std::string(kCreatorTitle) + " *";

// By ConfirmKind.
constexpr const char* kDialogTitles[] = {"新規作成確認", "上書き保存確認", "削除確認", "開く確認",
                                         "終了確認"};
// Indexed by ConfirmKind in the same order as the titles, and passed to the dialog only when it is
// drawn.
constexpr const char* kDialogMessages[] = {
    "今の作業を破棄して新規作成しますか？",
    "作業ファイルを上書き保存しますか？",
    "削除してもよろしいですか？",
    "今の作業を破棄して開きますか？",
    "今の作業を破棄して終了しますか？",
};

// The dialog box lies in the middle of the screen.
constexpr int kDialogX = (kCreatorScreenWidth - frame::ConfirmDialog::width) / 2;
// Both offsets centre the dialog in the creator window.
constexpr int kDialogY = (kCreatorScreenHeight - frame::ConfirmDialog::height) / 2;

std::unique_ptr<frame::ConfirmDialog> MakeDialog(ConfirmKind kind) {
  return std::make_unique<frame::ConfirmDialog>(kDialogTitles[kind], kDialogX, kDialogY);
}

}  // namespace

Table::Table(frame::IFSceneChanger* changer) : BaseScene(changer) {}

void Table::Initialize() {
  project = std::make_unique<Project>();
  newDialog = MakeDialog(kConfirmNew);
  overwriteDialog = MakeDialog(kConfirmOverwrite);
  deleteDialog = MakeDialog(kConfirmDelete);
  openDialog = MakeDialog(kConfirmOpen);
  quitDialog = MakeDialog(kConfirmQuit);
  // Starts the scene with no question, no pending command and key input released.
  CloseDialog();
  BeginScene();
}

void Table::Finalize() {
  project.reset();
  newDialog.reset();
  overwriteDialog.reset();
  deleteDialog.reset();
  openDialog.reset();
  quitDialog.reset();
}

void Table::Update() {
  // A false BeginUpdate skips the whole frame.
  if (!BeginUpdate()) {
    return;
  }
  UpdateTitle();
  // F1 is ignored while a question is open.
  if (dialogOpen == 0) {
    HandleFunctionKeys();
  }
  HandleInput();
}

void Table::Draw() {
  if (active != 1) {
    return;
  }
  // The dialog is drawn over the project and panels, and the fade over everything.
  project->Draw(editPanel.mode);
  editPanel.Draw();
  menuPanel.Draw();
  if (dialogOpen == 1) {
    DialogShown().Draw(kDialogMessages[dialogKind]);
  }
  DrawFade();
}

void Table::UpdateTitle() {
  uint8_t& modified = frame::AppState::Instance().modified;
  // Because the flag is reset here, HoldsUnsavedWork must also check titleMarked.
  if (modified == 1) {
    modified = 0;
    titleMarked = 1;
    kit::SetWindowTitle(kMarkedTitle.c_str());
  }
}

bool Table::HoldsUnsavedWork() const {
  // Covers a change already marked, one set since the last UpdateTitle, or a changed name edit not
  // yet kept.
  return titleMarked == 1 || frame::AppState::Instance().modified == 1 ||
         editPanel.HoldsChangedNameEdit();
}

// Over any question already open: that one counts as cancelled.
bool Table::AsksBeforeEnd() {
  if (!WantsConfirm(kConfirmQuit)) {
    // False when quitting needs no question.
    return false;
  }
  OpenDialog(kConfirmQuit, kCommandQuit);
  return true;
}

void Table::HandleFunctionKeys() {
  if (frame::InputState::Instance().KeyReleased(frame::key::kF1)) {
    uint8_t& visible = Settings().panelsVisible;
    // Toggles between 0 and 1 on key release.
    visible = visible == 1 ? 0 : 1;
  }
}

void Table::HandleInput() {
  frame::BeginFrameInput();
  // While a question is open, neither the project nor the panels take input.
  if (dialogOpen == 1) {
    HandleConfirmDialog();
    return;
  }
  UpdateEnables();
  project->Update(editPanel.mode);
  HandleCommand(FindMenuCommand(menuPanel.HitTest()));
  // Asked even when the menu has just opened a dialog: a name committed with Enter in this
  // frame still counts.
  KeepNameEditsWithTheirParts();
  HandleCommand(FindPanelCommand(editPanel.HitTest()));
}

void Table::HandleCommand(const Command* command) {
  if (command == nullptr) {
    return;
  }
  if (WantsConfirm(command->confirm)) {
    OpenDialog(command->confirm, command->id);
  } else {
    command->run(*this, command->id);
  }
}

// New always asks; overwrite and delete as the settings say; open and quit over unsaved work.
bool Table::WantsConfirm(ConfirmKind kind) const {
  // Any other kind, such as kNoConfirm, runs at once.
  switch (kind) {
    case kConfirmNew:
      return true;
    case kConfirmOverwrite:
      return Settings().confirmOverwrite == 1;
    case kConfirmDelete:
      return Settings().confirmDelete == 1;
    case kConfirmOpen:
    case kConfirmQuit:
      return HoldsUnsavedWork();
    default:
      return false;
  }
}

void Table::HandleConfirmDialog() {
  const int32_t answer = DialogShown().HitTest();
  // No button yet: the question stays open.
  if (answer == frame::kConfirmNone) {
    return;
  }
  if (answer == frame::kConfirmOk) {
    // The pending id is looked up in both tables, so either a menu or a panel command can wait on
    // a question.
    RunMenuCommand(pendingCommand);
    RunPanelCommand(pendingCommand);
  }
  // Cancel simply closes.
  CloseDialog();
}

void Table::RunPanelCommand(CommandId id) {
  if (const Command* command = FindPanelCommand(id)) {
    command->run(*this, id);
  }
}

void Table::RunMenuCommand(CommandId id) {
  if (const Command* command = FindMenuCommand(id)) {
    command->run(*this, id);
  }
}

void Table::UpdateEnables() {
  ApplyMenuRules(*this);
  ApplyPanelRules(*this);
  SyncNameFields();
}

// A name edit under the question keeps its text and cursor but takes no key until the
// question is answered.
void Table::OpenDialog(ConfirmKind kind, CommandId command) {
  dialogOpen = 1;
  dialogKind = kind;
  pendingCommand = command;
  kit::HoldKeyInput(true);
}

void Table::CloseDialog() {
  dialogOpen = 0;
  dialogKind = kNoConfirm;
  pendingCommand = kNoCommand;
  kit::HoldKeyInput(false);
}

frame::ConfirmDialog& Table::DialogShown() const {
  const std::unique_ptr<frame::ConfirmDialog>* dialogs[] = {&newDialog, &overwriteDialog, &deleteDialog,
                                                           &openDialog, &quitDialog};
  // Indexed by dialogKind in ConfirmKind order, and reached only while dialogOpen is 1, when
  // dialogKind names one of the five dialogs.
  return **dialogs[dialogKind];
}

}  // namespace editor
