// The check box both programs use; a group whose owner keeps one checked serves as radio
// buttons. It has no constructor: its owner sets every field.
#pragma once
#include <cstdint>
#include <string>

#include "frame/input_state.h"
#include "frame/widget_paint.h"

namespace frame {

constexpr int kCheckBoxSize = 12;

struct CheckBox {
  // On a click it first toggles `checked`, then answers true.
  bool IsClicked();
  // The box, its mark and the label right of it.
  void Draw() const;

  // The box alone: the label is not part of it.
  HitArea Area() const { return {x, y, x + kCheckBoxSize, y + kCheckBoxSize}; }

  uint8_t enabled = 0;
  uint8_t checked = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::string label;
  WidgetColours colours{};
};

}  // namespace frame
