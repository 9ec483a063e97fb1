#include "viewer/stage.h"

#include <utility>

#include "kit/kit.h"

namespace viewer {
namespace {

// The part, or null when its load failed (the box has been shown by then).
template <class Part>
std::unique_ptr<Part> Kept(std::unique_ptr<Part> part) {
  if (part->loadFailed != 0) {
    part.reset();
  }
  return part;
}

// Appends a loaded part at `count`; the slots past the capacity are never written.
template <class Part, size_t kSlots, class... Arguments>
bool Append(std::unique_ptr<Part> (&slots)[kSlots], int32_t& count, Arguments&&... arguments) {
  if (count >= static_cast<int32_t>(kSlots)) {
    return false;
  }
  slots[count] = Kept(std::make_unique<Part>(std::forward<Arguments>(arguments)...));
  if (slots[count] == nullptr) {
    return false;
  }
  ++count;
  return true;
}

void DrawTransparent(const PicturePart& part, int x, int y) {
  kit::DrawPicture(part.picture, x, y, true);
}

}  // namespace

void Stage::SetFigure(const std::string& path, int32_t x, int32_t y) {
  figure.reset();
  figure = Kept(std::make_unique<Figure>(path, x, y));
}

void Stage::SetBackground(const std::string& path) {
  background.reset();
  background = Kept(std::make_unique<Background>(path));
}

void Stage::SetBgm(const std::string& path) {
  bgm.reset();
  bgm = Kept(std::make_unique<Bgm>(path));
}

bool Stage::AddFashionItem(const std::string& path, int32_t category, const std::string& name, int32_t x,
                           int32_t y, uint8_t visible) {
  return Append(fashionItems, fashionCount, path, category, name, x, y, visible);
}

bool Stage::AddFace(const std::string& path, const std::string& name, int32_t x, int32_t y) {
  return Append(faces, faceCount, path, name, x, y);
}

bool Stage::AddWord(const std::string& path, const std::string& name, int32_t x, int32_t y, uint8_t visible) {
  return Append(words, wordCount, path, name, x, y, visible);
}

bool Stage::AddDefaultFace(const std::string& name) {
  int32_t slot = faceCount;
  if (!Append(faces, faceCount, name)) {
    return false;
  }
  selFace = slot;
  return true;
}

void Stage::Draw() const {
  if (background != nullptr) {
    kit::DrawPicture(background->picture, 0, 0, false);
  }
  if (figure != nullptr) {
    DrawTransparent(*figure, figure->x, figure->y);
  }
  if (selFace != package::kNoSelection && faces[selFace] != nullptr &&
      faces[selFace]->isDefault == 0) {
    DrawTransparent(*faces[selFace], faces[selFace]->x, faces[selFace]->y);
  }
  for (const auto& item : fashionItems) {
    if (item != nullptr && item->visible == 1) {
      DrawTransparent(*item, item->x, item->y);
    }
  }
  for (const auto& word : words) {
    if (word != nullptr && word->visible == 1) {
      DrawTransparent(*word, word->x, word->y);
    }
  }
}

}  // namespace viewer
