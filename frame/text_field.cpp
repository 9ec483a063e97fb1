#include "frame/text_field.h"

#include "frame/app_state.h"
#include "kit/kit.h"
#include "system/text.h"

namespace frame {
namespace {

constexpr int kTextInset = 8;     // from the left edge of the box
constexpr int kTextTop = 6;
constexpr int kEditTop = 4;
constexpr int kFrameWidth = 2;    // the text stays inside the box's double frame
constexpr int kNoKeyInput = -1;

}  // namespace

TextField::TextField(int x, int y, int width, const WidgetColours& colours)
    : x(x),
      y(y),
      width(width),
      colours(colours),
      keyInput_(kit::CreateKeyInput(sys::kTextFieldMaxBytes, /*cancelValid=*/false, /*singleByteOnly=*/false,
                                    /*numbersOnly=*/false)) {}

TextField::~TextField() {
  kit::DeleteKeyInput(keyInput_);
}

bool TextField::Update() {
  if (enabled != 1) {
    return false;
  }
  if (active_ == 0 && IsWidgetClicked(true, ClickArea())) {
    StartEditing();
  }
  if (active_ == 0) {
    return false;
  }
  if (ClickedOutside()) {
    DropEdit();
    return false;
  }
  if (kit::GetKeyInputState(keyInput_) != kit::kKeyInputFinished) {
    return false;
  }
  text = EditText();
  active_ = 0;
  return true;
}

std::string TextField::EditText() const {
  if (active_ == 0) {
    return "";
  }
  char edit[sys::kTextFieldMaxBytes * 4 + 1];  // room for every character at its widest in UTF-8
  kit::GetKeyInputString(keyInput_, edit, sizeof edit);
  return edit;
}

void TextField::Draw() const {
  const AppState& state = AppState::Instance();
  bool on = enabled == 1;
  WidgetPaint paint = on ? WidgetPaint{kit::GetColour(255, 255, 255), colours.line}
                         : WidgetPaint{colours.fill, colours.pressed};
  int left = x + kTextFieldLabelWidth;
  int right = left + width;
  int bottom = y + kTextFieldHeight;
  kit::DrawBox(left, y, right, bottom, paint.fill, true);
  DrawInsetFrames(left, y, right, bottom, 0, kFrameWidth - 1, paint.ink);
  kit::DrawString(state.fieldFont, x, y + kTextTop, label.c_str(), paint.ink);
  DrawInside({left + kFrameWidth, y + kFrameWidth, right - kFrameWidth, bottom - kFrameWidth}, [&] {
    if (active_ == 0) {
      kit::DrawString(state.fieldFont, left + kTextInset, y + kTextTop, text.c_str(),
                      kit::GetColour(0, 0, 0));
    }
    kit::DrawKeyInputString(keyInput_, left + kTextInset, y + kEditTop);
  });
  // No input-mode string: SDL does not tell the input method's mode, so there is none to draw.
}

void TextField::StartEditing() {
  active_ = 1;
  kit::SetKeyInputString(keyInput_, text.c_str());
  kit::SetActiveKeyInput(keyInput_);
}

void TextField::DropEdit() {
  if (active_ == 0) {
    return;  // the kit's active key input, if any, is another field's
  }
  kit::SetActiveKeyInput(kNoKeyInput);
  kit::SetKeyInputString(keyInput_, "");
  active_ = 0;
}

// While editing, a press outside the box released outside it. One that began over another
// widget counts when the field sees the shared press flag before that widget, and takes it;
// one that began over no widget always counts and clicks nothing.
bool TextField::ClickedOutside() {
  InputState& input = InputState::Instance();
  const bool outside = !IsInsideEditArea();
  if (IsLeftButtonDown()) {
    if (input.pressBegins) {
      pressedOutside_ = outside;
    }
    return false;
  }
  const bool pressedOutside = pressedOutside_;
  pressedOutside_ = false;
  return outside && (input.ClickReleased() || (pressedOutside && !input.pressOnWidget));
}

// While editing, the click area with its right and bottom edges included keeps the edit.
bool TextField::IsInsideEditArea() const {
  const AppState& state = AppState::Instance();
  return x <= state.mouseX && state.mouseX <= x + width && y <= state.mouseY &&
         state.mouseY <= y + kTextFieldHeight;
}

}  // namespace frame
