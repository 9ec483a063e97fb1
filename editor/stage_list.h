// The numbered stage tabs near the canvas's top-left corner. Shown, and answering clicks, only
// while the overlay is on; it keeps no state: it works on the project's count and current.
#pragma once
#include <cstdint>

#include "editor/overlay.h"
#include "frame/overlay_panels.h"

namespace editor {

// While the overlay is shown, a press here never starts a drag on the canvas.
constexpr frame::HitArea kStageListPanel = frame::StageListPanelArea(kOverlayOrigin);

struct StageList {
  // A click released on a tab makes that stage current.
  static void HandleClick(int32_t count, int32_t& current);
  static void Draw(int font, int32_t count, int32_t current);
};

}  // namespace editor
