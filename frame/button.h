// The push button both programs build their screens from: a plain record its owner
// hit-tests and draws once a frame.
#pragma once
#include <cstdint>
#include <string>

#include "frame/input_state.h"
#include "frame/widget_paint.h"

namespace frame {

constexpr int kButtonHeight = 24;
constexpr int kButtonLabelHeight = 14;  // the size of buttonFont, used to centre the label

struct Button {
  // Measures the label in AppState's buttonFont, so the fonts must exist by then.
  Button(int x, int y, int width, const std::string& label, const WidgetColours& colours);

  // True in the frame in which the button is clicked (the shared press flag decides).
  bool IsClicked();
  void Draw() const;

  HitArea Area() const { return {x, y, x + width, y + height}; }

  uint8_t enabled = 0;  // disabled until its owner enables it
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height = kButtonHeight;
  std::string label;
  int32_t labelWidth;
  WidgetColours colours;
};

}  // namespace frame
