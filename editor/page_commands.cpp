// The edit panel's page commands, each beside its enable rule, on the current stage.
#include <string>

#include "editor/creator_program.h"
#include "editor/item_page.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "kit/kit.h"
#include "package/creator_settings.h"

namespace editor {
namespace {

using package::ItemKind;

// Both overloads reach the same current stage; the const one serves the enable rules, which take a
// const Table.
Stage& CurrentStage(Table& table) {
  return table.project->CurrentStage();
}

const Stage& CurrentStage(const Table& table) {
  return table.project->CurrentStage();
}

// The base page.

void LoadFigure(Table& table, CommandId) {
  std::string path;
  // A cancelled dialog leaves the stage as it was; a failed load is reported by the part itself.
  if (frame::ChooseOpenFile(path, frame::kPictureFiles)) {
    CurrentStage(table).SetFigure(path, true);
  }
}

void LoadBackground(Table& table, CommandId) {
  std::string path;
  if (frame::ChooseOpenFile(path, frame::kPictureFiles)) {
    CurrentStage(table).SetBackground(path);
  }
}

void LoadBgm(Table& table, CommandId) {
  std::string path;
  if (frame::ChooseOpenFile(path, frame::kSoundFiles)) {
    CurrentStage(table).SetBgm(path);
  }
}

// The BGM rules build on each other, HasBgm, then IsBgmPlaying, then CanPlayBgm, so Play and Stop
// are never enabled in the same frame.
bool HasBgm(const Table& table, CommandId) {
  return CurrentStage(table).bgm != nullptr;
}

bool IsBgmPlaying(const Table& table, CommandId id) {
  // Short-circuits, so the sound handle is read only when a BGM exists.
  return HasBgm(table, id) && kit::IsSoundPlaying(CurrentStage(table).bgm->sound);
}

bool CanPlayBgm(const Table& table, CommandId id) {
  return HasBgm(table, id) && !IsBgmPlaying(table, id);
}

void PlayBgm(Table& table, CommandId id) {
  // Each BGM act repeats HasBgm, so a call with no BGM does nothing.
  if (HasBgm(table, id)) {
    kit::PlaySound(CurrentStage(table).bgm->sound, kit::PlayMode::Background, false);
  }
}

void StopBgm(Table& table, CommandId id) {
  if (HasBgm(table, id)) {
    kit::StopSound(CurrentStage(table).bgm->sound);
  }
}

void DeleteBgm(Table& table, CommandId id) {
  if (HasBgm(table, id)) {
    // Releasing the Bgm unloads its sound, which also silences it, before the project is marked
    // changed.
    CurrentStage(table).bgm.reset();
    MarkModified();
  }
}

void SetFashionSnap(Table& table, CommandId id) {
  // The checkbox's state after the click is copied into the stage; the panel's box holds the value
  // and the stage follows it.
  CurrentStage(table).fashionSnap = table.editPanel.IsChecked(id);
}

void SetFaceSnap(Table& table, CommandId id) {
  CurrentStage(table).faceSnap = table.editPanel.IsChecked(id);
}

constexpr Command kBaseCommands[] = {
    {kCommandLoadFigure, LoadFigure, nullptr, kNoConfirm},
    {kCommandLoadBackground, LoadBackground, nullptr, kNoConfirm},
    {kCommandLoadBgm, LoadBgm, nullptr, kNoConfirm},
    {kCommandPlayBgm, PlayBgm, CanPlayBgm, kNoConfirm},
    {kCommandStopBgm, StopBgm, IsBgmPlaying, kNoConfirm},
    {kCommandDeleteBgm, DeleteBgm, HasBgm, kConfirmDelete},
    {kCommandFashionSnap, SetFashionSnap, nullptr, kNoConfirm},
    {kCommandFaceSnap, SetFaceSnap, nullptr, kNoConfirm},
};

// The item pages: the same acts for each kind K.

// A face needs the figure it sits on.
template <ItemKind K>
bool CanAdd(const Table& table, CommandId) {
  const Stage& stage = CurrentStage(table);
  // Every kind needs room in its list and only faces also need a figure: a stage with no figure
  // can take fashion items and words but no faces.
  return !package::ListOf<K>(stage).IsFull() && (K != package::kFaceKind || stage.figure != nullptr);
}

void AddChosen(Stage& stage, package::KindTag<package::kFashionKind>, const std::string& path, CommandId id) {
  // The fashion add ids run from kCommandAddFashion in category order, so subtracting gives the
  // category: kCommandAddFashion + kCategoryLegs yields kCategoryLegs.
  stage.AddFashionItem(path, id - kCommandAddFashion);
}

void AddChosen(Stage& stage, package::KindTag<package::kFaceKind>, const std::string& path, CommandId) {
  stage.AddFace(path);
}

void AddChosen(Stage& stage, package::KindTag<package::kWordKind>, const std::string& path, CommandId) {
  stage.AddWord(path);
}

// The six fashion adds differ only by the category their id stands for.
template <ItemKind K>
void AddItem(Table& table, CommandId id) {
  std::string path;
  // CanAdd is checked before the dialog, so a full list or a missing figure never opens the file
  // chooser.
  if (CanAdd<K>(table, id) && frame::ChooseOpenFile(path, frame::kPictureFiles)) {
    AddChosen(CurrentStage(table), package::KindTag<K>{}, path, id);
  }
}

template <ItemKind K>
void ActOnSelected(Table& table, CommandId id) {
  // Only the rename row uses the name; it is the text in this kind's name field, which
  // RunItemCommand ignores for every other id.
  RunItemCommand(id, kItemPages[K].ids, package::ListOf<K>(CurrentStage(table)), table.editPanel.GetItemName(K));
}

template <ItemKind K>
bool HasSelection(const Table& table, CommandId) {
  return package::ListOf<K>(CurrentStage(table)).Selected() != nullptr;
}

// The default face can be neither hidden nor deleted.
bool CanHide(const Item&) {
  // Fashion items and words have no such limit.
  return true;
}

bool CanHide(const Face& face) {
  return face.isDefault != 1;
}

template <ItemKind K>
bool CanHideSelected(const Table& table, CommandId) {
  // No selection means nothing to hide, so the rule is false before the part is looked at.
  const auto* part = package::ListOf<K>(CurrentStage(table)).Selected();
  return part != nullptr && CanHide(*part);
}

template <ItemKind K>
bool HasPrevious(const Table& table, CommandId id) {
  // The slot is compared only once a selection is known to exist; slot 0 has no previous.
  return HasSelection<K>(table, id) && package::ListOf<K>(CurrentStage(table)).SelectedSlot() > 0;
}

template <ItemKind K>
bool HasNext(const Table& table, CommandId id) {
  // Slots run from 0 to count - 1, so the last has no next: with count 3, slot 2 gives false.
  const auto list = package::ListOf<K>(CurrentStage(table));
  return HasSelection<K>(table, id) && list.SelectedSlot() < list.count - 1;
}

// One row set per kind, built from that page's ids; remove takes the hide rule rather than
// HasSelection.
template <ItemKind K>
constexpr Command kPartCommands[] = {
    {kItemPages[K].ids.toggle, ActOnSelected<K>, CanHideSelected<K>, kNoConfirm},
    {kItemPages[K].ids.prev, ActOnSelected<K>, HasPrevious<K>, kNoConfirm},
    {kItemPages[K].ids.next, ActOnSelected<K>, HasNext<K>, kNoConfirm},
    {kItemPages[K].ids.remove, ActOnSelected<K>, CanHideSelected<K>, kConfirmDelete},
    {kItemPages[K].ids.rename, ActOnSelected<K>, HasSelection<K>, kNoConfirm},
};

// The six fashion rows share one act and one rule, and the id passed in tells AddItem which
// category to add.
constexpr Command kAddCommands[] = {
    {kCommandAddFashion + package::kCategoryHead, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFashion + package::kCategoryTops, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFashion + package::kCategoryBottoms, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFashion + package::kCategoryLegs, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFashion + package::kCategoryAccessory, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFashion + package::kCategoryItem, AddItem<package::kFashionKind>, CanAdd<package::kFashionKind>,
     kNoConfirm},
    {kCommandAddFace, AddItem<package::kFaceKind>, CanAdd<package::kFaceKind>, kNoConfirm},
    {kCommandAddWord, AddItem<package::kWordKind>, CanAdd<package::kWordKind>, kNoConfirm},
};

// The config page: the boxes write the settings at once.

void SetConfirmOverwrite(Table& table, CommandId id) {
  // The box's state after the click is what the setting takes.
  Settings().confirmOverwrite = table.editPanel.IsChecked(id);
}

void SetConfirmDelete(Table& table, CommandId id) {
  Settings().confirmDelete = table.editPanel.IsChecked(id);
}

// One instance per colour constant, so each colour's row needs no decoding of its id.
template <int32_t kColour>
void SetFrameColour(Table&, CommandId) {
  Settings().frameColour = kColour;
}

constexpr Command kConfigCommands[] = {
    {kCommandConfirmOverwrite, SetConfirmOverwrite, nullptr, kNoConfirm},
    {kCommandConfirmDelete, SetConfirmDelete, nullptr, kNoConfirm},
    {kCommandWhiteFrame, SetFrameColour<package::kFrameColourWhite>, nullptr, kNoConfirm},
    {kCommandRedFrame, SetFrameColour<package::kFrameColourRed>, nullptr, kNoConfirm},
    {kCommandBlackFrame, SetFrameColour<package::kFrameColourBlack>, nullptr, kNoConfirm},
};

// Searched in this order by FindPanelCommand, and walked in full by ApplyPanelRules.
constexpr CommandRows kPanelTables[] = {
    RowsOf(kBaseCommands),
    RowsOf(kAddCommands),
    RowsOf(kPartCommands<package::kFashionKind>),
    RowsOf(kPartCommands<package::kFaceKind>),
    RowsOf(kPartCommands<package::kWordKind>),
    RowsOf(kConfigCommands),
};

}  // namespace

const Command* FindPanelCommand(CommandId id) {
  return FindRow(kPanelTables, id);
}

void ApplyPanelRules(Table& table) {
  // The setter forwards each rule's result to the edit panel's widget of the same id.
  ApplyRules(kPanelTables, table, [&table](CommandId id, bool enabled) { table.editPanel.SetEnabled(id, enabled); });
}

// Each name field shows its selected part's name, or nothing.
void Table::SyncNameFields() {
  // Only the current stage is read; ForEachItemKind hands each kind over as a compile-time value,
  // so ListOf<kind> picks that kind's list.
  Stage& stage = project->CurrentStage();
  package::ForEachItemKind([&](auto kind) {
    const auto* part = package::ListOf<kind>(stage).Selected();
    frame::TextField& field = editPanel.NameField(kind);
    if (part != nullptr) {
      field.text = part->name;
    } else {
      field.text.clear();
    }
  });
}

void Table::KeepNameEditsWithTheirParts() {
  Stage& stage = project->CurrentStage();
  package::ForEachItemKind([&](auto kind) {
    // Each field's last subject is compared with its list's current selection and slot; any change
    // drops the edit, so a rename never lands on another part. nameSubjects_ is indexed by kind.
    KeepEditWithItsSubject(editPanel.NameField(kind), nameSubjects_[kind], SubjectOf(package::ListOf<kind>(stage)));
  });
}

}  // namespace editor
