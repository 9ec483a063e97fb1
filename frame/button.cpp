/*
 * Measures the label once in buttonFont at construction and centres it on each draw. Both the
 * response to clicks and the paint follow the enabled flag and the button's area.
 */
#include "frame/button.h"

#include "frame/app_state.h"
#include "kit/kit.h"

namespace frame {
namespace {

constexpr int kLabelInset = 3;

}  // namespace

Button::Button(int x, int y, int width, const std::string& label, const WidgetColours& colours)
    : x(x),
      y(y),
      width(width),
      label(label),
      labelWidth(kit::GetStringWidth(AppState::Instance().buttonFont, label.c_str())),
      colours(colours) {}

bool Button::IsClicked() {
  return IsWidgetClicked(enabled == 1, Area());
}

void Button::Draw() const {
  WidgetPaint paint = ChoosePaint(colours, enabled == 1, Area());
  kit::DrawBox(x, y, x + width, y + height, paint.fill, true);
  DrawInsetFrames(x, y, x + width, y + height, 0, 1, paint.ink);
  DrawInsetFrames(x, y, x + width, y + height, kLabelInset, kLabelInset, paint.ink);
  // Centring relies on the width measured at construction, so a label changed later also needs
  // labelWidth changed.
  kit::DrawString(AppState::Instance().buttonFont, x + (width - labelWidth) / 2,
                  y + (height - kButtonLabelHeight) / 2, label.c_str(), paint.ink);
}

}  // namespace frame
