#include "editor/project.h"

#include <utility>

#include "editor/item_strips.h"
#include "editor/stage_list.h"
#include "frame/app_state.h"
#include "kit/kit.h"

namespace editor {
namespace {

constexpr int kFontSize = 18;
constexpr int kDefaultThickness = -1;  // the kit's own

// A copied part takes its source's name and place; a default face only its name.
void TakePlace(Item& copy, const Item& source) {
  copy.SetName(source.name);
  copy.x = source.x;
  copy.y = source.y;
  copy.visible = source.visible;
}

void TakePlace(Face& copy, const Face& source) {
  if (source.isDefault == 1) {
    copy.SetName(source.name);
  } else {
    TakePlace(static_cast<Item&>(copy), source);
  }
}

// Appends a copy of every source part in order with `addCopy` (which may fail and append
// nothing) and answers the copy's selection: the copy of the selected part, or when that failed
// the last copy made before it, or the first copy; -1 when nothing was copied.
template <typename Part, size_t N, typename AddCopy>
int32_t CopyList(const std::array<std::unique_ptr<Part>, N>& from, int32_t fromCount, int32_t fromSelected,
                 const std::array<std::unique_ptr<Part>, N>& to, const int32_t& toCount, AddCopy addCopy) {
  int32_t selection = package::kNoSelection;
  for (int32_t i = 0; i < fromCount; ++i) {
    const Part& source = *from[static_cast<size_t>(i)];
    const int32_t slot = toCount;
    addCopy(source);
    if (toCount == slot) {
      continue;
    }
    TakePlace(*to[static_cast<size_t>(slot)], source);
    if (i <= fromSelected) {
      selection = slot;
    }
  }
  return selection == package::kNoSelection && toCount > 0 ? 0 : selection;
}

// Every part is loaded again from its file, so the copy owns kit handles of its own.
void CopyParts(const Stage& from, Stage& to) {
  if (from.figure != nullptr) {
    // Not through the figure command: no default face is added for it.
    to.SetFigure(GetPath(*from.figure), false);
    if (to.figure != nullptr) {
      to.figure->x = from.figure->x;
      to.figure->y = from.figure->y;
    }
  }
  if (from.background != nullptr) {
    to.SetBackground(GetPath(*from.background));
  }
  if (from.bgm != nullptr) {
    to.SetBgm(GetPath(*from.bgm));
  }
  to.selFashion = CopyList(from.fashionItems, from.fashionCount, from.selFashion, to.fashionItems,
                           to.fashionCount, [&to](const FashionItem& item) {
                             to.AddFashionItem(GetPath(item), item.category);
                           });
  to.selFace = CopyList(from.faces, from.faceCount, from.selFace, to.faces, to.faceCount, [&to](const Face& face) {
    if (face.isDefault == 1) {
      to.AddDefaultFace();
    } else {
      to.AddFace(GetPath(face));
    }
  });
  to.selWord = CopyList(from.words, from.wordCount, from.selWord, to.words, to.wordCount,
                        [&to](const Word& word) { to.AddWord(GetPath(word)); });
}

// A strip click only selects: it changes neither the page nor any visibility.
template <typename Strip>
void SelectClickedBox(int32_t count, int32_t& selected) {
  for (int32_t i = 0; i < count; ++i) {
    if (Strip::IsBoxClicked(i)) {
      selected = i;
    }
  }
}

bool DrawBox(int index, const FashionItem& item, bool selected) {
  return FashionStrip::DrawBox(index, item.visible == 1, selected, item.category);
}
bool DrawBox(int index, const Face& face, bool selected) {
  return FaceStrip::DrawBox(index, face.visible == 1, selected);
}
bool DrawBox(int index, const Word& word, bool selected) {
  return WordStrip::DrawBox(index, word.visible == 1, selected);
}
void DrawName(const FashionItem& item) {
  FashionStrip::DrawName(item.name, item.category);
}
void DrawName(const Face& face) {
  FaceStrip::DrawName(face.name);
}
void DrawName(const Word& word) {
  WordStrip::DrawName(word.name);
}

// The boxes, then the name of the part under the mouse, or else of the selected one.
template <typename Strip, typename Part, size_t N>
void DrawStrip(const std::array<std::unique_ptr<Part>, N>& list, int32_t count, int32_t selected) {
  Strip::DrawFrame();
  const Part* named = SelectedPart(list, count, selected);
  for (int32_t i = 0; i < count; ++i) {
    if (DrawBox(i, *list[static_cast<size_t>(i)], i == selected)) {
      named = list[static_cast<size_t>(i)].get();
    }
  }
  if (named != nullptr) {
    DrawName(*named);
  }
}

}  // namespace

Project::Project()
    : stages{{std::make_unique<Stage>()}}, font(frame::CreateMeiryoFont(kFontSize, kDefaultThickness)) {}

Project::~Project() {
  for (std::unique_ptr<Stage>& stage : stages) {
    stage.reset();
  }
  kit::DeleteFont(font);
}

void Project::Update(EditMode mode) {
  CurrentStage().Update(mode);
  StageList::HandleClick(count, current);
  Stage& stage = CurrentStage();
  SelectClickedBox<FashionStrip>(stage.fashionCount, stage.selFashion);
  SelectClickedBox<FaceStrip>(stage.faceCount, stage.selFace);
  SelectClickedBox<WordStrip>(stage.wordCount, stage.selWord);
  // Only the current stage may sound; its music starts by the base page's play command alone.
  for (int32_t slot = 0; slot < count; ++slot) {
    const Bgm* bgm = stages[static_cast<size_t>(slot)]->bgm.get();
    if (slot != current && bgm != nullptr && kit::IsSoundPlaying(bgm->sound)) {
      kit::StopSound(bgm->sound);
    }
  }
}

void Project::Draw(EditMode mode) {
  Stage& stage = CurrentStage();
  stage.Draw(mode);
  StageList::Draw(font, count, current);
  DrawStrip<FashionStrip>(stage.fashionItems, stage.fashionCount, stage.selFashion);
  DrawStrip<FaceStrip>(stage.faces, stage.faceCount, stage.selFace);
  DrawStrip<WordStrip>(stage.words, stage.wordCount, stage.selWord);
}

bool Project::AddStage() {
  if (count == package::kStageSlots) {
    return false;
  }
  stages[static_cast<size_t>(count)] = std::make_unique<Stage>();
  current = count;
  ++count;
  return true;
}

bool Project::CopyStage() {
  if (count == package::kStageSlots) {
    return false;
  }
  const int32_t slot = count;
  stages[static_cast<size_t>(slot)] = std::make_unique<Stage>();
  ++count;
  CopyParts(CurrentStage(), *stages[static_cast<size_t>(slot)]);
  current = slot;
  return true;
}

bool Project::DeleteStage() {
  if (count <= 1) {
    return false;
  }
  stages[static_cast<size_t>(current)].reset();
  --count;
  for (int32_t slot = current; slot < count; ++slot) {
    stages[static_cast<size_t>(slot)] = std::move(stages[static_cast<size_t>(slot) + 1]);
  }
  if (current == count) {
    --current;
  }
  return true;
}

}  // namespace editor
