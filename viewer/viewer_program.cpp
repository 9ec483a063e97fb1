/*
 * Describes the viewer to the shared frame as one ProgramTraits record. The record is built on the
 * first call and the same one is returned on every later call. It carries the window, the fonts
 * with their sizes, the settings hooks, the setup hook for package paths and the factory that
 * makes the Table scene.
 */
#include "viewer/viewer_program.h"

#include <iterator>

#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "viewer/table.h"
#include "viewer/viewer_settings.h"

namespace viewer {
namespace {

// Each entry pairs an AppState font member with its size; the count is taken with std::size, so
// adding an entry needs no other change.
constexpr frame::FontSpec kViewerFonts[] = {
    {&frame::AppState::startTitleFont, 28},
    {&frame::AppState::buttonFont, 14},
    {&frame::AppState::checkBoxFont, 12},
    {&frame::AppState::stripFont, 12},
};

frame::BaseScene* CreateTable(frame::IFSceneChanger* changer) {
  return new Table(changer);
}

}  // namespace

const frame::ProgramTraits& ViewerProgram() {
  static const frame::ProgramTraits program{
      kViewerTitle,
      kViewerScreenWidth,
      kViewerScreenHeight,
      false,  // no text input
      [] {
        // Registers the archive path layer for the package extension with its key string.
        archive::UseArchivePathLayer(frame::kPackageFiles.defaultExtension,
                                     archive::kArchiveKeyString);
      },
      kViewerFonts,
      static_cast<int>(std::size(kViewerFonts)),
      frame::SettingsHooksFor<ViewerSettings>(),
      CreateTable,
      nullptr,  // Escape and the close box end it at once: it holds nothing to lose
  };
  return program;
}

}  // namespace viewer
