// What the widgets share when they draw: their four colours and how a frame of outline
// boxes is laid. Behaviour (hit test, press flag) stays with each widget.
#pragma once
#include <algorithm>

#include "frame/input_state.h"
#include "kit/kit.h"

namespace frame {

// The four colours of a widget, in the order its owner passes them.
struct WidgetColours {
  kit::Colour fill;
  kit::Colour hover;
  kit::Colour pressed;
  kit::Colour line;
};

// The fill and the ink (frame, mark, label) of one widget in this frame.
struct WidgetPaint {
  kit::Colour fill;
  kit::Colour ink;
};

// Enabled: the fill follows the mouse over `area` (pressed, hovered or plain) and the ink is
// `line`; it looks pressed only while a release there would click it, so a widget hit-tests
// before it draws. Disabled: plain fill, ink `pressed`, whatever the mouse does.
WidgetPaint ChoosePaint(const WidgetColours& colours, bool enabled, const HitArea& area);

// Outline boxes (x1 + i, y1 + i)-(x2 - i, y2 - i) for each i from `first` to `last`.
void DrawInsetFrames(int x1, int y1, int x2, int y2, int first, int last, kit::Colour colour);

// Runs `draw` with the kit's draw area narrowed to `area`, so that a text too long for its box
// leaves the pixels around the box alone; the draw area is given back after.
template <class Draw>
void DrawInside(const HitArea& area, Draw draw) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  kit::GetDrawArea(&x1, &y1, &x2, &y2);
  const int left = std::max(x1, area.x1);
  const int top = std::max(y1, area.y1);
  kit::SetDrawArea(left, top, std::max(left, std::min(x2, area.x2)),
                   std::max(top, std::min(y2, area.y2)));
  draw();
  kit::SetDrawArea(x1, y1, x2, y2);
}

}  // namespace frame
