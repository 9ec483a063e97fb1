#include "editor/stage.h"

#include <utility>

#include "frame/error_report.h"

namespace editor {
namespace {

// A part built from its file; any exception while loading ends the program.
template <typename Part, typename... Arguments>
std::unique_ptr<Part> Loaded(const Arguments&... arguments) {
  return frame::EndOnException([&] { return std::make_unique<Part>(arguments...); });
}

// The new part takes the slot only once its file has loaded, so a failed replacement keeps
// what was there; true when it took the slot.
template <typename Part>
bool Replace(std::unique_ptr<Part>& slot, const std::string& path) {
  std::unique_ptr<Part> part = Loaded<Part>(path);
  if (part->loadFailed == 1) {
    return false;
  }
  slot = std::move(part);
  return true;
}

bool HoldsDefaultFace(const Stage& stage) {
  bool holds = false;
  package::ListOf<package::kFaceKind>(stage).ForEach([&](int32_t, const Face& face) {
    holds = holds || face.isDefault == 1;
  });
  return holds;
}

}  // namespace

Stage::~Stage() {
  figure.reset();
  background.reset();
  bgm.reset();
  package::ForEachItemKind([this](auto kind) { package::ListOf<kind>(*this).Clear(); });
}

void Stage::Update(EditMode mode) {
  if (mode == kModeBase) {
    if (figure != nullptr) {
      figure->Drag();
      FollowFigure();
    }
    return;
  }
  // Any other page but an item page moves nothing.
  package::ForEachItemKind([&](auto kind) {
    if (mode == kItemPageModes[kind]) {
      if (auto* part = package::ListOf<kind>(*this).Selected()) {
        part->Drag();
      }
    }
  });
}

void Stage::FollowFigure() {
  // Hidden items follow too; the default face has no place of its own to keep.
  if (fashionSnap == 1) {
    package::ListOf<package::kFashionKind>(*this).ForEach([this](int32_t, FashionItem& item) {
      item.MoveBy(figure->moveX, figure->moveY);
    });
  }
  if (faceSnap == 1) {
    package::ListOf<package::kFaceKind>(*this).ForEach([this](int32_t, Face& face) {
      if (face.isDefault == 0) {
        face.MoveBy(figure->moveX, figure->moveY);
      }
    });
  }
}

void Stage::SetFigure(const std::string& path, bool addDefaultFace) {
  // One default face per stage: it can be neither hidden nor deleted, so more would only take
  // the places of picture faces.
  if (Replace(figure, path) && addDefaultFace && !HoldsDefaultFace(*this) &&
      !package::ListOf<package::kFaceKind>(*this).IsFull()) {
    AddDefaultFace();
  }
}

void Stage::SetBackground(const std::string& path) {
  Replace(background, path);
}

void Stage::SetBgm(const std::string& path) {
  Replace(bgm, path);
}

template <package::ItemKind K, class Part>
bool Stage::AddPart(std::unique_ptr<Part> part) {
  auto list = package::ListOf<K>(*this);
  if (!list.Append(std::move(part))) {
    return false;
  }
  list.Select(list.count - 1);
  return true;
}

void Stage::AddFashionItem(const std::string& path, FashionCategory category) {
  AddPart<package::kFashionKind>(Loaded<FashionItem>(path, category));
}

void Stage::AddFace(const std::string& path) {
  AddPart<package::kFaceKind>(Loaded<Face>(path));
}

void Stage::AddDefaultFace() {
  // It has no file whose load would mark the change.
  if (AddPart<package::kFaceKind>(std::make_unique<Face>())) {
    MarkModified();
  }
}

void Stage::AddWord(const std::string& path) {
  AddPart<package::kWordKind>(Loaded<Word>(path));
}

void Stage::DeleteSelectedFashionItem() {
  package::ListOf<package::kFashionKind>(*this).DeleteSelected();
}

void Stage::DeleteSelectedFace() {
  package::ListOf<package::kFaceKind>(*this).DeleteSelected();
}

void Stage::DeleteSelectedWord() {
  package::ListOf<package::kWordKind>(*this).DeleteSelected();
}

}  // namespace editor
