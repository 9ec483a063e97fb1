/*
 * Reads the overlay switch from the creator settings on each call and keeps no copy.
 */
#include "editor/overlay.h"

#include "editor/creator_program.h"

namespace editor {

bool IsOverlayShown() {
  return Settings().panelsVisible == 1;
}

}  // namespace editor
