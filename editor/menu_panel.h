// The creator's command column at the window's left edge: sixteen green buttons that report
// the command clicked in this frame. What a command does and when it is enabled is the
// Table's to decide.
#pragma once
#include <vector>

#include "editor/command_id.h"
#include "frame/button.h"

namespace editor {

struct MenuPanel {
  // Needs AppState's buttonFont: the buttons measure their labels.
  MenuPanel();

  // The id of the button clicked in this frame, or kNoCommand.
  CommandId HitTest();
  void Draw() const;
  // For the file, stage and page commands (0 to 9, 20 to 23); any other id changes nothing.
  void SetEnabled(CommandId id, bool enabled);
  // False for an id it does not have.
  bool IsEnabled(CommandId id) const;

  // Where the button of `id` takes its clicks; an empty area for an id it does not have.
  static frame::HitArea AreaOf(CommandId id);

  std::vector<frame::Button> buttons;  // in the order of hit-testing and drawing
};

}  // namespace editor
