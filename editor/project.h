// The creator's figure project in memory: up to 9 stages packed at the front of their slots,
// one of them current. There is always at least one stage.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "editor/edit_mode.h"
#include "editor/stage.h"
#include "package/record_fields.h"

namespace editor {

class Project {
 public:
  // One empty stage, current. Needs the kit running, for the stage list's font.
  Project();
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;
  ~Project();

  // The current stage's drag, the stage list and strip clicks, and silence for the other stages.
  void Update(EditMode mode);
  // The current stage, then the stage list and the strips over it.
  void Draw(EditMode mode);

  // These three mark the project changed when they act.
  // A new empty stage at the end, made current; false with 9 stages.
  bool AddStage();
  // The current stage loaded again part by part into a new stage at the end, made current;
  // false with 9 stages.
  bool CopyStage();
  // The current stage goes and the gap closes; false when it is the only one.
  bool DeleteStage();

  Stage& CurrentStage() { return *stages[static_cast<size_t>(current)]; }

  std::array<std::unique_ptr<Stage>, package::kStageSlots> stages;
  int font;  // the stage list's numbers
  int32_t current = 0;
  int32_t count = 1;
};

}  // namespace editor
