// The creator's work file and package export, and the four menu commands that use them.
#include "editor/creator_program.h"
#include "editor/snapshot_transfer.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "frame/error_report.h"
#include "frame/file_dialogs.h"
#include "kit/kit.h"
#include "package/package_export.h"
#include "system/files.h"
#include "system/message_box.h"

namespace editor {
namespace {

// AppState keeps the work file's path as a record field does, in Shift-JIS; the chosen paths
// always fit it.
std::string CurrentPath() {
  return package::PathText(frame::AppState::Instance().currentPath);
}

bool HasCurrentPath() {
  return CurrentPath() != frame::kNoCurrentPath;
}

// After a successful open, save or overwrite: the work is as the file holds it.
void MarkSaved(Table& table, const std::string& path) {
  frame::AppState& state = frame::AppState::Instance();
  package::SetNameText(state.currentPath, path);
  table.menuPanel.SetEnabled(kCommandOverwrite, true);
  state.modified = 0;
  table.titleMarked = 0;
  kit::SetWindowTitle(kCreatorTitle);
}

void Export(Table& table) {
  std::string path;
  if (!frame::ChooseSaveFile(path, frame::kPackageFiles, Settings().LastFolder())) {
    return;
  }
  frame::RememberFolder(path, Settings());
  // The work-file state stays whatever the outcome; what escapes ends the program as a load does.
  frame::EndOnException([&] { return table.ExportPackage(path); });
}

void Open(Table& table) {
  std::string path;
  if (!frame::ChooseOpenFile(path, frame::kWorkFiles)) {
    return;
  }
  frame::RememberFolder(path, Settings());
  std::FILE* file = sys::OpenRegularStream(path);
  if (file == nullptr) {
    return;
  }
  const WorkFileLoad load = frame::EndOnException([&] { return table.LoadWorkFile(file, path); });
  if (load != WorkFileLoad::kRefused) {
    MarkSaved(table, path);
  }
  if (load == WorkFileLoad::kPartsLeftOut) {
    // The project now differs from its file: a save would drop those parts for good.
    MarkModified();
  }
}

// The path becomes the current one only once the file is written.
void Save(Table& table) {
  std::string path;
  if (!frame::ChooseSaveFile(path, frame::kWorkFiles, Settings().LastFolder())) {
    return;
  }
  frame::RememberFolder(path, Settings());
  if (table.SaveWorkFile(path)) {
    MarkSaved(table, path);
  }
}

void Overwrite(Table& table) {
  if (HasCurrentPath() && table.SaveWorkFile(CurrentPath())) {
    MarkSaved(table, CurrentPath());
  }
}

}  // namespace

void Table::RunFileCommand(CommandId id) {
  switch (id) {
    case kCommandExport:
      Export(*this);
      break;
    case kCommandOpen:
      Open(*this);
      break;
    case kCommandSave:
      Save(*this);
      break;
    case kCommandOverwrite:
      Overwrite(*this);
      break;
    default:
      break;
  }
}

void Table::ClearStageData() {
  package::ClearStageData(stageData);
}

bool Table::ExportPackage(const std::string& packagePath) {
  ClearStageData();
  std::string error;
  if (!package::ExportPackage(packagePath, TakeSnapshot(*project), kCanvas.x1, stageData, error)) {
    sys::ShowErrorBox(error);
    return false;
  }
  return true;
}

void Table::ClearWorkBuffer() {
  package::ClearWorkFile(workFileImage);
}

bool Table::SaveWorkFile(const std::string& path) {
  ClearWorkBuffer();
  package::FillWorkFile(TakeSnapshot(*project), workFileImage);
  if (!package::WriteWorkFile(path, workFileImage)) {
    frame::ShowFileError(path);
    return false;
  }
  return true;
}

WorkFileLoad Table::LoadWorkFile(std::FILE* file, const std::string& path) {
  ClearWorkBuffer();
  if (!package::ReadWorkFileStream(file, workFileImage)) {
    frame::ShowFileReadError(path);
    return WorkFileLoad::kRefused;
  }
  package::ProjectSnapshot snapshot;
  if (!package::ReadWorkFile(workFileImage, snapshot)) {
    return WorkFileLoad::kRefused;
  }
  NewProject();
  return RestoreSnapshot(snapshot, *project) ? WorkFileLoad::kWhole : WorkFileLoad::kPartsLeftOut;
}

}  // namespace editor
