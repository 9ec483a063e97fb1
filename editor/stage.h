// One stage of the creator's project: the parts shown together on the canvas, the selection in
// each item list and the two snaps. Each item list is packed (slots 0 to count-1 hold parts)
// and its selection is -1 exactly when the list is empty, else the slot of one of its parts.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/edit_mode.h"
#include "editor/parts.h"
#include "package/item_list.h"
#include "package/record_fields.h"

namespace editor {

struct Stage {
  Stage() = default;
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
  // Releases the parts in slot order; each fashion item, face and word marks the project changed.
  ~Stage();

  // Drags the one object that the page `mode` lets the mouse move.
  void Update(EditMode mode);
  void Draw(EditMode mode);

  // The slot's previous part goes only once the new file has loaded: a failed load keeps it.
  // A figure loaded with `addDefaultFace` also appends a default face to a stage that holds
  // none, while there is room.
  void SetFigure(const std::string& path, bool addDefaultFace);
  void SetBackground(const std::string& path);
  void SetBgm(const std::string& path);

  // Append a part and select it; a file that fails to load, or a full list, changes no list.
  void AddFashionItem(const std::string& path, FashionCategory category);
  void AddFace(const std::string& path);
  void AddDefaultFace();
  void AddWord(const std::string& path);

  // Release the selected part and close the gap; the selection moves to the part that
  // followed, or to the new last part. Only while the list has parts.
  void DeleteSelectedFashionItem();
  void DeleteSelectedFace();
  void DeleteSelectedWord();

  std::unique_ptr<Figure> figure;
  std::unique_ptr<Background> background;
  std::unique_ptr<Bgm> bgm;
  std::array<std::unique_ptr<FashionItem>, package::kFashionSlots> fashionItems;
  std::array<std::unique_ptr<Face>, package::kFaceSlots> faces;
  std::array<std::unique_ptr<Word>, package::kWordSlots> words;
  int32_t fashionCount = 0;
  int32_t faceCount = 0;
  int32_t wordCount = 0;
  int32_t selFashion = package::kNoSelection;
  int32_t selFace = package::kNoSelection;
  int32_t selWord = package::kNoSelection;
  uint8_t fashionSnap = 0;  // fashion items follow the figure's drag; not saved
  uint8_t faceSnap = 0;     // picture faces follow the figure's drag; not saved

  // The selection of each list, for package::ListOf.
  static constexpr int32_t Stage::*kSelections[package::kItemKindCount] = {&Stage::selFashion, &Stage::selFace,
                                                                         &Stage::selWord};

 private:
  // True when the part was appended.
  template <package::ItemKind K, class Part>
  bool AddPart(std::unique_ptr<Part> part);

  // The snaps: items move by the figure's movement of this frame.
  void FollowFigure();
};

}  // namespace editor
