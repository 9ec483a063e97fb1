// The edit panel's page commands and the per-frame enable rules of their widgets, on the
// current stage.
#include <string>

#include "editor/creator_program.h"
#include "editor/item_page.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "kit/sound.h"
#include "package/creator_settings.h"

namespace editor {

void Table::RunBaseCommand(CommandId id) {
  Stage& stage = project->CurrentStage();
  std::string path;
  switch (id) {
    case kCommandLoadFigure:
      if (frame::ChooseOpenFile(path, frame::kPictureFiles)) {
        stage.SetFigure(path, true);
      }
      break;
    case kCommandLoadBackground:
      if (frame::ChooseOpenFile(path, frame::kPictureFiles)) {
        stage.SetBackground(path);
      }
      break;
    case kCommandLoadBgm:
      if (frame::ChooseOpenFile(path, frame::kSoundFiles)) {
        stage.SetBgm(path);
      }
      break;
    case kCommandPlayBgm:
      if (stage.bgm != nullptr) {
        kit::PlaySound(stage.bgm->sound, kit::PlayMode::Background, false);
      }
      break;
    case kCommandStopBgm:
      if (stage.bgm != nullptr) {
        kit::StopSound(stage.bgm->sound);
      }
      break;
    case kCommandDeleteBgm:
      stage.bgm.reset();
      break;
    case kCommandFashionSnap:
      stage.fashionSnap = editPanel.IsChecked(id);
      break;
    case kCommandFaceSnap:
      stage.faceSnap = editPanel.IsChecked(id);
      break;
    default:
      break;
  }
}

void Table::RunFashionCommand(CommandId id) {
  Stage& stage = project->CurrentStage();
  const int category = id - kCommandAddFashion;
  if (0 <= category && category < package::kFashionCategoryCount) {
    std::string path;
    if (!package::ListOf<package::kFashionKind>(stage).IsFull() &&
        frame::ChooseOpenFile(path, frame::kPictureFiles)) {
      stage.AddFashionItem(path, category);
    }
    return;
  }
  RunItemCommand(id, kFashionCommands,
                 package::ListOf<package::kFashionKind>(stage),
                 editPanel.GetFashionName());
}

void Table::RunFaceCommand(CommandId id) {
  Stage& stage = project->CurrentStage();
  std::string path;
  if (id != kCommandAddFace) {
    RunItemCommand(id, kFaceCommands, package::ListOf<package::kFaceKind>(stage),
                   editPanel.GetFaceName());
  } else if (stage.figure != nullptr && !package::ListOf<package::kFaceKind>(stage).IsFull() &&
             frame::ChooseOpenFile(path, frame::kPictureFiles)) {
    stage.AddFace(path);
  }
}

void Table::RunWordCommand(CommandId id) {
  Stage& stage = project->CurrentStage();
  std::string path;
  if (id != kCommandAddWord) {
    RunItemCommand(id, kWordCommands, package::ListOf<package::kWordKind>(stage),
                   editPanel.GetWordName());
  } else if (!package::ListOf<package::kWordKind>(stage).IsFull() &&
             frame::ChooseOpenFile(path, frame::kPictureFiles)) {
    stage.AddWord(path);
  }
}

void Table::RunConfigCommand(CommandId id) {
  package::CreatorSettings& settings = Settings();
  switch (id) {
    case kCommandConfirmOverwrite:
      settings.confirmOverwrite = editPanel.IsChecked(id);
      break;
    case kCommandConfirmDelete:
      settings.confirmDelete = editPanel.IsChecked(id);
      break;
    case kCommandWhiteFrame:
      settings.frameColour = package::kFrameColourWhite;
      break;
    case kCommandRedFrame:
      settings.frameColour = package::kFrameColourRed;
      break;
    case kCommandBlackFrame:
      settings.frameColour = package::kFrameColourBlack;
      break;
    default:
      break;
  }
}

void Table::KeepNameEditsWithTheirParts() {
  Stage& stage = project->CurrentStage();
  package::ForEachItemKind([&](auto kind) {
    KeepEditWithItsSubject(editPanel.NameField(kind), nameSubjects_[kind], SubjectOf(package::ListOf<kind>(stage)));
  });
}

void Table::UpdateBaseEnables() {
  const Stage& stage = project->CurrentStage();
  const bool hasBgm = stage.bgm != nullptr;
  const bool playing = hasBgm && kit::IsSoundPlaying(stage.bgm->sound) == 1;
  editPanel.SetEnabled(kCommandPlayBgm, hasBgm && !playing);
  editPanel.SetEnabled(kCommandStopBgm, playing);
  editPanel.SetEnabled(kCommandDeleteBgm, hasBgm);
}

void Table::UpdateFashionEnables() {
  Stage& stage = project->CurrentStage();
  const auto items = package::ListOf<package::kFashionKind>(stage);
  for (const ButtonPlace& add : kAddFashionButtons) {
    editPanel.SetEnabled(add.id, !items.IsFull());
  }
  UpdateItemEnables(editPanel, package::kFashionKind, items, true);
}

void Table::UpdateFaceEnables() {
  Stage& stage = project->CurrentStage();
  const auto faces = package::ListOf<package::kFaceKind>(stage);
  editPanel.SetEnabled(kCommandAddFace, stage.figure != nullptr && !faces.IsFull());
  const Face* face = faces.Selected();
  UpdateItemEnables(editPanel, package::kFaceKind, faces, face != nullptr && face->isDefault != 1);
}

void Table::UpdateWordEnables() {
  Stage& stage = project->CurrentStage();
  const auto words = package::ListOf<package::kWordKind>(stage);
  editPanel.SetEnabled(kCommandAddWord, !words.IsFull());
  UpdateItemEnables(editPanel, package::kWordKind, words, true);
}

}  // namespace editor
