/*
 * Toggles and draws a check box whose hit area is the box alone; the label is drawn kLabelOffset
 * pixels to its right.
 */
#include "frame/check_box.h"

#include "frame/app_state.h"
#include "kit/kit.h"

namespace frame {
namespace {

constexpr int kMarkInset = 4;
constexpr int kLabelOffset = 16;

}  // namespace

bool CheckBox::IsClicked() {
  if (!IsWidgetClicked(enabled == 1, Area())) {
    return false;
  }
  // Any value other than 1 counts as unchecked and becomes 1.
  checked = checked == 1 ? 0 : 1;
  return true;
}

void CheckBox::Draw() const {
  WidgetPaint paint = ChoosePaint(colours, enabled == 1, Area());
  int right = x + kCheckBoxSize;
  int bottom = y + kCheckBoxSize;
  kit::DrawBox(x, y, right, bottom, paint.fill, true);
  DrawInsetFrames(x, y, right, bottom, 0, 1, paint.ink);
  if (checked == 1) {
    // The mark is the box shrunk by kMarkInset on each side: a 12-pixel box leaves a 4-pixel
    // square.
    kit::DrawBox(x + kMarkInset, y + kMarkInset, right - kMarkInset, bottom - kMarkInset,
                 paint.ink, true);
  }
  kit::DrawString(AppState::Instance().checkBoxFont, x + kLabelOffset, y, label.c_str(), paint.ink);
}

}  // namespace frame
