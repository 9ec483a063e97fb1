/*
 * Converts between a project snapshot and the work file image, and reads or writes that image.
 * FillWorkFile copies each stage into its record through FillStage and PutEntry; ReadWorkFile
 * turns records back into snapshots through ReadStage and TakeEntry, stopping at the first unused
 * record and, within a kind, at the first entry without a file. Path fields hold kNoFilePath for
 * an absent file, so ClearWorkFile must run before filling: any field the fill leaves unset keeps
 * what the clear put there.
 */
#include "package/work_file.h"

#include <algorithm>
#include <cstring>

#include "package/record_file.h"

namespace package {
namespace {

// The terminator is copied too, so the field matches HasFile's comparison exactly.
void ClearPath(char (&field)[sys::kTextFieldSize]) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, kNoFilePath, sizeof kNoFilePath);
}

// Comparing the terminator as well means only a field holding exactly "none" counts as empty;
// "none.png" still counts as a file.
bool HasFile(const char (&field)[sys::kTextFieldSize]) {
  return std::memcmp(field, kNoFilePath, sizeof kNoFilePath) != 0;
}

std::optional<std::string> OptionalPath(const char (&field)[sys::kTextFieldSize]) {
  return HasFile(field) ? std::optional<std::string>(SourcePathText(field)) : std::nullopt;
}

// An absent path writes nothing, leaving kNoFilePath from ClearWorkFile in place.
void SetOptionalPath(char (&field)[sys::kTextFieldSize], const std::optional<std::string>& path) {
  if (path) {
    SetNameText(field, *path);
  }
}

template <typename Entry>
void TakePlace(const Entry& entry, PartSnapshot& part) {
  part.name = NameText(entry.name);
  part.x = entry.x;
  part.y = entry.y;
  // Any nonzero stored flag reads as 1.
  part.visible = entry.visible != 0 ? 1 : 0;
}

template <typename Entry>
void PutPlace(const PartSnapshot& part, Entry& entry) {
  SetNameText(entry.name, part.name);
  entry.x = part.x;
  entry.y = part.y;
  entry.visible = part.visible;
}

template <typename Entry>
void ClearPlace(Entry& entry) {
  std::memset(entry.name, 0, sizeof entry.name);
  entry.x = 0;
  entry.y = 0;
  entry.visible = 1;
}

// The entries of kind K of a stage record and the selection stored beside them.
template <ItemKind K, class Record>
auto& Entries(Record& stage) {
  if constexpr (K == kFashionKind) {
    return stage.fashion;
  } else if constexpr (K == kFaceKind) {
    return stage.faces;
  } else {
    return stage.words;
  }
}

template <ItemKind K, class Record>
auto& SelectedEntry(Record& stage) {
  if constexpr (K == kFashionKind) {
    return stage.selectedFashion;
  } else if constexpr (K == kFaceKind) {
    return stage.selectedFace;
  } else {
    return stage.selectedWord;
  }
}

// Each entry's fields, written one by one so that its pad bytes stay as they are.
void ClearEntry(WorkStageFashion& item) {
  ClearPath(item.path);
  item.category = kNoCategory;
  ClearPlace(item);
}

void ClearEntry(WorkStageFace& face) {
  ClearPath(face.path);
  face.isDefault = 0;
  ClearPlace(face);
}

void ClearEntry(WorkStageWord& word) {
  ClearPath(word.path);
  ClearPlace(word);
}

void PutEntry(const PartSnapshot& item, WorkStageFashion& entry) {
  SetNameText(entry.path, item.path);
  entry.category = item.category;
  PutPlace(item, entry);
}

// A default face keeps the path kNoFilePath.
void PutEntry(const PartSnapshot& face, WorkStageFace& entry) {
  if (face.isDefault == 0) {
    SetNameText(entry.path, face.path);
  }
  entry.isDefault = face.isDefault;
  PutPlace(face, entry);
}

void PutEntry(const PartSnapshot& word, WorkStageWord& entry) {
  SetNameText(entry.path, word.path);
  PutPlace(word, entry);
}

