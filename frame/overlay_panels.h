// The overlay that both programs lay over their canvas: the stage list and the fashion,
// face and word strips. One drawing, placed by the canvas's left edge in the window
// (`originX`: the creator's canvas starts right of its command column, the viewer's window
// is the canvas). What a click on a box means, and whether the overlay is shown, stay with
// each program.
#pragma once
#include "frame/input_state.h"
#include "kit/kit.h"

namespace frame {

enum class Strip { Fashion, Face, Word };

// The ink (frames, marks, name) and hover fill of one strip box.
struct StripColours {
  kit::Colour ink;
  kit::Colour hover;
};

// The stage list's panel, whatever the number of stages.
constexpr HitArea StageListPanelArea(int originX) {
  return {originX + 10, 10, originX + 50, 290};
}
HitArea StageTabArea(int originX, int index);
HitArea StripPanelArea(int originX, Strip strip);
HitArea StripBoxArea(int originX, Strip strip, int index);

// By `FashionCategory`; any other value gets black on white.
StripColours FashionCategoryColours(int category);
// The face and word strips' grey.
StripColours PlainStripColours();

// The tab clicked in this frame (the shared press flag decides), or -1.
int ClickedStageTab(int originX, int count);
// True in the frame in which a click on the box completes.
bool IsStripBoxClicked(int originX, Strip strip, int index);

// The panel and `count` numbered tabs in `font`; `current` is filled.
void DrawStageList(int originX, int font, int count, int current);
void DrawStripFrame(int originX, Strip strip);
// The box's frame, a second frame inside it when `innerFrame`, the centre square when
// `marked`. True when the mouse is over the box (it is then filled with the hover colour).
bool DrawStripBox(int originX, Strip strip, int index, const StripColours& colours,
                  bool innerFrame, bool marked);
// The name as plain text, in AppState's stripFont.
void DrawStripName(int originX, Strip strip, const char* name, kit::Colour colour);

// What one box of a strip shows; how a part maps to it is each program's own rule.
struct StripBox {
  StripColours colours;
  bool innerFrame;
  bool marked;
  const char* name;
};
// The panel, every box, then the name of the hovered box, or else of box `namedWhenNoHover`
// (-1: none), in that box's ink.
void DrawStrip(int originX, Strip strip, const StripBox* boxes, int count, int namedWhenNoHover);

}  // namespace frame
