#include "editor/overlay.h"

#include "frame/app_state.h"
#include "package/creator_settings.h"

namespace editor {

bool IsOverlayShown() {
  return frame::AppState::Instance().Settings<package::CreatorSettings>().panelsVisible == 1;
}

}  // namespace editor
