// What the widgets share when they draw: their four colours and how a frame of outline
// boxes is laid. Behaviour (hit test, press flag) stays with each widget.
#pragma once
#include "frame/input_state.h"
#include "kit/graphics.h"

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
// `line`. Disabled: plain fill, ink `pressed`, whatever the mouse does.
WidgetPaint ChoosePaint(const WidgetColours& colours, bool enabled, const HitArea& area);

// Outline boxes (x1 + i, y1 + i)-(x2 - i, y2 - i) for each i from `first` to `last`.
void DrawInsetFrames(int x1, int y1, int x2, int y2, int first, int last, kit::Colour colour);

}  // namespace frame
