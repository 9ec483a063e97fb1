#include "package/stage_data_file.h"

#include <cstdio>
#include <cstring>

#include "package/record_file.h"

namespace package {
namespace {

std::string Numbered(const char* format, int slot) {
  char name[16];
  std::snprintf(name, sizeof name, format, slot);
  return name;
}

}  // namespace

std::string StageFolderName(int slot) { return Numbered("stage%02d", slot); }
std::string FashionFileName(int slot) { return Numbered("fashion%02d", slot); }
std::string FaceFileName(int slot) { return Numbered("face%02d", slot); }
std::string WordFileName(int slot) { return Numbered("word%02d", slot); }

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
    for (StageDataFashion& item : stage.fashionItems) {
      item.used = 0;
      item.category = kNoCategory;
      std::memset(item.name, 0, sizeof item.name);
      item.x = 0;
      item.y = 0;
      item.visible = 1;
    }
    for (StageDataFace& face : stage.faces) {
      face.used = 0;
      face.isDefault = 0;
      std::memset(face.name, 0, sizeof face.name);
      face.x = 0;
      face.y = 0;
    }
    for (StageDataWord& word : stage.words) {
      word.used = 0;
      std::memset(word.name, 0, sizeof word.name);
      word.x = 0;
      word.y = 0;
      word.visible = 1;
    }
  }
}

bool ReadStageDataFile(const std::string& path, StageDataFile& file) { return ReadRecordFile(path, file); }

bool WriteStageDataFile(const std::string& path, const StageDataFile& file) {
  return WriteRecordFile(path, file);
}

}  // namespace package
