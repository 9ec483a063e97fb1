// The open package in memory: up to 9 stages, the current one, and the stage numbers' font.
#pragma once
#include <cstdint>
#include <memory>

#include "package/stage_data_file.h"
#include "viewer/stage.h"

namespace viewer {

constexpr int32_t kNoStage = -1;
constexpr int kStageNumberFontSize = 18;
// The overlay is laid out from the window's left edge: the viewer's window is the canvas.
constexpr int kOverlayOrigin = 0;

struct Project {
  // Needs the kit: makes the font.
  Project();
  ~Project();
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // A new empty stage in the first free slot, made current. False when all are used.
  bool AddStage();
  // Plays the current stage's music (resuming where it stopped) and stops every other.
  void ControlBgm();
  // One frame of the overlay's clicks (while it is shown), then the music.
  void Update();
  // The current stage, then the overlay while it is shown.
  void Draw();

  // Null only before the first AddStage; the Table never shows a project without a stage.
  Stage* CurrentStage() const { return current == kNoStage ? nullptr : stages[current].get(); }

  std::unique_ptr<Stage> stages[package::kStageSlots];
  int32_t font;
  int32_t current = kNoStage;
  int32_t count = 0;

 private:
  void HandleOverlayClicks();
};

}  // namespace viewer
