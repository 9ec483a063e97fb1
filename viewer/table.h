// The viewer's one scene: its screen.
#pragma once
#include "frame/base_scene.h"

namespace viewer {

class Table : public frame::BaseScene {
 public:
  explicit Table(frame::IFSceneChanger* changer);

  void Initialize() override;
  void Update() override;
  void Draw() override;
};

}  // namespace viewer
