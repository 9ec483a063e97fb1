// The creator's one scene: its editing screen. The command column, the edit panel, the
// project, and the confirmation dialogs that stand between a command and the work it would
// discard; every frame it keeps the title marker, handles F1, takes the input and draws.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/command_id.h"
#include "editor/commands.h"
#include "editor/confirm_kind.h"
#include "editor/edit_panel.h"
#include "editor/item_page.h"
#include "editor/menu_panel.h"
#include "editor/project.h"
#include "frame/base_scene.h"
#include "frame/confirm_dialog.h"
#include "package/stage_data_file.h"
#include "package/work_file.h"

namespace editor {

// What opening a work file came to.
enum class WorkFileLoad { kRefused, kWhole, kPartsLeftOut };

class Table : public frame::BaseScene {
 public:
  // Builds the two panels; the kit must be running with AppState's fonts made.
  explicit Table(frame::IFSceneChanger* changer);

  void Initialize() override;
  void Finalize() override;
  void Update() override;
  void Draw() override;

  // " *" in the window title from the frame after a change.
  void UpdateTitle();
  // Whether the work differs from the work file's: the title is marked, or will be next frame,
  // or a name being typed would rename its part.
  bool HoldsUnsavedWork() const;
  // The user asks to end the creator: true when it asks first, holding unsaved work; "OK"
  // then ends the main loop.
  bool AsksBeforeEnd();
  void HandleFunctionKeys();
  // The frame's input: the open dialog alone, or the enable rules, the project and the panels.
  void HandleInput();
  void HandleConfirmDialog();
  // The edit panel's commands and the command column's; nothing for an id the panel does
  // not have.
  void RunPanelCommand(CommandId id);
  void RunMenuCommand(CommandId id);
  void NewProject();
  // Every command's enable rule, menu then pages, then the name fields show the selected
  // parts' names.
  void UpdateEnables();
  // Run after the strips, the stage list and the menu and before the page's widgets, so that
  // Enter renames only the part whose edit began (page_commands.cpp).
  void KeepNameEditsWithTheirParts();
  // Export, open, save and overwrite.
  void RunFileCommand(CommandId id);

  // The project's files (table_files.cpp). A failure shows the system's text in the "ERROR" box
  // and answers false; the project, the work-file path and the title stay as they were.
  void ClearStageData();
  // Writes the package at the path chosen in the Save dialog and the stage data file beside it.
  bool ExportPackage(const std::string& packagePath);
  void ClearWorkBuffer();
  // Replaces the work file only once the whole record is written.
  bool SaveWorkFile(const std::string& path);
  // Reads the stream (open in text mode) and closes it. Refused, with the project untouched, for
  // another version (silently) and for a file that cannot be read or is shorter than the record
  // (the read-error box naming `path`); otherwise a new project is built from the file, whole
  // or without the parts whose files did not load.
  WorkFileLoad LoadWorkFile(std::FILE* file, const std::string& path);

  std::unique_ptr<frame::ConfirmDialog> newDialog;
  std::unique_ptr<frame::ConfirmDialog> overwriteDialog;
  std::unique_ptr<frame::ConfirmDialog> deleteDialog;
  std::unique_ptr<frame::ConfirmDialog> openDialog;
  std::unique_ptr<frame::ConfirmDialog> quitDialog;
  MenuPanel menuPanel;
  EditPanel editPanel;
  std::unique_ptr<Project> project;
  package::StageDataFile stageData;  // the last export's image
  package::WorkFile workFileImage;   // the last save's or load's image
  uint8_t dialogOpen = 0;
  ConfirmKind dialogKind = kNoConfirm;
  CommandId pendingCommand = kNoCommand;
  uint8_t titleMarked = 0;  // 1 from the title's marker until a save or an open clears it

 private:
  bool WantsConfirm(ConfirmKind kind) const;
  // Runs the command, or opens the dialog the settings put before it.
  void HandleCommand(const Command* command);
  void SyncNameFields();
  void OpenDialog(ConfirmKind kind, CommandId command);
  void CloseDialog();
  frame::ConfirmDialog& DialogShown() const;

  // The name fields' subjects in the last frame, by page: fashion, face, word.
  std::array<NameSubject, 3> nameSubjects_;
};

}  // namespace editor
