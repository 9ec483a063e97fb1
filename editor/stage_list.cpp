/*
 * Stateless tab strip over the project's count and current index: clicks and drawing act only
 * while the overlay is shown, and a click on another stage's tab rewrites the caller's current.
 */
#include "editor/stage_list.h"

#include "editor/overlay.h"
#include "frame/app_state.h"
#include "frame/overlay_panels.h"
#include "kit/kit.h"

namespace editor {

void StageList::HandleClick(int32_t count, int32_t& current) {
  if (!IsOverlayShown()) {
    return;
  }
  frame::AppState& state = frame::AppState::Instance();
  // The shared mouse position is refreshed before the tab hit test; a negative tab means no tab
  // was hit.
  kit::GetMousePosition(&state.mouseX, &state.mouseY);
  int tab = frame::ClickedStageTab(kOverlayOrigin, count);
  if (tab >= 0 && tab != current) {
    current = tab;
  }
}

void StageList::Draw(int font, int32_t count, int32_t current) {
  if (IsOverlayShown()) {
    frame::DrawStageList(kOverlayOrigin, font, count, current);
  }
}

}  // namespace editor
