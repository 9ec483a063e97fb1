// The creator's work file and package export, as the Table's menu commands use them.
#include "editor/project_snapshot.h"
#include "editor/table.h"
#include "package/package_export.h"
#include "system/files.h"
#include "system/message_box.h"

namespace editor {

void Table::ClearStageData() {
  package::ClearStageData(stageData);
}

bool Table::ExportPackage(const std::string& packagePath) {
  ClearStageData();
  std::string error;
  if (!package::ExportPackage(packagePath, TakeSnapshot(*project), stageData, error)) {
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
    sys::ShowErrorBox(sys::LastSystemErrorText());
    return false;
  }
  return true;
}

bool Table::LoadWorkFile(std::FILE* file) {
  ClearWorkBuffer();  // what a short file lacks stays cleared
  package::ProjectSnapshot snapshot;
  if (!package::ReadWorkFileStream(file, workFileImage) || !package::ReadWorkFile(workFileImage, snapshot)) {
    return false;
  }
  NewProject();
  RestoreSnapshot(snapshot, *project);
  return true;
}

}  // namespace editor
