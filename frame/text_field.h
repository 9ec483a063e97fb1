// The creator's one-line name editor: a labelled box showing a text that, after a click,
// the author edits in the kit's key input (with the input method); Enter commits, a click
// outside drops the edit.
#pragma once
#include <cstdint>
#include <string>

#include "frame/input_state.h"
#include "frame/widget_paint.h"

namespace frame {

constexpr int kTextFieldHeight = 24;
// The box is drawn this far right of the click area; the label sits in the gap.
constexpr int kTextFieldLabelWidth = 40;

class TextField {
 public:
  // Makes the field's key input; the field owns it for its whole life. The owner places the
  // field: (x, y) is the click area's top left, `width` its width, label included.
  TextField(int x, int y, int width, const WidgetColours& colours);
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  // True in the frame in which an edit is committed; `text` then holds it.
  bool Update();
  void Draw() const;
  std::string GetText() const { return text; }

  // Where a click starts editing: the label and all but the rightmost part of the box.
  HitArea ClickArea() const { return {x, y, x + width, y + kTextFieldHeight}; }

  uint8_t enabled = 0;
  std::string text;  // the owner writes it; while editing the commit replaces it
  int32_t x;
  int32_t y;
  int32_t width;
  std::string label = "名前";
  WidgetColours colours;

  // True while the author edits; only the field itself starts an edit.
  bool IsActive() const { return active_ == 1; }
  // What the edit holds now: the text that Enter would commit; empty while idle.
  std::string EditText() const;
  // Editing, with an edit that differs from `text`: dropping it would lose what was typed.
  bool HoldsChangedEdit() const { return active_ == 1 && EditText() != text; }
  // Ends an edit without committing it, and the key input stops taking keys; `text` stays.
  // Nothing while idle. The owner drops an edit whose subject has gone.
  void DropEdit();

 private:
  void StartEditing();
  bool IsInsideEditArea() const;
  bool ClickedOutside();

  uint8_t active_ = 0;
  bool pressedOutside_ = false;  // the press under way began outside the box while editing
  int32_t keyInput_;
};

}  // namespace frame
