/*
 * Draws and hit-tests the overlay from fixed canvas places. Each area function adds originX to a
 * constant place, and drawing and click tests use the same area, so a drawn box and its clickable
 * box coincide. Drawing reads this frame's mouse position only to choose hover fills. Clicks go
 * through IsWidgetClicked and the shared press flag. Colours are kept as RGB triples and turned
 * into kit colours when drawn.
 */
#include "frame/overlay_panels.h"

#include <iterator>

#include "frame/app_state.h"
#include "frame/widget_paint.h"
#include "kit/kit.h"

namespace frame {
namespace {

struct Rgb {
  int red, green, blue;
  kit::Colour Value() const { return kit::GetColour(red, green, blue); }
};

constexpr Rgb kPanelFill{236, 236, 236};
constexpr Rgb kPanelFrame{172, 172, 172};
constexpr Rgb kTabHover{220, 220, 220};

// Canvas coordinates, from the canvas's left edge.
constexpr int kPanelTop = 10;
constexpr int kTabLeft = 16;
constexpr int kTabTop = 16;
constexpr int kTabSize = 28;
constexpr int kTabPitch = 30;
constexpr int kTabLabelDown = 5;

constexpr int kInnerFrameInset = 3;  // the panel's thin frame inside its double edge

constexpr int kStripBottom = 58;
constexpr int kBoxInset = 6;  // first box from the panel's left edge
constexpr int kBoxTop = 38;
constexpr int kBoxSize = 12;
// Boxes are 12 wide on a 14 pitch. In the fashion strip (left 60), box 0 spans x 66..78 and box 1
// spans 80..92, both past originX.
constexpr int kBoxPitch = 14;
constexpr int kMarkInset = 4;
constexpr int kNameInset = 8;
constexpr int kNameTop = 18;

struct StripPlace {
  int left, right;
};

// Indexed by Strip's value, so the rows must follow the enum's order: Fashion, Face, Word. PlaceOf
// does not check the index.
constexpr StripPlace kStrips[] = {
    {60, 520},   // fashion
    {530, 652},  // face
    {662, 784},  // word
};

const StripPlace& PlaceOf(Strip strip) {
  return kStrips[static_cast<int>(strip)];
}

struct CategoryRgb {
  Rgb ink, hover;
};

// Indexed by the fashion category number, 0 to 5. FashionCategoryColours uses kUnknownCategory for
// any other value.
constexpr CategoryRgb kCategoryColours[] = {
    {{255, 0, 0}, {255, 220, 220}},      // head
    {{172, 172, 0}, {255, 255, 220}},    // tops
    {{0, 172, 0}, {220, 255, 220}},      // bottoms
    {{0, 172, 172}, {220, 255, 255}},    // legs
    {{0, 0, 255}, {220, 220, 255}},      // accessory
    {{172, 0, 172}, {255, 220, 255}},    // item
};
constexpr CategoryRgb kUnknownCategory{{0, 0, 0}, {255, 255, 255}};

// Panel fill, then frames on the edge, one and three pixels in.
void DrawPanel(const HitArea& area) {
  kit::Colour frame = kPanelFrame.Value();
  kit::DrawBox(area.x1, area.y1, area.x2, area.y2, kPanelFill.Value(), true);
  DrawInsetFrames(area.x1, area.y1, area.x2, area.y2, 0, 1, frame);
  DrawInsetFrames(area.x1, area.y1, area.x2, area.y2, kInnerFrameInset, kInnerFrameInset, frame);
}

// The current tab is filled with the frame grey and labelled in the panel fill. Any other tab gets
// a hover fill under the pointer, then an outline. The 1-based number is centred in the 28-pixel
// tab, so a label 10 pixels wide starts 9 pixels in.
void DrawTab(int originX, int font, int index, bool current) {
  HitArea tab = StageTabArea(originX, index);
  kit::Colour ink = kPanelFrame.Value();
  kit::Colour label = ink;
  if (current) {
    kit::DrawBox(tab.x1, tab.y1, tab.x2, tab.y2, ink, true);
    label = kPanelFill.Value();
  } else {
    if (IsMouseOver(tab)) {
      kit::DrawBox(tab.x1, tab.y1, tab.x2, tab.y2, kTabHover.Value(), true);
    }
    kit::DrawBox(tab.x1, tab.y1, tab.x2, tab.y2, ink, false);
  }
  int number = index + 1;
  int width = kit::GetFormattedStringWidth(font, "%d", number);
  kit::DrawFormattedString(font, tab.x1 + (kTabSize - width) / 2, tab.y1 + kTabLabelDown, label,
                           "%d", number);
}

}  // namespace

HitArea StageTabArea(int originX, int index) {
  int x = originX + kTabLeft;
  int y = kTabTop + kTabPitch * index;
  return {x, y, x + kTabSize, y + kTabSize};
}

HitArea StripPanelArea(int originX, Strip strip) {
  const StripPlace& place = PlaceOf(strip);
  return {originX + place.left, kPanelTop, originX + place.right, kStripBottom};
}

HitArea StripBoxArea(int originX, Strip strip, int index) {
  int x = originX + PlaceOf(strip).left + kBoxInset + kBoxPitch * index;
  return {x, kBoxTop, x + kBoxSize, kBoxTop + kBoxSize};
}

StripColours FashionCategoryColours(int category) {
  // The bound comes from the table's size, so adding a category needs only a new row.
  bool known = 0 <= category && category < static_cast<int>(std::size(kCategoryColours));
  const CategoryRgb& rgb = known ? kCategoryColours[category] : kUnknownCategory;
  return {rgb.ink.Value(), rgb.hover.Value()};
}

StripColours PlainStripColours() {
  return {kPanelFrame.Value(), kTabHover.Value()};
}

// Tests the tabs in order and stops at the first click. Because ClickReleased clears the press
// flag, at most one tab reports a click in a frame, and widgets tested later in the frame find the
// flag gone.
int ClickedStageTab(int originX, int count) {
  for (int i = 0; i < count; ++i) {
    if (IsWidgetClicked(true, StageTabArea(originX, i))) {
      return i;
    }
  }
  return -1;
}

bool IsStripBoxClicked(int originX, Strip strip, int index) {
  return IsWidgetClicked(true, StripBoxArea(originX, strip, index));
}

void DrawStageList(int originX, int font, int count, int current) {
  DrawPanel(StageListPanelArea(originX));
  for (int i = 0; i < count; ++i) {
    DrawTab(originX, font, i, i == current);
  }
}

void DrawStripFrame(int originX, Strip strip) {
  DrawPanel(StripPanelArea(originX, strip));
}

bool DrawStripBox(int originX, Strip strip, int index, const StripColours& colours,
                  bool innerFrame, bool marked) {
  HitArea box = StripBoxArea(originX, strip, index);
  bool hovered = IsMouseOver(box);
  if (hovered) {
    kit::DrawBox(box.x1, box.y1, box.x2, box.y2, colours.hover, true);
  }
  // Insets 0 to 1 draw the edge frame and a second one just inside it; 0 to 0 draws the edge frame
  // alone.
  DrawInsetFrames(box.x1, box.y1, box.x2, box.y2, 0, innerFrame ? 1 : 0, colours.ink);
  if (marked) {
    // The mark leaves 4 pixels on each side, so a 12-pixel box gets a 4-pixel centre square.
    kit::DrawBox(box.x1 + kMarkInset, box.y1 + kMarkInset, box.x2 - kMarkInset,
                 box.y2 - kMarkInset, colours.ink, true);
  }
  return hovered;
}

// A long name stops at the panel's inner frame.
void DrawStripName(int originX, Strip strip, const char* name, kit::Colour colour) {
  const HitArea panel = StripPanelArea(originX, strip);
  // The clip lies one pixel inside the thin frame at inset 3, so the name never covers that frame.
  const int inside = kInnerFrameInset + 1;
  DrawInside({panel.x1 + inside, panel.y1 + inside, panel.x2 - inside, panel.y2 - inside}, [&] {
    kit::DrawString(AppState::Instance().stripFont, panel.x1 + kNameInset, kNameTop, name, colour);
  });
}

void DrawStrip(int originX, Strip strip, const StripBox* boxes, int count, int namedWhenNoHover) {
  DrawStripFrame(originX, strip);
  // Boxes are drawn in order and the last hovered one is named. With half-open areas on a 14
  // pitch, at most one box is hovered.
  int named = namedWhenNoHover;
  for (int i = 0; i < count; ++i) {
    if (DrawStripBox(originX, strip, i, boxes[i].colours, boxes[i].innerFrame, boxes[i].marked)) {
      named = i;
    }
  }
  // A namedWhenNoHover of -1, or of count or more, names nothing.
  if (0 <= named && named < count) {
    DrawStripName(originX, strip, boxes[named].name, boxes[named].colours.ink);
  }
}

}  // namespace frame
