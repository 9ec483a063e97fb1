// The command column's commands and its enable rules.
#include <utility>

#include "editor/table.h"

namespace editor {

void Table::RunMenuCommand(CommandId id) {
  Project& p = *project;
  switch (id) {
    case kCommandNew:
      NewProject();
      break;
    case kCommandExport:
    case kCommandOpen:
    case kCommandSave:
    case kCommandOverwrite:
      RunFileCommand(id);
      break;
    case kCommandAddStage:
      p.AddStage();
      break;
    case kCommandDeleteStage:
      p.DeleteStage();
      break;
    case kCommandCopyStage:
      p.CopyStage();
      break;
    case kCommandStageUp:
      if (p.current >= 1) {
        std::swap(p.stages[p.current], p.stages[p.current - 1]);
        --p.current;
      }
      break;
    case kCommandStageDown:
      if (p.current < p.count - 1) {
        std::swap(p.stages[p.current], p.stages[p.current + 1]);
        ++p.current;
      }
      break;
    case kCommandBasePage:
    case kCommandFashionPage:
    case kCommandFacePage:
    case kCommandWordPage:
    case kCommandConfigPage:
    case kCommandAboutPage:
      editPanel.mode = id;
      break;
    default:
      break;
  }
}

void Table::NewProject() {
  // The new parts may take the old ones' addresses, which the edits' subjects compare.
  editPanel.DropNameEdits();
  project.reset();
  project = std::make_unique<Project>();
  menuPanel.SetEnabled(kCommandOverwrite, false);
  menuPanel.SetEnabled(kCommandAddStage, true);
  menuPanel.SetEnabled(kCommandDeleteStage, false);
  menuPanel.SetEnabled(kCommandStageUp, false);
  menuPanel.SetEnabled(kCommandStageDown, false);
}

void Table::UpdateMenuEnables() {
  const Project& p = *project;
  menuPanel.SetEnabled(kCommandDeleteStage, p.count >= 2);
  menuPanel.SetEnabled(kCommandStageUp, p.current >= 1);
  menuPanel.SetEnabled(kCommandStageDown, p.current < p.count - 1);
  menuPanel.SetEnabled(kCommandAddStage, p.count < package::kStageSlots);
  menuPanel.SetEnabled(kCommandCopyStage, p.count < package::kStageSlots);
}

}  // namespace editor
