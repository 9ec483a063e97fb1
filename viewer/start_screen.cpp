/*
 * Runs the pink start page using the Table's two widgets. Update checks the open button first and
 * returns after it, so at most one widget acts in a frame. Draw fills and frames the page, writes
 * the title, then draws both widgets. Both widgets share the colours StartScreenColours gives.
 */
#include "viewer/start_screen.h"

#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "kit/kit.h"
#include "viewer/table.h"
#include "viewer/viewer_program.h"
#include "viewer/viewer_settings.h"

namespace viewer {
namespace {

constexpr int kTitleX = 60;
constexpr int kTitleY = 60;

kit::Colour PagePink() { return kit::GetColour(255, 236, 255); }
kit::Colour PageInk() { return kit::GetColour(172, 0, 172); }

}  // namespace

frame::WidgetColours StartScreenColours() {
  return {PagePink(), kit::GetColour(255, 220, 255), kit::GetColour(223, 198, 223), PageInk()};
}

void StartScreen::Update(Table& table) {
  // Returning here keeps a frame that opened a package from also reading the check box, even when
  // the dialog was cancelled.
  if (table.openPackageButton->IsClicked()) {
    std::string path;
    if (ChoosePackageFile(path)) {
      table.LoadPackage(path);
    }
    return;
  }
  if (table.noBgmCheckBox->IsClicked()) {
    // The change is written straight to the settings, which Project::Update reads every frame.
    Settings().noBgmOnOpen = table.noBgmCheckBox->checked;
  }
}

void StartScreen::Draw(const Table& table) {
  kit::DrawBox(0, 0, kViewerScreenWidth, kViewerScreenHeight, PagePink(), true);
  // A thick border of four lines and a thin one of two just inside it.
  frame::DrawInsetFrames(0, 0, kViewerScreenWidth, kViewerScreenHeight, 0, 3, PageInk());
  frame::DrawInsetFrames(0, 0, kViewerScreenWidth, kViewerScreenHeight, 6, 7, PageInk());
  kit::DrawString(frame::AppState::Instance().startTitleFont, kTitleX, kTitleY, kViewerTitle, PageInk());
  table.openPackageButton->Draw();
  table.noBgmCheckBox->Draw();
}

bool ChoosePackageFile(std::string& path) {
  // The dialog is limited to the package file type that the archive layer is set up for.
  return frame::ChooseOpenFile(path, frame::kPackageFiles);
}

}  // namespace viewer
