// The creator's work file (".svw"): this struct is byte for byte its image. It keeps a project
// between runs by the source paths of its parts, not their contents.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "package/project_snapshot.h"
#include "package/record_fields.h"
#include "package/settings_version.h"
#include "system/text.h"

namespace package {

// What a path field holds when there is no file.
constexpr char kNoFilePath[] = "none";

struct WorkStageFashion {
  char path[sys::kTextFieldSize];  // Shift-JIS, or kNoFilePath in an empty entry
  int32_t category;           // FashionCategory, kNoCategory in an empty entry
  char name[sys::kTextFieldSize];
  int32_t x;  // creator screen coordinates
  int32_t y;
  uint8_t visible;
  uint8_t pad[3];
};

struct WorkStageFace {
  char path[sys::kTextFieldSize];  // kNoFilePath for a default face and in an empty entry
  uint8_t isDefault;
  char name[sys::kTextFieldSize];
  uint8_t pad1[3];
  int32_t x;
  int32_t y;
  uint8_t visible;
  uint8_t pad2[3];
};

struct WorkStageWord {
  char path[sys::kTextFieldSize];
  char name[sys::kTextFieldSize];
  int32_t x;
  int32_t y;
  uint8_t visible;
  uint8_t pad[3];
};

struct WorkStage {
  uint8_t used;
  char figurePath[sys::kTextFieldSize];
  uint8_t pad[3];
  int32_t figureX;
  int32_t figureY;
  char backgroundPath[sys::kTextFieldSize];
  char bgmPath[sys::kTextFieldSize];
  WorkStageFashion fashion[kFashionSlots];
  int32_t selectedFashion;
  WorkStageFace faces[kFaceSlots];
  int32_t selectedFace;
  WorkStageWord words[kWordSlots];
  int32_t selectedWord;
};

struct WorkFile {
  char version[kSettingsVersionSize];
  WorkStage stages[kStageSlots];
  int32_t currentStage;
};

static_assert(sizeof(WorkStageFashion) == 528);
static_assert(offsetof(WorkStageFashion, category) == 256);
static_assert(offsetof(WorkStageFashion, name) == 260);
static_assert(offsetof(WorkStageFashion, x) == 516);
static_assert(offsetof(WorkStageFashion, y) == 520);
static_assert(offsetof(WorkStageFashion, visible) == 524);

static_assert(sizeof(WorkStageFace) == 528);
static_assert(offsetof(WorkStageFace, isDefault) == 256);
static_assert(offsetof(WorkStageFace, name) == 257);
static_assert(offsetof(WorkStageFace, x) == 516);
static_assert(offsetof(WorkStageFace, y) == 520);
static_assert(offsetof(WorkStageFace, visible) == 524);

static_assert(sizeof(WorkStageWord) == 524);
static_assert(offsetof(WorkStageWord, name) == 256);
static_assert(offsetof(WorkStageWord, x) == 512);
static_assert(offsetof(WorkStageWord, y) == 516);
static_assert(offsetof(WorkStageWord, visible) == 520);

static_assert(sizeof(WorkStage) == 26104);
static_assert(offsetof(WorkStage, figurePath) == 1);
static_assert(offsetof(WorkStage, figureX) == 260);
static_assert(offsetof(WorkStage, figureY) == 264);
static_assert(offsetof(WorkStage, backgroundPath) == 268);
static_assert(offsetof(WorkStage, bgmPath) == 524);
static_assert(offsetof(WorkStage, fashion) == 780);
static_assert(offsetof(WorkStage, selectedFashion) == 17676);
static_assert(offsetof(WorkStage, faces) == 17680);
static_assert(offsetof(WorkStage, selectedFace) == 21904);
static_assert(offsetof(WorkStage, words) == 21908);
static_assert(offsetof(WorkStage, selectedWord) == 26100);

static_assert(sizeof(WorkFile) == 234956);
static_assert(offsetof(WorkFile, stages) == 16);
static_assert(offsetof(WorkFile, currentStage) == 234952);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored as it lies in memory");

// Version stamped, every record unused with paths kNoFilePath and no selections, every entry
// empty with its name zeroed and visible 1, current stage 0, every other byte (pads included)
// zero.
void ClearWorkFile(WorkFile& file);

// Fills one record per stage of an image cleared first. A text without a Shift-JIS form of at
// most 255 bytes stays as cleared (the name fields and dialogs never deliver one).
void FillWorkFile(const ProjectSnapshot& project, WorkFile& file);
// False when the version field is not "Ver.0.0.1" and a zero. Otherwise the stages up to the
// first unused record and, in each, the entries up to the first without a file (a default face
// goes on). Selections and the current stage are taken as stored, whatever they name.
bool ReadWorkFile(const WorkFile& file, ProjectSnapshot& project);

// Reads the stream over the image and closes the stream. False when reading failed or the file
// ends before the record does: such a file is damaged, or another file that begins with the
// same version text (a stage data file). The image then holds what was read.
bool ReadWorkFileStream(std::FILE* stream, WorkFile& file);
// Replaces the file at `path` only once the whole image has been written; false (errno telling
// why) leaves an old file as it was.
bool WriteWorkFile(const std::string& path, const WorkFile& file);

}  // namespace package
