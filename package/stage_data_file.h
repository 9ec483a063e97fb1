// The stage data file (".svd") that sits beside a package archive: this struct is byte for
// byte its image. The creator fills and writes it at export; the viewer reads it whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "package/item_list.h"
#include "package/record_fields.h"
#include "package/settings_version.h"
#include "system/text.h"

namespace package {

constexpr const char* kStageDataExtension = "svd";

// Names of the parts inside a stage folder; the package holds them without extensions.
constexpr const char* kFigureFileName = "figure";
constexpr const char* kBackgroundFileName = "back";
constexpr const char* kBgmFileName = "bgm";
std::string StageFolderName(int slot);              // "stage%02d"
std::string ItemFileName(ItemKind kind, int slot);  // "fashion%02d", "face%02d", "word%02d"

struct StageDataFashion {
  uint8_t used;
  uint8_t pad1[3];
  int32_t category;  // FashionCategory, kNoCategory in an empty entry
  char name[sys::kTextFieldSize];  // Shift-JIS, zero-terminated, zero-padded
  int32_t x;  // canvas coordinates
  int32_t y;
  uint8_t visible;
  uint8_t pad2[3];
};

struct StageDataFace {
  uint8_t used;
  uint8_t isDefault;  // the picture-less default face: no file, position 0, 0
  char name[sys::kTextFieldSize];
  uint8_t pad[2];
  int32_t x;
  int32_t y;
};

struct StageDataWord {
  uint8_t used;
  char name[sys::kTextFieldSize];
  uint8_t pad1[3];
  int32_t x;
  int32_t y;
  uint8_t visible;
  uint8_t pad2[3];
};

struct StageData {
  uint8_t used;
  uint8_t hasFigure;
  uint8_t pad1[2];
  int32_t figureX;
  int32_t figureY;
  uint8_t hasBackground;
  uint8_t hasBgm;
  uint8_t pad2[2];
  StageDataFashion fashionItems[kFashionSlots];
  StageDataFace faces[kFaceSlots];
  StageDataWord words[kWordSlots];
};

// The entries of kind K of a stage record.
template <ItemKind K, class Record>
auto& Entries(Record& stage) {
  if constexpr (K == kFashionKind) {
    return stage.fashionItems;
  } else if constexpr (K == kFaceKind) {
    return stage.faces;
  } else {
    return stage.words;
  }
}

struct StageDataFile {
  char version[kSettingsVersionSize];
  StageData stages[kStageSlots];
};

static_assert(sizeof(StageDataFashion) == 276);
static_assert(offsetof(StageDataFashion, category) == 4);
static_assert(offsetof(StageDataFashion, name) == 8);
static_assert(offsetof(StageDataFashion, x) == 264);
static_assert(offsetof(StageDataFashion, y) == 268);
static_assert(offsetof(StageDataFashion, visible) == 272);

static_assert(sizeof(StageDataFace) == 268);
static_assert(offsetof(StageDataFace, isDefault) == 1);
static_assert(offsetof(StageDataFace, name) == 2);
static_assert(offsetof(StageDataFace, x) == 260);
static_assert(offsetof(StageDataFace, y) == 264);

static_assert(sizeof(StageDataWord) == 272);
static_assert(offsetof(StageDataWord, name) == 1);
static_assert(offsetof(StageDataWord, x) == 260);
static_assert(offsetof(StageDataWord, y) == 264);
static_assert(offsetof(StageDataWord, visible) == 268);

static_assert(sizeof(StageData) == 13168);
static_assert(offsetof(StageData, hasFigure) == 1);
static_assert(offsetof(StageData, figureX) == 4);
static_assert(offsetof(StageData, figureY) == 8);
static_assert(offsetof(StageData, hasBackground) == 12);
static_assert(offsetof(StageData, hasBgm) == 13);
static_assert(offsetof(StageData, fashionItems) == 16);
static_assert(offsetof(StageData, faces) == 8848);
static_assert(offsetof(StageData, words) == 10992);

static_assert(sizeof(StageDataFile) == 118528);
static_assert(offsetof(StageDataFile, stages) == 16);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored as it lies in memory");

// The export's starting point: version stamped, every entry empty with category -1 and the
// visible flags 1, every other byte (pads included) zero.
void ClearStageData(StageDataFile& file);

// Text-mode record file: false when the file cannot be opened or read (the record is then
// untouched); a short file fills only the beginning of the record.
bool ReadStageDataFile(const std::string& path, StageDataFile& file);
// False when the file cannot be created or written.
bool WriteStageDataFile(const std::string& path, const StageDataFile& file);

}  // namespace package
