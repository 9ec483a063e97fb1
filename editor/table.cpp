#include "editor/table.h"

namespace editor {

Table::Table(frame::IFSceneChanger* changer) : BaseScene(changer) {}

void Table::Initialize() {
  BeginScene();
}

void Table::Update() {
  BeginUpdate();  // the screen has nothing of its own to update yet
}

void Table::NewProject() {
  project.reset();
  project = std::make_unique<Project>();
}

void Table::Draw() {
  if (active == 1) {
    DrawFade();
  }
}

}  // namespace editor
