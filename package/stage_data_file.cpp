/*
 * Builds the names of a stage folder and its item files, sets up the stage data image an export
 * starts from, and reads or writes that image whole through the text-mode record file functions.
 * ClearStageData zeroes every byte, stamps the version, then resets each stage and, kind by kind,
 * each of its entries; reading and writing pass the struct's bytes unchanged.
 */
#include "package/stage_data_file.h"

#include <cstdio>
#include <cstring>

#include "package/record_file.h"

namespace package {
namespace {

// The result is cut to 15 characters by snprintf; slot 7 with "stage%02d" gives "stage07".
std::string Numbered(const char* format, int slot) {
  char name[16];
  std::snprintf(name, sizeof name, format, slot);
  return name;
}

constexpr const char* kItemFileNames[kItemKindCount] = {"fashion%02d", "face%02d", "word%02d"};

// Each entry's fields as the defaults give them; its pad bytes are left as they are.
void ClearEntry(StageDataFashion& item) {
  item.used = 0;
  item.category = kNoCategory;
  std::memset(item.name, 0, sizeof item.name);
  item.x = 0;
  item.y = 0;
  item.visible = 1;
}

void ClearEntry(StageDataFace& face) {
  face.used = 0;
  face.isDefault = 0;
  std::memset(face.name, 0, sizeof face.name);
  face.x = 0;
  face.y = 0;
}

void ClearEntry(StageDataWord& word) {
  word.used = 0;
  std::memset(word.name, 0, sizeof word.name);
  word.x = 0;
  word.y = 0;
  word.visible = 1;
}

}  // namespace

std::string StageFolderName(int slot) { return Numbered("stage%02d", slot); }
// The kind indexes kItemFileNames directly, so it must be one of the kItemKindCount kinds.
std::string ItemFileName(ItemKind kind, int slot) { return Numbered(kItemFileNames[kind], slot); }

void ClearStageData(StageDataFile& file) {
  // Pad bytes too: the same project always gives the same file.
  std::memset(&file, 0, sizeof file);
  StampSettingsVersion(file.version);
  for (StageData& stage : file.stages) {
    stage.used = 0;
    stage.hasFigure = 0;
    stage.figureX = 0;
    stage.figureY = 0;
    stage.hasBackground = 0;
    stage.hasBgm = 0;
    // The kind arrives as a constant usable as a template argument, so Entries<kind> picks that
    // kind's array and the matching ClearEntry overload is chosen.
    ForEachItemKind([&stage](auto kind) {
      for (auto& entry : Entries<kind>(stage)) {
        ClearEntry(entry);
      }
    });
  }
}

bool ReadStageDataFile(const std::string& path, StageDataFile& file) { return ReadRecordFile(path, file); }

bool WriteStageDataFile(const std::string& path, const StageDataFile& file) {
  return WriteRecordFile(path, file);
}

}  // namespace package
