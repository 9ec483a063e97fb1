/*
 * Keeps the settings record on disk. Load falls back to defaults and writes them at once, and Save
 * stamps the version before every write.
 */
#include "viewer/viewer_settings.h"

#include <cstring>

#include "frame/app_state.h"
#include "package/record_file.h"

namespace viewer {

void ViewerSettings::SetDefaults() {
  package::StampSettingsVersion(version);
  panelsVisible = 1;
  // The reserved bytes are zeroed so a default file has fixed content.
  std::memset(reserved, 0, sizeof reserved);
  noBgmOnOpen = 0;
}

bool ViewerSettings::Load() {
  if (package::ReadRecordFile(kViewerSettingsFile, *this)) {
    return true;
  }
  SetDefaults();
  // Load's result is this save's result.
  return Save();
}

bool ViewerSettings::Save() {
  package::StampSettingsVersion(version);
  return package::ReplaceRecordFile(kViewerSettingsFile, *this);
}

ViewerSettings& Settings() {
  return frame::AppState::Instance().Settings<ViewerSettings>();
}

}  // namespace viewer