// False for the entry that ends the list: the first without a file.
template <typename Entry>
bool TakeFileEntry(const Entry& entry, PartSnapshot& part) {
  // Only the shared fields are read here; the kind's own TakeEntry adds the rest.
  if (!HasFile(entry.path)) {
    return false;
  }
  part.path = SourcePathText(entry.path);
  TakePlace(entry, part);
  return true;
}

bool TakeEntry(const WorkStageFashion& entry, PartSnapshot& item) {
  if (!TakeFileEntry(entry, item)) {
    return false;
  }
  item.category = entry.category;
  return true;
}

bool TakeEntry(const WorkStageFace& entry, PartSnapshot& face) {
  // Tested before the path, since a default face's path is kNoFilePath and TakeFileEntry would end
  // the list there. Only the value 1 counts; any other value goes through the path check.
  if (entry.isDefault == 1) {
    // Only its name is kept: a default face lies at (0,0) and is always shown.
    face.isDefault = 1;
    face.name = NameText(entry.name);
    return true;
  }
  return TakeFileEntry(entry, face);
}

bool TakeEntry(const WorkStageWord& entry, PartSnapshot& word) { return TakeFileEntry(entry, word); }

void FillStage(const StageSnapshot& stage, WorkStage& record) {
  record.used = 1;
  SetOptionalPath(record.figurePath, stage.figurePath);
  if (stage.figurePath) {
    record.figureX = stage.figureX;
    record.figureY = stage.figureY;
  }
  SetOptionalPath(record.backgroundPath, stage.backgroundPath);
  SetOptionalPath(record.bgmPath, stage.bgmPath);
  // A snapshot never holds more than a list's capacity; a damaged one might.
  ForEachItemKind([&](auto kind) {
    const std::vector<PartSnapshot>& parts = Items(stage, kind).parts;
    auto& entries = Entries<kind>(record);
    // Entries past the last part keep their cleared state, which is where reading stops.
    for (size_t j = 0; j < std::min(parts.size(), std::size(entries)); ++j) {
      PutEntry(parts[j], entries[j]);
    }
    // The selection is copied as is, with no check against the number of entries written.
    SelectedEntry<kind>(record) = Items(stage, kind).selected;
  });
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
  ForEachItemKind([&](auto kind) {
    ItemSnapshots items = Items(stage, kind);
    for (const auto& entry : Entries<kind>(record)) {
      PartSnapshot part;
      // The first entry TakeEntry refuses ends this kind's list; later entries are not read.
      if (!TakeEntry(entry, part)) {
        break;
      }
      items.parts.push_back(part);
    }
    items.selected = SelectedEntry<kind>(record);
  });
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
    ForEachItemKind([&stage](auto kind) {
      for (auto& entry : Entries<kind>(stage)) {
        ClearEntry(entry);
      }
      SelectedEntry<kind>(stage) = kNoSelection;
    });
  }
  file.currentStage = 0;
}

void FillWorkFile(const ProjectSnapshot& project, WorkFile& file) {
  // Extra snapshot stages are dropped; records past the snapshot's stages stay unused from the
  // clear, so ReadWorkFile stops at them.
  size_t count = std::min(project.stages.size(), std::size(file.stages));
  for (size_t i = 0; i < count; ++i) {
    FillStage(project.stages[i], file.stages[i]);
  }
  // Copied without a range check.
  file.currentStage = project.current;
}

bool ReadWorkFile(const WorkFile& file, ProjectSnapshot& project) {
  // Checked before the project is touched, so a refused image leaves the project as it was.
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
  // The stream is closed whether or not the read succeeded.
  std::fclose(stream);
  // A read that stops short of the whole image fails; a stage data image decodes to only 118528
  // bytes of the 234956 needed.
  return ok && filled == sizeof file;
}

bool WriteWorkFile(const std::string& path, const WorkFile& file) {
  return ReplaceRecordFile(path, &file, sizeof file);
}

}  // namespace package
