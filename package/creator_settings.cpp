#include "package/creator_settings.h"

#include <cstring>

#include "package/record_fields.h"
#include "package/record_file.h"
#include "system/text.h"

namespace package {

void CreatorSettings::SetDefaults() {
  // The padding byte is left alone: it keeps whatever a loaded file brought.
  StampSettingsVersion(version);
  panelsVisible = 1;
  std::memset(lastFolder, 0, sizeof lastFolder);
  confirmOverwrite = 1;
  confirmDelete = 1;
  frameColour = kFrameColourRed;
}

bool CreatorSettings::Load() {
  if (ReadRecordFile(kCreatorSettingsFile, *this) && HasSettingsVersion(version)) {
    return true;
  }
  SetDefaults();
  return Save();
}

bool CreatorSettings::Save() {
  StampSettingsVersion(version);
  return ReplaceRecordFile(kCreatorSettingsFile, *this);
}

std::string CreatorSettings::LastFolder() const {
  return PathText(lastFolder);
}

bool CreatorSettings::SetLastFolder(const std::string& utf8) {
  std::string sjis;
  // An inner zero byte would cut the folder short when read back.
  if (!sys::Utf8ToSjis(utf8, sjis) || sjis.size() >= sizeof lastFolder ||
      sjis.find('\0') != std::string::npos) {
    return false;
  }
  // The bytes after the terminator keep what they held.
  std::memcpy(lastFolder, sjis.c_str(), sjis.size() + 1);
  return true;
}

}  // namespace package
