// The creator's one scene: its editing screen.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "editor/project.h"
#include "frame/base_scene.h"
#include "package/stage_data_file.h"
#include "package/work_file.h"

namespace editor {

class Table : public frame::BaseScene {
 public:
  explicit Table(frame::IFSceneChanger* changer);

  void Initialize() override;
  void Update() override;
  void Draw() override;

  // The old project goes (its music stops) and a new one holds one empty stage.
  void NewProject();

  // The project's files (table_files.cpp). A failure shows the system's text in the "ERROR" box
  // and answers false; the project, the work-file path and the title stay as they were.
  void ClearStageData();
  // Writes the package at the path chosen in the Save dialog and the stage data file beside it.
  bool ExportPackage(const std::string& packagePath);
  void ClearWorkBuffer();
  // Replaces the work file only once the whole record is written.
  bool SaveWorkFile(const std::string& path);
  // Reads the stream (open in text mode) and closes it. False, silently and with the project
  // untouched, for another version; otherwise a new project is built from the file.
  bool LoadWorkFile(std::FILE* file);

  std::unique_ptr<Project> project;
  package::StageDataFile stageData;   // the last export's image
  package::WorkFile workFileImage;    // the last save's or load's image
};

}  // namespace editor
