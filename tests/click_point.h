// Where a test clicks a widget: the middle of the area its owner reports, so that a test
// follows the screen's own layout instead of retyping it.
#pragma once
#include "frame/input_state.h"
#include "frame/overlay_panels.h"

struct ClickPoint {
  int x, y;
};

constexpr ClickPoint MiddleOf(const frame::HitArea& area) {
  return {(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2};
}

// The overlay of the program whose overlay starts at `originX`.
inline ClickPoint StripBoxPoint(int originX, frame::Strip strip, int index) {
  return MiddleOf(frame::StripBoxArea(originX, strip, index));
}
inline ClickPoint StageTabPoint(int originX, int index) {
  return MiddleOf(frame::StageTabArea(originX, index));
}
