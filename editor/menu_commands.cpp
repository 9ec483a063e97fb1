// The command column's commands, each beside its enable rule.
#include <utility>

#include "editor/table.h"
#include "frame/application.h"

namespace editor {
namespace {

// Every rule takes the command id, unused here, so that it fits the Command table's function type;
// add and copy are offered only while the stage count is below kStageSlots.
bool HasRoomForAStage(const Table& table, CommandId) {
  return table.project->count < package::kStageSlots;
}

bool HasAnotherStage(const Table& table, CommandId) {
  // With a single stage the delete button stays disabled.
  return table.project->count >= 2;
}

bool HasStageAbove(const Table& table, CommandId) {
  return table.project->current >= 1;
}

bool HasStageBelow(const Table& table, CommandId) {
  // The last stage, at index count - 1, has none below: with count 3 and current 2 this gives
  // false.
  return table.project->current < table.project->count - 1;
}

void NewProject(Table& table, CommandId) {
  table.NewProject();
}

void RunFileCommand(Table& table, CommandId id) {
  table.RunFileCommand(id);
}

void AddStage(Table& table, CommandId) {
  table.project->AddStage();
}

void DeleteStage(Table& table, CommandId) {
  table.project->DeleteStage();
}

void CopyStage(Table& table, CommandId) {
  table.project->CopyStage();
}

// The current stage swaps places with its neighbour `step` away and stays current.
void MoveStage(Project& p, int32_t step) {
  // The stages swap first and then current follows, so the moved stage stays current: from current
  // 1 with step -1, stages 0 and 1 swap and current becomes 0. The index current + step is not
  // checked here; callers make sure the neighbour exists.
  std::swap(p.stages[static_cast<size_t>(p.current)], p.stages[static_cast<size_t>(p.current + step)]);
  p.current += step;
  MarkModified();
}

void StageUp(Table& table, CommandId id) {
  // The enable rule is repeated, so a call in any state moves only within the stage array.
  if (HasStageAbove(table, id)) {
    MoveStage(*table.project, -1);
  }
}

void StageDown(Table& table, CommandId id) {
  if (HasStageBelow(table, id)) {
    MoveStage(*table.project, +1);
  }
}

void ShowPage(Table& table, CommandId id) {
  // The id itself becomes the panel's mode, so each page command's id must equal the EditMode of
  // the page it shows.
  table.editPanel.mode = id;
}

void Quit(Table&, CommandId) {
  frame::EndMainLoop();
}

// Overwrite has no per-frame rule: saving, opening and New switch it.
constexpr Command kMenuCommands[] = {
    {kCommandNew, NewProject, nullptr, kConfirmNew},
    {kCommandExport, RunFileCommand, nullptr, kNoConfirm},
    {kCommandOpen, RunFileCommand, nullptr, kConfirmOpen},
    {kCommandSave, RunFileCommand, nullptr, kNoConfirm},
    {kCommandOverwrite, RunFileCommand, nullptr, kConfirmOverwrite},
    {kCommandAddStage, AddStage, HasRoomForAStage, kNoConfirm},
    {kCommandDeleteStage, DeleteStage, HasAnotherStage, kConfirmDelete},
    {kCommandCopyStage, CopyStage, HasRoomForAStage, kNoConfirm},
    {kCommandStageUp, StageUp, HasStageAbove, kNoConfirm},
    {kCommandStageDown, StageDown, HasStageBelow, kNoConfirm},
    {kCommandBasePage, ShowPage, nullptr, kNoConfirm},
    {kCommandFashionPage, ShowPage, nullptr, kNoConfirm},
    {kCommandFacePage, ShowPage, nullptr, kNoConfirm},
    {kCommandWordPage, ShowPage, nullptr, kNoConfirm},
    {kCommandConfigPage, ShowPage, nullptr, kNoConfirm},
    {kCommandAboutPage, ShowPage, nullptr, kNoConfirm},
    {kCommandQuit, Quit, nullptr, kConfirmQuit},
};

// Wrapped as a list of row spans so that the shared FindRow and ApplyRules serve this single table
// as they serve the panel's several.
constexpr CommandRows kMenuTables[] = {RowsOf(kMenuCommands)};

}  // namespace

const Command* FindMenuCommand(CommandId id) {
  return FindRow(kMenuTables, id);
}

void ApplyMenuRules(Table& table) {
  // The setter forwards each rule's result to the menu button of the same id.
  ApplyRules(kMenuTables, table, [&table](CommandId id, bool enabled) { table.menuPanel.SetEnabled(id, enabled); });
}

void Table::NewProject() {
  // The new parts may take the old ones' addresses, which the edits' subjects compare.
  editPanel.DropNameEdits();
  // The old project, and the kit handles its parts hold, is released before the new one is built,
  // so the two never hold handles at the same time.
  project.reset();
  project = std::make_unique<Project>();
  // Overwrite stays off until a save or an open switches it back on; the stage buttons are set at
  // once for the fresh project instead of waiting for the next rules pass.
  menuPanel.SetEnabled(kCommandOverwrite, false);
  menuPanel.SetEnabled(kCommandAddStage, true);
  menuPanel.SetEnabled(kCommandDeleteStage, false);
  menuPanel.SetEnabled(kCommandStageUp, false);
  menuPanel.SetEnabled(kCommandStageDown, false);
}

}  // namespace editor
