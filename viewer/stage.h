// One stage of the open package: its parts, filled once by the loaders, and which face is shown.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "package/item_list.h"
#include "package/stage_data_file.h"
#include "viewer/parts.h"

namespace viewer {

struct Stage {
  // Each replaces the part of its kind; a failed load leaves none.
  void SetFigure(const std::string& path, int32_t x, int32_t y);
  void SetBackground(const std::string& path);
  void SetBgm(const std::string& path);
  // Each appends at its kind's count; a failed load appends nothing. False when it failed
  // or the kind is full.
  bool AddFashionItem(const std::string& path, int32_t category, const std::string& name, int32_t x, int32_t y,
                      uint8_t visible);
  bool AddFace(const std::string& path, const std::string& name, int32_t x, int32_t y);
  bool AddWord(const std::string& path, const std::string& name, int32_t x, int32_t y, uint8_t visible);
  // Appends a default face and selects it. False only when the faces are full.
  bool AddDefaultFace(const std::string& name);

  // Background opaque, then figure, selected face, worn fashion items and shown words.
  void Draw() const;

  std::unique_ptr<Figure> figure;
  std::unique_ptr<Background> background;
  std::unique_ptr<Bgm> bgm;
  // Slots below their count hold a part; the others are empty.
  std::array<std::unique_ptr<FashionItem>, package::kFashionSlots> fashionItems;
  std::array<std::unique_ptr<Face>, package::kFaceSlots> faces;
  std::array<std::unique_ptr<Word>, package::kWordSlots> words;
  int32_t fashionCount = 0;
  int32_t faceCount = 0;
  int32_t wordCount = 0;
  int32_t selFace = package::kNoSelection;

  // The selection of each list, for package::ListOf: only the faces keep one.
  static constexpr int32_t Stage::*kSelections[package::kItemKindCount] = {nullptr, &Stage::selFace, nullptr};

 private:
  // Builds the part only while its list has room: a full list loads and reports nothing.
  template <package::ItemKind K, class... Arguments>
  bool Add(Arguments&&... arguments);
};

}  // namespace viewer
