/*
 * Chooses a widget's fill and ink for this frame from the mouse and the press flag, and draws
 * frames of nested outline boxes.
 */
#include "frame/widget_paint.h"


namespace frame {

WidgetPaint ChoosePaint(const WidgetColours& colours, bool enabled, const HitArea& area) {
  if (!enabled) {
    return {colours.fill, colours.pressed};
  }
  kit::Colour fill = colours.fill;
  if (IsMouseOver(area)) {
    if (!IsLeftButtonDown()) {
      fill = colours.hover;
    } else if (InputState::Instance().pressFlag == 1) {
      fill = colours.pressed;  // only a press begun over a widget clicks on its release
    }
  }
  return {fill, colours.line};
}

void DrawInsetFrames(int x1, int y1, int x2, int y2, int first, int last, kit::Colour colour) {
  // With first 0 and last 1, two boxes are drawn, the second one pixel inside the first; first
  // above last draws none.
  for (int i = first; i <= last; ++i) {
    kit::DrawBox(x1 + i, y1 + i, x2 - i, y2 - i, colour, false);
  }
}

}  // namespace frame
