// What the open package shows, and how its overlay answers clicks: the viewer's strips
// toggle what they stand for, where the creator's select.
#include <array>

#include "frame/overlay_panels.h"
#include "viewer/project.h"
#include "viewer/viewer_settings.h"

namespace viewer {
namespace {

constexpr bool kInnerFrame = true;
constexpr frame::Strip kItemStrips[package::kItemKindCount] = {frame::Strip::Fashion, frame::Strip::Face,
                                                               frame::Strip::Word};

void Toggle(uint8_t& flag) {
  flag = flag == 1 ? 0 : 1;
}

bool OverlayShown() {
  return Settings().panelsVisible == 1;
}

frame::StripColours StripColoursOf(const FashionItem& item) {
  return frame::FashionCategoryColours(item.category);
}

template <class Part>
frame::StripColours StripColoursOf(const Part&) {
  return frame::PlainStripColours();
}

// A face's box is marked while it is the face shown, the others' while their part is shown.
template <package::ItemKind K, class List>
bool IsMarked(const List& list, int32_t slot) {
  if constexpr (K == package::kFaceKind) {
    return slot == list.SelectedSlot();
  } else {
    return list.At(slot)->visible == 1;
  }
}

}  // namespace

void Project::Update() {
  if (OverlayShown()) {
    HandleOverlayClicks();
  }
  if (Settings().noBgmOnOpen != 1) {
    ControlBgm();
  }
}

void Project::HandleOverlayClicks() {
  int tab = frame::ClickedStageTab(kOverlayOrigin, count);
  if (tab != kNoStage) {
    current = tab;
  }
  // The shared press flag lets at most one of the clicks below act in a frame. A face's box
  // shows that face, the others' show or hide their part.
  Stage& stage = *CurrentStage();
  package::ForEachItemKind([&](auto kind) {
    const auto list = package::ListOf<kind>(stage);
    for (int32_t i = 0; i < list.count; ++i) {
      if (!frame::IsStripBoxClicked(kOverlayOrigin, kItemStrips[kind], i)) {
        continue;
      }
      if constexpr (kind == package::kFaceKind) {
        list.Select(i);
      } else {
        Toggle(list.At(i)->visible);
      }
    }
  });
}

void Project::Draw() {
  const Stage& stage = *CurrentStage();
  stage.Draw();
  if (!OverlayShown()) {
    return;
  }
  frame::DrawStageList(kOverlayOrigin, font, count, current);

  // Only the face strip names a box nobody hovers: the face shown.
  package::ForEachItemKind([&](auto kind) {
    const auto list = package::ListOf<kind>(stage);
    std::array<frame::StripBox, package::kFashionSlots> boxes{};
    list.ForEach([&](int32_t slot, const auto& part) {
      boxes[static_cast<size_t>(slot)] = {StripColoursOf(part), kInnerFrame, IsMarked<kind>(list, slot), part.name.c_str()};
    });
    frame::DrawStrip(kOverlayOrigin, kItemStrips[kind], boxes.data(), list.count, list.SelectedSlot());
  });
}

}  // namespace viewer
