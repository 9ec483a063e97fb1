// What the open package shows, and how its overlay answers clicks: the viewer's strips
// toggle what they stand for, where the creator's select.
#include "frame/overlay_panels.h"
#include "viewer/project.h"
#include "viewer/viewer_settings.h"

namespace viewer {
namespace {

constexpr bool kInnerFrame = true;

void Toggle(uint8_t& flag) {
  flag = flag == 1 ? 0 : 1;
}

bool OverlayShown() {
  return Settings().panelsVisible == 1;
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
  // The shared press flag lets at most one of the clicks below act in a frame.
  Stage& stage = *CurrentStage();
  for (int i = 0; i < package::kFashionSlots; ++i) {
    if (stage.fashionItems[i] != nullptr && frame::IsStripBoxClicked(kOverlayOrigin, frame::Strip::Fashion, i)) {
      Toggle(stage.fashionItems[i]->visible);
    }
  }
  for (int i = 0; i < package::kFaceSlots; ++i) {
    if (stage.faces[i] != nullptr && frame::IsStripBoxClicked(kOverlayOrigin, frame::Strip::Face, i)) {
      stage.selFace = i;
    }
  }
  for (int i = 0; i < package::kWordSlots; ++i) {
    if (stage.words[i] != nullptr && frame::IsStripBoxClicked(kOverlayOrigin, frame::Strip::Word, i)) {
      Toggle(stage.words[i]->visible);
    }
  }
}

void Project::Draw() {
  const Stage& stage = *CurrentStage();
  stage.Draw();
  if (!OverlayShown()) {
    return;
  }
  frame::DrawStageList(kOverlayOrigin, font, count, current);

  frame::DrawStripFrame(kOverlayOrigin, frame::Strip::Fashion);
  const FashionItem* hoveredItem = nullptr;
  for (int i = 0; i < package::kFashionSlots; ++i) {
    const FashionItem* item = stage.fashionItems[i].get();
    if (item != nullptr && frame::DrawStripBox(kOverlayOrigin, frame::Strip::Fashion, i,
                                               frame::FashionCategoryColours(item->category), kInnerFrame,
                                               item->visible == 1)) {
      hoveredItem = item;
    }
  }
  if (hoveredItem != nullptr) {
    frame::DrawStripName(kOverlayOrigin, frame::Strip::Fashion, hoveredItem->name.c_str(),
                         frame::FashionCategoryColours(hoveredItem->category).ink);
  }

  const frame::StripColours grey = frame::PlainStripColours();
  frame::DrawStripFrame(kOverlayOrigin, frame::Strip::Face);
  const Face* labelledFace =
      stage.selFace != package::kNoSelection ? stage.faces[stage.selFace].get() : nullptr;
  for (int i = 0; i < package::kFaceSlots; ++i) {
    const Face* face = stage.faces[i].get();
    if (face != nullptr &&
        frame::DrawStripBox(kOverlayOrigin, frame::Strip::Face, i, grey, kInnerFrame, i == stage.selFace)) {
      labelledFace = face;  // the hovered face's name wins over the selected one's
    }
  }
  if (labelledFace != nullptr) {
    frame::DrawStripName(kOverlayOrigin, frame::Strip::Face, labelledFace->name.c_str(), grey.ink);
  }

  frame::DrawStripFrame(kOverlayOrigin, frame::Strip::Word);
  const Word* hoveredWord = nullptr;
  for (int i = 0; i < package::kWordSlots; ++i) {
    const Word* word = stage.words[i].get();
    if (word != nullptr &&
        frame::DrawStripBox(kOverlayOrigin, frame::Strip::Word, i, grey, kInnerFrame, word->visible == 1)) {
      hoveredWord = word;
    }
  }
  if (hoveredWord != nullptr) {
    frame::DrawStripName(kOverlayOrigin, frame::Strip::Word, hoveredWord->name.c_str(), grey.ink);
  }
}

}  // namespace viewer
