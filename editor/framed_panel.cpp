/*
 * Paints the look the command column and edit panel share: the area is filled first, then two
 * bands of nested frames are drawn over its edge, one from the border inward and one further in.
 */
#include "editor/framed_panel.h"

#include "frame/widget_paint.h"

namespace editor {
namespace {

// Inset ranges are inclusive: 0 to 3 gives the outer four frames and 6 to 7 the inner two, so
// insets 4 and 5 keep the fill colour.
constexpr int kOuterFrames = 4;
constexpr int kInnerFrameInset = 6;
constexpr int kInnerFrames = 2;

}  // namespace

void DrawFramedPanel(const frame::HitArea& area, kit::Colour fill, kit::Colour line) {
  kit::DrawBox(area.x1, area.y1, area.x2, area.y2, fill, true);
  frame::DrawInsetFrames(area.x1, area.y1, area.x2, area.y2, 0, kOuterFrames - 1, line);
  frame::DrawInsetFrames(area.x1, area.y1, area.x2, area.y2, kInnerFrameInset,
                         kInnerFrameInset + kInnerFrames - 1, line);
}

}  // namespace editor
