// What the open package shows and how its overlay answers clicks.
#include "viewer/project.h"
#include "viewer/viewer_settings.h"

namespace viewer {

void Project::Update() {
  if (Settings().noBgmOnOpen != 1) {
    ControlBgm();
  }
}

void Project::Draw() {
  CurrentStage()->Draw();
}

}  // namespace viewer
