/*
 * Builds and draws one stage. The setters and Add construct each part from its path, drop it
 * through Kept when its load failed, and store it in the stage's single pointers or list slots.
 * Draw paints the stored parts back to front.
 */
#include "viewer/stage.h"

#include <utility>

#include "kit/kit.h"

namespace viewer {
namespace {

// The part, or null when its load failed (the box has been shown by then).
template <class Part>
std::unique_ptr<Part> Kept(std::unique_ptr<Part> part) {
  // The part is never null here, since every caller passes a freshly made one.
  if (part->loadFailed != 0) {
    part.reset();
  }
  return part;
}

void DrawTransparent(const PicturePart& part, int x, int y) {
  kit::DrawPicture(part.picture, x, y, true);
}

}  // namespace

void Stage::SetFigure(const std::string& path, int32_t x, int32_t y) {
  // The old part is released before the new one loads, so the two are never held together.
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

template <package::ItemKind K, class... Arguments>
bool Stage::Add(Arguments&&... arguments) {
  const auto list = package::ListOf<K>(*this);
  using Part = typename decltype(list)::Part;
  // The && stops at a full list, so no part is constructed or loaded then; a failed load makes
  // Append report false.
  return !list.IsFull() && list.Append(std::make_unique<Part>(std::forward<Arguments>(arguments)...));
}

bool Stage::AddFashionItem(const std::string& path, int32_t category, const std::string& name, int32_t x,
                           int32_t y, uint8_t visible) {
  return Add<package::kFashionKind>(path, category, name, x, y, visible);
}

bool Stage::AddFace(const std::string& path, const std::string& name, int32_t x, int32_t y) {
  return Add<package::kFaceKind>(path, name, x, y);
}

bool Stage::AddWord(const std::string& path, const std::string& name, int32_t x, int32_t y, uint8_t visible) {
  return Add<package::kWordKind>(path, name, x, y, visible);
}

bool Stage::AddDefaultFace(const std::string& name) {
  const auto faces = package::ListOf<package::kFaceKind>(*this);
  if (!Add<package::kFaceKind>(name)) {
    return false;
  }
  // Append put the new face in the last used slot: with two faces already, count is 3 and slot 2
  // is selected.
  faces.Select(faces.count - 1);
  return true;
}

void Stage::Draw() const {
  if (background != nullptr) {
    // Drawn without transparency at the origin, so it covers the whole canvas before the other
    // parts.
    kit::DrawPicture(background->picture, 0, 0, false);
  }
  if (figure != nullptr) {
    DrawTransparent(*figure, figure->x, figure->y);
  }
  const Face* face = package::ListOf<package::kFaceKind>(*this).Selected();
  // A default face can be selected but has no picture drawn.
  if (face != nullptr && face->isDefault == 0) {
    DrawTransparent(*face, face->x, face->y);
  }
  package::ForItemKinds<package::kFashionKind, package::kWordKind>([this](auto kind) {
    package::ListOf<kind>(*this).ForEach([](int32_t, const auto& part) {
      // Any value other than 1 hides the part.
      if (part.visible == 1) {
        DrawTransparent(part, part.x, part.y);
      }
    });
  });
}

}  // namespace viewer
