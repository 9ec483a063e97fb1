// Any bytes on disk decode into a record without running past it, the settings and stage
// data records filled from them read their text fields safely, and a work file read from them
// gives a project that, once written, reads back as the same project.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "package/creator_settings.h"
#include "package/record_file.h"
#include "package/stage_data_file.h"
#include "package/work_file.h"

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

bool Writable(const std::string& path) {
  char field[sys::kTextFieldSize];
  return package::SetNameText(field, path);
}

// A damaged path comes back with replacement marks, which no Shift-JIS field holds: the creator
// refuses such a part when it loads it, so no save ever writes it back.
bool EveryPathWritable(const package::ProjectSnapshot& project) {
  for (const package::StageSnapshot& stage : project.stages) {
    for (const auto* path : {&stage.figurePath, &stage.backgroundPath, &stage.bgmPath}) {
      if (*path && !Writable(**path)) {
        return false;
      }
    }
    for (package::ItemKind kind : {package::kFashionKind, package::kFaceKind, package::kWordKind}) {
      for (const package::PartSnapshot& part : package::Items(stage, kind).parts) {
        if (!part.path.empty() && !Writable(part.path)) {
          return false;
        }
      }
    }
  }
  return true;
}

void CheckWorkFile(std::string_view disk) {
  // Cleared first, then filled as far as the input goes. The creator refuses a file shorter
  // than the record, but fuzz inputs are short: the rest of the image stays as cleared.
  static package::WorkFile file;
  package::ClearWorkFile(file);
  Decode(disk, file);
  package::ProjectSnapshot project;
  if (!package::ReadWorkFile(file, project) || !EveryPathWritable(project)) {
    return;
  }
  // Zeroed images, so that their pad bytes agree too.
  static package::WorkFile written;
  static package::WorkFile again;
  std::memset(&written, 0, sizeof written);
  std::memset(&again, 0, sizeof again);
  package::ClearWorkFile(written);
  package::ClearWorkFile(again);
  package::FillWorkFile(project, written);
  package::ProjectSnapshot back;
  if (!package::ReadWorkFile(written, back)) {
    __builtin_trap();
  }
  package::FillWorkFile(back, again);
  if (std::memcmp(&written, &again, sizeof written) != 0) {
    __builtin_trap();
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

  CheckWorkFile(disk);
  return 0;
}
