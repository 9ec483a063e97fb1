#include "package/work_file.h"

#include <algorithm>
#include <cstring>

#include "package/record_file.h"

namespace package {
namespace {

void ClearPath(char (&field)[sys::kTextFieldSize]) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, kNoFilePath, sizeof kNoFilePath);
}

bool HasFile(const char (&field)[sys::kTextFieldSize]) {
  return std::memcmp(field, kNoFilePath, sizeof kNoFilePath) != 0;
}

std::optional<std::string> OptionalPath(const char (&field)[sys::kTextFieldSize]) {
  return HasFile(field) ? std::optional<std::string>(PathText(field)) : std::nullopt;
}

void SetOptionalPath(char (&field)[sys::kTextFieldSize], const std::optional<std::string>& path) {
  if (path) {
    SetNameText(field, *path);
  }
}

// The entries of a list up to its capacity; a snapshot never holds more, a damaged one might.
template <typename Entry, size_t N>
size_t Filled(const std::vector<PartSnapshot>& parts, const Entry (&)[N]) {
  return std::min(parts.size(), N);
}

template <typename Entry>
void TakePlace(const Entry& entry, PartSnapshot& part) {
  part.name = NameText(entry.name);
  part.x = entry.x;
  part.y = entry.y;
  part.visible = entry.visible != 0 ? 1 : 0;
}

template <typename Entry>
void PutPlace(const PartSnapshot& part, Entry& entry) {
  SetNameText(entry.name, part.name);
  entry.x = part.x;
  entry.y = part.y;
  entry.visible = part.visible;
}

void FillStage(const StageSnapshot& stage, WorkStage& record) {
  record.used = 1;
  SetOptionalPath(record.figurePath, stage.figurePath);
  if (stage.figurePath) {
    record.figureX = stage.figureX;
    record.figureY = stage.figureY;
  }
  SetOptionalPath(record.backgroundPath, stage.backgroundPath);
  SetOptionalPath(record.bgmPath, stage.bgmPath);
  for (size_t j = 0; j < Filled(stage.fashionItems, record.fashion); ++j) {
    const PartSnapshot& item = stage.fashionItems[j];
    SetNameText(record.fashion[j].path, item.path);
    record.fashion[j].category = item.category;
    PutPlace(item, record.fashion[j]);
  }
  record.selectedFashion = stage.selFashion;
  for (size_t k = 0; k < Filled(stage.faces, record.faces); ++k) {
    const PartSnapshot& face = stage.faces[k];
    if (face.isDefault == 0) {
      SetNameText(record.faces[k].path, face.path);
    }
    record.faces[k].isDefault = face.isDefault;
    PutPlace(face, record.faces[k]);
  }
  record.selectedFace = stage.selFace;
  for (size_t m = 0; m < Filled(stage.words, record.words); ++m) {
    SetNameText(record.words[m].path, stage.words[m].path);
    PutPlace(stage.words[m], record.words[m]);
  }
  record.selectedWord = stage.selWord;
}

StageSnapshot ReadStage(const WorkStage& record) {
  StageSnapshot stage;
  stage.figurePath = OptionalPath(record.figurePath);
  if (stage.figurePath) {
    stage.figureX = record.figureX;
    stage.figureY = record.figureY;
  }
  stage.backgroundPath = OptionalPath(record.backgroundPath);
  stage.bgmPath = OptionalPath(record.bgmPath);
  for (const WorkStageFashion& entry : record.fashion) {
    if (!HasFile(entry.path)) {
      break;
    }
    PartSnapshot item;
    item.path = PathText(entry.path);
    item.category = entry.category;
    TakePlace(entry, item);
    stage.fashionItems.push_back(item);
  }
  stage.selFashion = record.selectedFashion;
  for (const WorkStageFace& entry : record.faces) {
    PartSnapshot face;
    if (entry.isDefault == 1) {
      // Only its name is kept: a default face lies at (0,0) and is always shown.
      face.isDefault = 1;
      face.name = NameText(entry.name);
    } else if (!HasFile(entry.path)) {
      break;
    } else {
      face.path = PathText(entry.path);
      TakePlace(entry, face);
    }
    stage.faces.push_back(face);
  }
  stage.selFace = record.selectedFace;
  for (const WorkStageWord& entry : record.words) {
    if (!HasFile(entry.path)) {
      break;
    }
    PartSnapshot word;
    word.path = PathText(entry.path);
    TakePlace(entry, word);
    stage.words.push_back(word);
  }
  stage.selWord = record.selectedWord;
  return stage;
}

}  // namespace

void ClearWorkFile(WorkFile& file) {
  // Pad bytes too: the same project always gives the same file.
  std::memset(&file, 0, sizeof file);
  StampSettingsVersion(file.version);
  for (WorkStage& stage : file.stages) {
    stage.used = 0;
    ClearPath(stage.figurePath);
    stage.figureX = 0;
    stage.figureY = 0;
    ClearPath(stage.backgroundPath);
    ClearPath(stage.bgmPath);
    for (WorkStageFashion& item : stage.fashion) {
      ClearPath(item.path);
      item.category = kNoCategory;
      std::memset(item.name, 0, sizeof item.name);
      item.x = 0;
      item.y = 0;
      item.visible = 1;
    }
    stage.selectedFashion = kNoSelection;
    for (WorkStageFace& face : stage.faces) {
      ClearPath(face.path);
      face.isDefault = 0;
      std::memset(face.name, 0, sizeof face.name);
      face.x = 0;
      face.y = 0;
      face.visible = 1;
    }
    stage.selectedFace = kNoSelection;
    for (WorkStageWord& word : stage.words) {
      ClearPath(word.path);
      std::memset(word.name, 0, sizeof word.name);
      word.x = 0;
      word.y = 0;
      word.visible = 1;
    }
    stage.selectedWord = kNoSelection;
  }
  file.currentStage = 0;
}

void FillWorkFile(const ProjectSnapshot& project, WorkFile& file) {
  size_t count = std::min(project.stages.size(), std::size(file.stages));
  for (size_t i = 0; i < count; ++i) {
    FillStage(project.stages[i], file.stages[i]);
  }
  file.currentStage = project.current;
}

bool ReadWorkFile(const WorkFile& file, ProjectSnapshot& project) {
  if (!HasSettingsVersion(file.version)) {
    return false;
  }
  project.stages.clear();
  for (const WorkStage& record : file.stages) {
    if (record.used != 1) {
      break;  // the records after the first unused one are never read, whatever they hold
    }
    project.stages.push_back(ReadStage(record));
  }
  project.current = file.currentStage;
  return true;
}

bool ReadWorkFileStream(std::FILE* stream, WorkFile& file) {
  size_t filled = 0;
  bool ok = ReadRecordStream(stream, &file, sizeof file, &filled);
  std::fclose(stream);
  return ok && filled == sizeof file;
}

bool WriteWorkFile(const std::string& path, const WorkFile& file) {
  return ReplaceRecordFile(path, &file, sizeof file);
}

}  // namespace package
