#include "editor/stage.h"

#include <utility>

#include "frame/error_report.h"

namespace editor {
namespace {

template <typename Part, size_t N>
void Append(std::array<std::unique_ptr<Part>, N>& list, int32_t& count, int32_t& selected,
            std::unique_ptr<Part> part) {
  if (part->loadFailed == 1) {
    return;  // released here, which marks the project changed
  }
  list[static_cast<size_t>(count)] = std::move(part);
  selected = count;
  ++count;
}

template <typename Part, size_t N>
void DeleteSelected(std::array<std::unique_ptr<Part>, N>& list, int32_t& count, int32_t& selected) {
  if (SelectedPart(list, count, selected) == nullptr) {
    return;
  }
  list[static_cast<size_t>(selected)].reset();
  --count;
  for (int32_t slot = selected; slot < count; ++slot) {
    list[static_cast<size_t>(slot)] = std::move(list[static_cast<size_t>(slot) + 1]);
  }
  if (count == 0) {
    selected = package::kNoSelection;
  } else if (selected == count) {
    selected = count - 1;
  }
}

template <typename Part, size_t N>
void ReleaseAll(std::array<std::unique_ptr<Part>, N>& list) {
  for (std::unique_ptr<Part>& part : list) {
    part.reset();
  }
}

// A part built from its file; any exception while loading ends the program.
template <typename Part, typename... Arguments>
std::unique_ptr<Part> Loaded(const Arguments&... arguments) {
  return frame::EndOnException([&] { return std::make_unique<Part>(arguments...); });
}

// Builds the part into the slot; one whose file failed to load is released at once.
template <typename Part>
void Replace(std::unique_ptr<Part>& slot, const std::string& path) {
  slot.reset();
  slot = Loaded<Part>(path);
  if (slot->loadFailed == 1) {
    slot.reset();
  }
}

}  // namespace

Stage::~Stage() {
  figure.reset();
  background.reset();
  bgm.reset();
  ReleaseAll(fashionItems);
  ReleaseAll(faces);
  ReleaseAll(words);
}

void Stage::Update(EditMode mode) {
  switch (mode) {
    case kModeBase:
      if (figure != nullptr) {
        figure->Drag();
        FollowFigure();
      }
      break;
    case kModeFashion:
      if (FashionItem* item = SelectedPart(fashionItems, fashionCount, selFashion)) {
        item->Drag();
      }
      break;
    case kModeFace:
      if (Face* face = SelectedPart(faces, faceCount, selFace)) {
        face->Drag();
      }
      break;
    case kModeWord:
      if (Word* word = SelectedPart(words, wordCount, selWord)) {
        word->Drag();
      }
      break;
    default:
      break;  // no page, config or about: nothing moves
  }
}

void Stage::FollowFigure() {
  // Hidden items follow too; the default face has no place of its own to keep.
  if (fashionSnap == 1) {
    for (int32_t i = 0; i < fashionCount; ++i) {
      fashionItems[static_cast<size_t>(i)]->x += figure->moveX;
      fashionItems[static_cast<size_t>(i)]->y += figure->moveY;
    }
  }
  if (faceSnap == 1) {
    for (int32_t i = 0; i < faceCount; ++i) {
      Face& face = *faces[static_cast<size_t>(i)];
      if (face.isDefault == 0) {
        face.x += figure->moveX;
        face.y += figure->moveY;
      }
    }
  }
}

void Stage::SetFigure(const std::string& path, bool addDefaultFace) {
  Replace(figure, path);
  if (figure != nullptr && addDefaultFace && faceCount < package::kFaceSlots) {
    AddDefaultFace();
  }
}

void Stage::SetBackground(const std::string& path) {
  Replace(background, path);
}

void Stage::SetBgm(const std::string& path) {
  Replace(bgm, path);
}

void Stage::AddFashionItem(const std::string& path, FashionCategory category) {
  Append(fashionItems, fashionCount, selFashion, Loaded<FashionItem>(path, category));
}

void Stage::AddFace(const std::string& path) {
  Append(faces, faceCount, selFace, Loaded<Face>(path));
}

void Stage::AddDefaultFace() {
  Append(faces, faceCount, selFace, std::make_unique<Face>());
}

void Stage::AddWord(const std::string& path) {
  Append(words, wordCount, selWord, Loaded<Word>(path));
}

void Stage::DeleteSelectedFashionItem() {
  DeleteSelected(fashionItems, fashionCount, selFashion);
}

void Stage::DeleteSelectedFace() {
  DeleteSelected(faces, faceCount, selFace);
}

void Stage::DeleteSelectedWord() {
  DeleteSelected(words, wordCount, selWord);
}

}  // namespace editor
