/*
 * Gives each part kind its strip colours, and shows the strips and takes their clicks only while
 * the overlay is on, always laid out from the overlay's origin.
 */
#include "editor/item_strips.h"

#include "editor/overlay.h"

namespace editor {

frame::StripColours StripColoursOf(const FashionItem& item) {
  return frame::FashionCategoryColours(item.category);
}

frame::StripColours StripColoursOf(const Item&) {
  return frame::PlainStripColours();
}

bool ItemStrip::IsBoxClicked(int index) const {
  // The overlay is checked first, so a click where a hidden strip would lie never counts.
  return IsOverlayShown() && frame::IsStripBoxClicked(kOverlayOrigin, strip, index);
}

void ItemStrip::DrawBoxes(const frame::StripBox* boxes, int count, int named) const {
  if (IsOverlayShown()) {
    frame::DrawStrip(kOverlayOrigin, strip, boxes, count, named);
  }
}

}  // namespace editor
