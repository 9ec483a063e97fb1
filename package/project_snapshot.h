// The creator's project as its files see it: source paths, names, positions and flags of every
// part, stage by stage. The work file and the export are written from it and a work file is
// read back into it; the editor turns it into and out of its live project.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package/item_list.h"
#include "package/record_fields.h"

namespace package {

// A fashion item, face or word.
struct PartSnapshot {
  std::string path;                // source file; empty for a default face
  int32_t category = kNoCategory;  // fashion items only
  uint8_t isDefault = 0;           // faces only: the picture-less default face
  std::string name;
  int32_t x = 0;  // creator screen coordinates
  int32_t y = 0;
  uint8_t visible = 1;
};

struct StageSnapshot {
  std::optional<std::string> figurePath;
  int32_t figureX = 0;
  int32_t figureY = 0;
  std::optional<std::string> backgroundPath;
  std::optional<std::string> bgmPath;
  std::vector<PartSnapshot> fashionItems;  // at most kFashionSlots
  std::vector<PartSnapshot> faces;         // at most kFaceSlots
  std::vector<PartSnapshot> words;         // at most kWordSlots
  int32_t selFashion = kNoSelection;
  int32_t selFace = kNoSelection;
  int32_t selWord = kNoSelection;
};

// One list of a stage's snapshot, by kind.
struct ItemSnapshots {
  std::vector<PartSnapshot>& parts;
  int32_t& selected;
};
struct ConstItemSnapshots {
  const std::vector<PartSnapshot>& parts;
  const int32_t& selected;
};

struct ItemSnapshotFields {
  std::vector<PartSnapshot> StageSnapshot::*parts;
  int32_t StageSnapshot::*selected;
};
constexpr ItemSnapshotFields kItemSnapshotFields[kItemKindCount] = {
    {&StageSnapshot::fashionItems, &StageSnapshot::selFashion},
    {&StageSnapshot::faces, &StageSnapshot::selFace},
    {&StageSnapshot::words, &StageSnapshot::selWord},
};

inline ItemSnapshots Items(StageSnapshot& stage, ItemKind kind) {
  const ItemSnapshotFields& fields = kItemSnapshotFields[kind];
  return {stage.*fields.parts, stage.*fields.selected};
}

inline ConstItemSnapshots Items(const StageSnapshot& stage, ItemKind kind) {
  const ItemSnapshotFields& fields = kItemSnapshotFields[kind];
  return {stage.*fields.parts, stage.*fields.selected};
}

struct ProjectSnapshot {
  std::vector<StageSnapshot> stages;  // slot order, at most kStageSlots
  int32_t current = 0;
};

}  // namespace package
