/*
 * Holds the open package's stage slots and plays their music. AddStage fills the first empty slot
 * and makes it current, and ControlBgm, run from Update each frame, keeps only the current stage's
 * music sounding. The destructor frees the stages, then the font made in the constructor.
 */
#include "viewer/project.h"

#include "frame/app_state.h"
#include "kit/kit.h"

namespace viewer {

Project::Project() : font(frame::CreateMeiryoFont(kStageNumberFontSize)) {}

Project::~Project() {
  for (auto& stage : stages) {
    stage.reset();
  }
  if (font != kNoHandle) {
    kit::DeleteFont(font);
  }
}

bool Project::AddStage() {
  for (int i = 0; i < package::kStageSlots; ++i) {
    if (stages[i] == nullptr) {
      stages[i] = std::make_unique<Stage>();
      // count grows with each added stage and is what the overlay's stage list and tabs use.
      ++count;
      current = i;
      return true;
    }
  }
  return false;
}

void Project::ControlBgm() {
  for (int i = 0; i < package::kStageSlots; ++i) {
    if (stages[i] == nullptr || stages[i]->bgm == nullptr) {
      continue;
    }
    int sound = stages[i]->bgm->sound;
    if (i == current) {
      // Checking first keeps a playing track from being restarted every frame.
      if (!kit::IsSoundPlaying(sound)) {
        kit::PlaySound(sound, kit::PlayMode::Background, false);
      }
    } else if (kit::IsSoundPlaying(sound)) {
      kit::StopSound(sound);
    }
  }
}

}  // namespace viewer
