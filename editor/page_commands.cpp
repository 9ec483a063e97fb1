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
    if (stage.fashionCount < package::kFashionSlots &&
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
  } else if (stage.figure != nullptr && stage.faceCount < package::kFaceSlots &&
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
  } else if (stage.wordCount < package::kWordSlots &&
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
  KeepEditWithItsSubject(editPanel.fashionNameField, nameSubjects_[0],
                         SubjectOf(package::ListOf<package::kFashionKind>(stage)));
  KeepEditWithItsSubject(editPanel.faceNameField, nameSubjects_[1],
                         SubjectOf(package::ListOf<package::kFaceKind>(stage)));
  KeepEditWithItsSubject(editPanel.wordNameField, nameSubjects_[2],
                         SubjectOf(package::ListOf<package::kWordKind>(stage)));
}

void Table::UpdateBaseEnables() {
  const Stage& stage = project->CurrentStage();
  const bool hasBgm = stage.bgm != nullptr;
  const bool playing = hasBgm && kit::IsSoundPlaying(stage.bgm->sound) == 1;
  editPanel.playBgmButton.enabled = hasBgm && !playing;
  editPanel.stopBgmButton.enabled = playing;
  editPanel.deleteBgmButton.enabled = hasBgm;
}

void Table::UpdateFashionEnables() {
  Stage& stage = project->CurrentStage();
  for (frame::Button& add : editPanel.addFashionButtons) {
    add.enabled = stage.fashionCount < package::kFashionSlots;
  }
  UpdateItemEnables({editPanel.fashionToggleButton, editPanel.fashionPrevButton,
                     editPanel.fashionNextButton, editPanel.fashionDeleteButton,
                     editPanel.fashionNameField},
                    package::ListOf<package::kFashionKind>(stage), true);
}

void Table::UpdateFaceEnables() {
  Stage& stage = project->CurrentStage();
  editPanel.addFaceButton.enabled = stage.figure != nullptr && stage.faceCount < package::kFaceSlots;
  auto list = package::ListOf<package::kFaceKind>(stage);
  const Face* face = list.Selected();
  UpdateItemEnables({editPanel.faceToggleButton, editPanel.facePrevButton,
                     editPanel.faceNextButton, editPanel.faceDeleteButton,
                     editPanel.faceNameField},
                    list, face != nullptr && face->isDefault != 1);
}

void Table::UpdateWordEnables() {
  Stage& stage = project->CurrentStage();
  editPanel.addWordButton.enabled = stage.wordCount < package::kWordSlots;
  UpdateItemEnables({editPanel.wordToggleButton, editPanel.wordPrevButton,
                     editPanel.wordNextButton, editPanel.wordDeleteButton,
                     editPanel.wordNameField},
                    package::ListOf<package::kWordKind>(stage), true);
}

}  // namespace editor
