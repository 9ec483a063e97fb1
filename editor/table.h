// The creator's one scene: its editing screen.
#pragma once
#include "frame/base_scene.h"

namespace editor {

class Table : public frame::BaseScene {
 public:
  explicit Table(frame::IFSceneChanger* changer);

  void Initialize() override;
  void Update() override;
  void Draw() override;
};

}  // namespace editor
