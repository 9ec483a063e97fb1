// Any bytes on disk decode into a record without running past it, and the settings and stage
// data records filled from them read their text fields safely.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "package/creator_settings.h"
#include "package/record_file.h"
#include "package/stage_data_file.h"

namespace {

template <typename Record>
void Decode(std::string_view disk, Record& record) {
  if (package::DecodeTextMode(disk, &record, sizeof record) > sizeof record) {
    __builtin_trap();
  }
}

void ReadNames(const package::StageDataFile& file) {
  for (const package::StageData& stage : file.stages) {
    for (const auto& item : stage.fashionItems) {
      package::NameText(item.name);
    }
    for (const auto& face : stage.faces) {
      package::NameText(face.name);
    }
    for (const auto& word : stage.words) {
      package::NameText(word.name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view disk(reinterpret_cast<const char*>(data), size);
  package::CreatorSettings settings{};
  Decode(disk, settings);
  settings.LastFolder();

  // As the viewer reads it: cleared first, so what the file does not reach keeps the defaults.
  auto stageData = std::make_unique<package::StageDataFile>();
  package::ClearStageData(*stageData);
  Decode(disk, *stageData);
  ReadNames(*stageData);
  return 0;
}
