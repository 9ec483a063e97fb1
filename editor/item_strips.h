// The three strips over the top of the canvas: one box per fashion item, face or word of the
// current stage, the name of the hovered or selected one above them. Shown, and answering
// clicks, only while the overlay is on; they keep no state.
#pragma once
#include <array>
#include <cstdint>

#include "editor/parts.h"
#include "frame/overlay_panels.h"
#include "package/item_list.h"

namespace editor {

// A fashion item's box in its category's colours, the others in grey.
frame::StripColours StripColoursOf(const FashionItem& item);
frame::StripColours StripColoursOf(const Item& item);

struct ItemStrip {
  frame::Strip strip;

  // True in the frame in which a click on box `index` completes.
  bool IsBoxClicked(int index) const;
  // A shown part's box has a double frame, the selected one a filled centre; the name is the
  // hovered part's, or else the selected one's.
  template <class List>
  void Draw(const List& list) const {
    std::array<frame::StripBox, package::kFashionSlots> boxes{};
    const int32_t selected = list.SelectedSlot();
    list.ForEach([&](int32_t slot, const auto& part) {
      boxes[static_cast<size_t>(slot)] = {StripColoursOf(part), part.visible == 1, slot == selected,
                                          part.name.c_str()};
    });
    DrawBoxes(boxes.data(), list.count, selected);
  }

 private:
  void DrawBoxes(const frame::StripBox* boxes, int count, int named) const;
};

inline constexpr ItemStrip FashionStrip{frame::Strip::Fashion};
inline constexpr ItemStrip FaceStrip{frame::Strip::Face};
inline constexpr ItemStrip WordStrip{frame::Strip::Word};
// By ItemKind.
inline constexpr ItemStrip kItemStrips[package::kItemKindCount] = {FashionStrip, FaceStrip, WordStrip};

}  // namespace editor
