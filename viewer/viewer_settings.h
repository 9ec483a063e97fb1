// The viewer's settings: this struct is byte for byte the image of "configs.dat".
#pragma once
#include <cstddef>
#include <cstdint>

#include "package/settings_version.h"
#include "system/text.h"

namespace viewer {

constexpr const char* kViewerSettingsFile = "configs.dat";

// Plain record: the owner value-initialises it (all zero) before Load, so a short file leaves
// the later fields 0.
struct ViewerSettings {
  char version[package::kSettingsVersionSize];  // written at every save, never compared
  uint8_t panelsVisible;
  uint8_t reserved[sys::kTextFieldSize];  // the creator's folder field; kept as read
  uint8_t noBgmOnOpen;

  // Reads the file from the current folder; a missing file brings the defaults, which are
  // saved at once. False only when that save failed.
  bool Load();
  // Writes the file to the current folder, beside it first and renamed over it, so a save cut
  // short leaves the older file whole; false when it cannot be written.
  bool Save();
  void SetDefaults();
};

// The record AppState holds for the running viewer.
ViewerSettings& Settings();

static_assert(sizeof(ViewerSettings) == 274);
static_assert(offsetof(ViewerSettings, version) == 0);
static_assert(offsetof(ViewerSettings, panelsVisible) == 16);
static_assert(offsetof(ViewerSettings, reserved) == 17);
static_assert(offsetof(ViewerSettings, noBgmOnOpen) == 273);

}  // namespace viewer
