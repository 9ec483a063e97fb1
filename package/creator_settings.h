// The creator's settings: this struct is byte for byte the image of "setting.dat".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "package/settings_version.h"
#include "system/text.h"

namespace package {

constexpr const char* kCreatorSettingsFile = "setting.dat";

// Selection frame colours; any other value draws black.
constexpr int32_t kFrameColourRed = 0;
constexpr int32_t kFrameColourBlack = 3;
constexpr int32_t kFrameColourWhite = 4;

// Plain record: the owner value-initialises it (all zero) before Load, so a short file leaves
// the later fields 0.
struct CreatorSettings {
  char version[kSettingsVersionSize];
  uint8_t panelsVisible;
  char lastFolder[sys::kTextFieldSize];  // Shift-JIS, zero-terminated
  uint8_t confirmOverwrite;
  uint8_t confirmDelete;
  uint8_t padding;  // stored as it is in memory
  int32_t frameColour;

  // Reads the file from the current folder; a missing file or another version brings the
  // defaults, which are saved at once. False only when that save failed.
  bool Load();
  // Writes the file to the current folder, beside it first and renamed over it, so a save cut
  // short leaves the older file whole; false when it cannot be written.
  bool Save();
  void SetDefaults();

  // The folder in UTF-8; empty when the field has no terminator or holds no valid Shift-JIS.
  std::string LastFolder() const;
  // False, the field unchanged, when the folder has no Shift-JIS form of at most 255 bytes.
  bool SetLastFolder(const std::string& utf8);
};

static_assert(sizeof(CreatorSettings) == 280);
static_assert(offsetof(CreatorSettings, version) == 0);
static_assert(offsetof(CreatorSettings, panelsVisible) == 16);
static_assert(offsetof(CreatorSettings, lastFolder) == 17);
static_assert(offsetof(CreatorSettings, confirmOverwrite) == 273);
static_assert(offsetof(CreatorSettings, confirmDelete) == 274);
static_assert(offsetof(CreatorSettings, padding) == 275);
static_assert(offsetof(CreatorSettings, frameColour) == 276);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored as it lies in memory");

}  // namespace package
