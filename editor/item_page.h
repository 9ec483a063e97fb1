// What the fashion, face and word pages do alike to the selected part of their list, and how a
// name edit stays with the part it began on.
#pragma once
#include <cstdint>
#include <string>

#include "editor/command_id.h"
#include "editor/parts.h"
#include "frame/text_field.h"
#include "package/record_fields.h"

namespace editor {

// What a name edit is about: the selected part and its place in the list.
struct NameSubject {
  const void* part = nullptr;
  int32_t slot = package::kNoSelection;
  bool operator==(const NameSubject& other) const {
    return part == other.part && slot == other.slot;
  }
};

template <class List>
NameSubject SubjectOf(const List& list) {
  return {list.Selected(), list.SelectedSlot()};
}

// An edit ends, renaming nothing, in the first frame that finds the field's subject changed
// since the last: another stage, another part selected, or the part moved, added or deleted.
inline void KeepEditWithItsSubject(frame::TextField& field, NameSubject& last, const NameSubject& now) {
  if (!(now == last)) {
    field.DropEdit();
  }
  last = now;
}

// Show or hide, move one place, rename or delete the selected part; other ids do nothing.
// The work file keeps visibility and order, so each marks the project changed.
template <class List>
void RunItemCommand(CommandId id, const ItemCommands& ids, const List& list, const std::string& name) {
  auto* part = list.Selected();
  if (part == nullptr) {
    return;
  }
  if (id == ids.remove) {
    list.DeleteSelected();
  } else if (id == ids.toggle) {
    part->visible = part->visible == 1 ? 0 : 1;
    MarkModified();
  } else if (id == ids.prev || id == ids.next) {
    const int32_t from = list.SelectedSlot();
    list.MoveSelected(id == ids.prev ? -1 : +1);
    if (list.SelectedSlot() != from) {
      MarkModified();
    }
  } else if (id == ids.rename) {
    part->SetName(name);
  }
}

}  // namespace editor
