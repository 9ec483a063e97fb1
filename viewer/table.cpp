/*
 * Switches the scene between start screen and package on whether project is null. Initialize
 * builds the start screen's widgets from the areas in start_screen.h, and Finalize frees
 * everything. Each Update handles F1, begins the frame's input, then updates the package or the
 * start screen.
 */
#include "viewer/table.h"

#include "frame/input_state.h"
#include "frame/key_codes.h"
#include "viewer/start_screen.h"
#include "viewer/viewer_settings.h"

namespace viewer {

Table::Table(frame::IFSceneChanger* changer) : BaseScene(changer) {}

void Table::Initialize() {
  // Entering the scene again drops any package, so it always opens on the start screen.
  project.reset();
  BeginScene();
  openPackageButton =
      std::make_unique<frame::Button>(kOpenPackageButtonArea.x1, kOpenPackageButtonArea.y1,
                                      kOpenPackageButtonArea.x2 - kOpenPackageButtonArea.x1,
                                      "ﾊﾟｯｹｰｼﾞを開く", StartScreenColours());
  openPackageButton->enabled = 1;
  noBgmCheckBox = std::make_unique<frame::CheckBox>();
  noBgmCheckBox->x = kNoBgmBoxArea.x1;
  noBgmCheckBox->y = kNoBgmBoxArea.y1;
  noBgmCheckBox->label = "ﾊﾟｯｹｰｼﾞを開いた時BGMを再生しない";
  noBgmCheckBox->colours = StartScreenColours();
  noBgmCheckBox->enabled = 1;
  // The box starts from the saved setting, so the user's last choice is shown.
  noBgmCheckBox->checked = Settings().noBgmOnOpen;
}

void Table::Finalize() {
  project.reset();
  openPackageButton.reset();
  noBgmCheckBox.reset();
}

void Table::Update() {
  if (!BeginUpdate()) {
    return;
  }
  HandleFunctionKeys();
  frame::BeginFrameInput();
  if (project != nullptr) {
    project->Update();
  } else {
    StartScreen::Update(*this);
  }
}

void Table::Draw() {
  // Nothing is drawn while the scene is not active.
  if (active != 1) {
    return;
  }
  if (project != nullptr) {
    project->Draw();
  } else {
    StartScreen::Draw(*this);
  }
  // The fade is drawn last so it lies over whichever page was drawn.
  DrawFade();
}

void Table::HandleFunctionKeys() {
  if (frame::InputState::Instance().KeyReleased(frame::key::kF1)) {
    uint8_t& visible = Settings().panelsVisible;
    // Any value other than 1, such as 0 or a stray byte read from the file, becomes 1.
    visible = visible == 1 ? 0 : 1;
  }
}

}  // namespace viewer
