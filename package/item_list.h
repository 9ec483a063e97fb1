// The three kinds of item a stage lists, fashion items, faces and words, and one list of them
// as both programs keep it: parts packed from slot 0, a count, a selection.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "package/record_fields.h"

namespace package {

enum ItemKind : int { kFashionKind, kFaceKind, kWordKind };
constexpr int kItemKindCount = 3;
constexpr int kItemSlots[kItemKindCount] = {kFashionSlots, kFaceSlots, kWordSlots};

template <ItemKind K>
using KindTag = std::integral_constant<ItemKind, K>;

// Calls f(KindTag<K>{}) for each kind in the order given.
template <ItemKind... Kinds, class F>
void ForItemKinds(F&& f) {
  (f(KindTag<Kinds>{}), ...);
}

// The usual order: fashion items, faces, words.
template <class F>
void ForEachItemKind(F&& f) {
  ForItemKinds<kFashionKind, kFaceKind, kWordKind>(std::forward<F>(f));
}

// A view of one list of a stage, over the stage's own fields. The selection is kNoSelection
// exactly when the list is empty; a list may keep none (`selected` null). Over const fields
// it only reads.
template <class Slots>
struct ItemList {
  using Part = typename std::remove_const_t<Slots>::value_type::element_type;
  using Index = std::conditional_t<std::is_const_v<Slots>, const int32_t, int32_t>;
  static constexpr int32_t kCapacity = static_cast<int32_t>(std::tuple_size<std::remove_const_t<Slots>>::value);

  Slots& slots;
  Index& count;
  Index* selected;

  // nullptr outside 0..count-1.
  Part* At(int32_t slot) const {
    return slot >= 0 && slot < count ? slots[static_cast<size_t>(slot)].get() : nullptr;
  }
  int32_t SelectedSlot() const { return selected != nullptr ? *selected : kNoSelection; }
  // nullptr when the selection names no part.
  Part* Selected() const { return At(SelectedSlot()); }
  bool IsFull() const { return count >= kCapacity; }

  // False, the part released, when the list is full or the part's file failed to load.
  bool Append(std::unique_ptr<Part> part) const {
    if (IsFull() || part->loadFailed != 0) {
      return false;
    }
    slots[static_cast<size_t>(count)] = std::move(part);
    ++count;
    return true;
  }

  void Select(int32_t slot) const { *selected = slot; }

  // Releases the selected part and closes the gap; the selection moves to the part that
  // followed, or to the new last part, or to none.
  void DeleteSelected() const {
    if (Selected() == nullptr) {
      return;
    }
    slots[static_cast<size_t>(*selected)].reset();
    --count;
    for (int32_t slot = *selected; slot < count; ++slot) {
      slots[static_cast<size_t>(slot)] = std::move(slots[static_cast<size_t>(slot) + 1]);
    }
    if (count == 0) {
      *selected = kNoSelection;
    } else if (*selected == count) {
      *selected = count - 1;
    }
  }

  // Swaps the selected part with its neighbour `step` (-1 or +1) away; the selection follows.
  // Nothing at an end.
  void MoveSelected(int32_t step) const {
    const int32_t to = SelectedSlot() + step;
    if (Selected() == nullptr || At(to) == nullptr) {
      return;
    }
    std::swap(slots[static_cast<size_t>(*selected)], slots[static_cast<size_t>(to)]);
    *selected = to;
  }

  // Releases every slot in slot order.
  void Clear() const {
    for (auto& part : slots) {
      part.reset();
    }
    count = 0;
    if (selected != nullptr) {
      *selected = kNoSelection;
    }
  }

  // f(slot, part) for slots 0..count-1.
  template <class F>
  void ForEach(F&& f) const {
    for (int32_t slot = 0; slot < count; ++slot) {
      f(slot, *slots[static_cast<size_t>(slot)]);
    }
  }
};

template <class Slots, class Index>
ItemList<Slots> MakeItemList(Slots& slots, Index& count, Index* selected) {
  return {slots, count, selected};
}

// The list of kind K of a stage that holds the fields fashionItems, faces, words and
// fashionCount, faceCount, wordCount; `selections` names its selection field of each kind,
// nullptr for a list that keeps none.
template <ItemKind K, class Stage, class Selection>
auto StageItemList(Stage& stage, Selection const (&selections)[kItemKindCount]) {
  auto* selected = selections[K] != nullptr ? &(stage.*selections[K]) : nullptr;
  if constexpr (K == kFashionKind) {
    return MakeItemList(stage.fashionItems, stage.fashionCount, selected);
  } else if constexpr (K == kFaceKind) {
    return MakeItemList(stage.faces, stage.faceCount, selected);
  } else {
    return MakeItemList(stage.words, stage.wordCount, selected);
  }
}

// The list of kind K of a stage of either program; each says in `kSelections` which lists
// keep a selection.
template <ItemKind K, class Stage>
auto ListOf(Stage& stage) {
  return StageItemList<K>(stage, std::remove_const_t<Stage>::kSelections);
}

}  // namespace package
