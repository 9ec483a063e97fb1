/*
 * Lays out a fixed 400×120 box with a title bar and two enabled buttons, and reports which button
 * was clicked this frame. The buttons' coordinates are computed from x and y at construction, so
 * moving the box later would leave them behind. Draw paints the box, its frames, the title bar,
 * the title, the message and then the buttons, each over the last.
 */
#include "frame/confirm_dialog.h"

#include "frame/app_state.h"
#include "kit/kit.h"

namespace frame {
namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonGap = 10;  // each button's distance from the box's centre line
constexpr int kButtonsFromBottom = 44;
constexpr int kOuterFrameLast = 3;  // outline boxes 0..3 make the thick outer frame
constexpr int kInnerFrameFirst = 6;
constexpr int kInnerFrameLast = 7;
constexpr int kTitleBarInset = 8;
constexpr int kTitleBarBottom = 28;
constexpr int kTitleInset = 10;
constexpr int kMessageX = 16;
constexpr int kMessageY = 40;

WidgetColours ButtonGreys() {
  return {kit::GetColour(236, 236, 236), kit::GetColour(220, 220, 220),
          kit::GetColour(188, 188, 188), kit::GetColour(172, 172, 172)};
}

// The button's top sits kButtonsFromBottom above the box's bottom: with y = 100 it is at 100 + 120
// − 44 = 176, which leaves 20 pixels under the 24-pixel button.
Button MakeButton(int buttonX, int dialogY, const char* label) {
  Button button(buttonX, dialogY + ConfirmDialog::height - kButtonsFromBottom, kButtonWidth, label,
                ButtonGreys());
  button.enabled = 1;
  return button;
}

}  // namespace

ConfirmDialog::ConfirmDialog(const std::string& title, int x, int y)
    : x(x),
      y(y),
      title(title),
      fillColour(kit::GetColour(236, 236, 236)),
      lineColour(kit::GetColour(172, 172, 172)),
      okButton(MakeButton(x + width / 2 - kButtonGap - kButtonWidth, y, "OK")),
      cancelButton(MakeButton(x + width / 2 + kButtonGap, y, "ｷｬﾝｾﾙ")) {}

int32_t ConfirmDialog::HitTest() {
  if (okButton.IsClicked()) {
    return kConfirmOk;
  }
  if (cancelButton.IsClicked()) {
    return kConfirmCancel;
  }
  return kConfirmNone;
}

void ConfirmDialog::Draw(const std::string& message) const {
  int font = AppState::Instance().dialogFont;
  kit::DrawBox(x, y, x + width, y + height, fillColour, true);
  DrawInsetFrames(x, y, x + width, y + height, 0, kOuterFrameLast, lineColour);
  DrawInsetFrames(x, y, x + width, y + height, kInnerFrameFirst, kInnerFrameLast, lineColour);
  kit::DrawBox(x + kTitleBarInset, y + kTitleBarInset, x + width - kTitleBarInset,
               y + kTitleBarBottom, lineColour, true);
  kit::DrawString(font, x + kTitleInset, y + kTitleInset, title.c_str(), fillColour);
  kit::DrawString(font, x + kMessageX, y + kMessageY, message.c_str(), lineColour);
  okButton.Draw();
  cancelButton.Draw();
}

}  // namespace frame
