// Single-line key input: SDL text input and the input method's composition feed the active
// input's edit buffer; Enter finishes it.
#include "kit/kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kit/internal/edit_buffer.h"
#include "kit/internal/fonts.h"
#include "kit/internal/handle_table.h"
#include "kit/internal/key_input.h"
#include "kit/internal/state.h"
#include "kit/internal/utf8.h"

namespace kit {
namespace {

constexpr int kFontSize = 16;
constexpr int kCursorWidth = 2;
constexpr int kBlinkHalfPeriodMilliseconds = 500;

struct KeyInput {
  EditBuffer buffer;
  bool cancelValid = false;
  int status = kKeyInputEditing;
};

KeyInputColours DefaultColours() {
  Colour white = GetColour(255, 255, 255);
  Colour black = GetColour(0, 0, 0);
  // The twelve colours in KeyInputColours' order: white text and cursor, drawn over a black
  // conversion background with a white underline and a white conversion cursor.
  return {white, white, black, white, white, white, white, black, black, black, black, white};
}

struct KeyInputs {
  HandleTable<KeyInput> table;
  // Handle of the input that takes keys, or -1 for none; only one input is active at a time.
  int active = -1;
  bool held = false;           // see HoldKeyInput
  std::string composition;     // the input method's text while it is being converted
  int compositionCursor = 0;   // in characters
  KeyInputColours colours = DefaultColours();
  std::unique_ptr<Font> font;  // the kit's default face, opened on the first draw
  SDL_Rect imeArea = {0, 0, 0, 0};
};

KeyInputs& Inputs() {
  static KeyInputs inputs;
  return inputs;
}

KeyInput* ActiveInput() {
  return Inputs().table.Get(Inputs().active);
}

// The input method sleeps, and a conversion under way is given up.
void StopTakingText() {
  KeyInputs& inputs = Inputs();
  inputs.composition.clear();
  inputs.compositionCursor = 0;
  // SDL is only called while the kit runs; after EndKit, only the kit's own copy of the
  // composition is cleared.
  if (State().running) {
    SDL_StopTextInput();
  }
}

void Deactivate() {
  Inputs().active = -1;
  StopTakingText();
}

// The input method wakes only for an active input that takes keys.
void StartTextInputIfTaking() {
  KeyInputs& inputs = Inputs();
  // A held input stays active but gets no text input until HoldKeyInput lets it go.
  if (State().running && inputs.active != -1 && !inputs.held) {
    SDL_StartTextInput();
  }
}

void SetComposition(const char* text, int start) {
  KeyInputs& inputs = Inputs();
  inputs.composition = text != nullptr ? text : "";
  inputs.compositionCursor = std::max(start, 0);
}

void EditKey(KeyInput& input, SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_BACKSPACE: input.buffer.Backspace(); break;
    case SDL_SCANCODE_DELETE: input.buffer.Delete(); break;
    case SDL_SCANCODE_LEFT: input.buffer.Left(); break;
    case SDL_SCANCODE_RIGHT: input.buffer.Right(); break;
    case SDL_SCANCODE_HOME: input.buffer.Home(); break;
    case SDL_SCANCODE_END: input.buffer.End(); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // Finishing or cancelling deactivates the input, so its state keeps that value until
      // SetActiveKeyInput makes it active again and resets it to editing.
      input.status = kKeyInputFinished;
      Deactivate();
      break;
    case SDL_SCANCODE_ESCAPE:
      // Without cancelValid, Escape does nothing and the input keeps editing.
      if (input.cancelValid) {
        input.status = kKeyInputCancelled;
        Deactivate();
      }
      break;
    default:
      break;
  }
}

// The input method places its candidate window by this area; it is told only of changes.
void PlaceInputMethod(int x, int y, int height) {
  KeyInputs& inputs = Inputs();
  SDL_Rect area = {x, y, kCursorWidth, height};
  // Compares with the area last given to SDL, so a redraw every frame at the same place does not
  // call SDL each time.
  if (!SDL_RectEquals(&area, &inputs.imeArea)) {
    inputs.imeArea = area;
    SDL_SetTextInputRect(&area);
  }
}

bool CursorVisible() {
  // With blinking on, the cursor shows for clock values 0 to 499 ms, hides for 500 to 999, and so
  // on; with blinking off it always shows.
  return !State().settings.keyInputCursorBlink ||
         (GetClock() / kBlinkHalfPeriodMilliseconds) % 2 == 0;
}

}  // namespace

void HandleKeyInputEvent(const SDL_Event& event) {
  KeyInput* input = ActiveInput();
  KeyInputs& inputs = Inputs();
  // Events reach only the active input, and none reach it while inputs are held.
  if (input == nullptr || inputs.held) {
    return;
  }
  switch (event.type) {
    case SDL_TEXTINPUT:
      // Committed text ends the conversion, so the composition is dropped and the text is inserted
      // into the buffer.
      inputs.composition.clear();
      input->buffer.Insert(event.text.text);
      break;
    case SDL_TEXTEDITING:
      SetComposition(event.edit.text, event.edit.start);
      break;
    case SDL_TEXTEDITING_EXT:
      SetComposition(event.editExt.text, event.editExt.start);
      break;
    case SDL_KEYDOWN:
      // While the input method converts, the keys belong to it.
      if (inputs.composition.empty()) {
        EditKey(*input, event.key.keysym.scancode);
      }
      break;
    default:
      break;
  }
}

void DeleteAllKeyInputs() {
  Deactivate();
  KeyInputs& inputs = Inputs();
  // A full reset: holding ends too, and the font is opened again on the next draw.
  inputs.held = false;
  inputs.table.Clear();
  inputs.font.reset();
  inputs.imeArea = {0, 0, 0, 0};
}

int CreateKeyInput(int maxBytes, bool cancelValid, bool singleByteOnly, bool numbersOnly) {
  auto input = std::make_unique<KeyInput>(
      KeyInput{EditBuffer(EditLimits{std::max(maxBytes, 0), singleByteOnly, numbersOnly}),
               cancelValid, kKeyInputEditing});
  return Inputs().table.Add(std::move(input));
}

int DeleteKeyInput(int input) {
  KeyInputs& inputs = Inputs();
  if (inputs.active == input) {
    Deactivate();
  }
  // The active input is deactivated first, so a removed handle never stays active. The answer is 0
  // if the table held the handle and -1 if not.
  return inputs.table.Remove(input) ? 0 : -1;
}

int SetKeyInputString(int input, const char* utf8) {
  KeyInput* found = Inputs().table.Get(input);
  if (found == nullptr) {
    return -1;
  }
  found->buffer.SetText(utf8 != nullptr ? utf8 : "");
  return 0;
}

int SetActiveKeyInput(int input) {
  if (input == -1) {
    Deactivate();
    return 0;
  }
  KeyInput* found = Inputs().table.Get(input);
  if (found == nullptr) {
    return -1;
  }
  // Deactivating first drops any conversion under way for the previous input before text input
  // starts again for this one.
  Deactivate();
  Inputs().active = input;
  found->status = kKeyInputEditing;
  StartTextInputIfTaking();
  return 0;
}

void HoldKeyInput(bool held) {
  KeyInputs& inputs = Inputs();
  if (held == inputs.held) {
    return;
  }
  inputs.held = held;
  if (held) {
    StopTakingText();
  } else {
    StartTextInputIfTaking();
  }
}

int GetKeyInputState(int input) {
  KeyInput* found = Inputs().table.Get(input);
  return found != nullptr ? found->status : -1;
}

int GetKeyInputString(int input, char* buffer, int bufferSize) {
  KeyInput* found = Inputs().table.Get(input);
  if (found == nullptr || buffer == nullptr || bufferSize <= 0) {
    return -1;
  }
  const std::string& text = found->buffer.Text();
  // Leaves room for the terminator after bufferSize - 1 bytes, so a bufferSize of 1 gives an empty
  // string.
  size_t length = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
  // A cut never splits a character.
  while (length < text.size() && IsUtf8ContinuationByte(text[length])) {
    // Backs off to a lead byte: for the text "aあ" (1 + 3 bytes) and a bufferSize of 3, the length
    // starts at 2, a continuation byte, and ends at 1, so only "a" is copied.
    --length;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return 0;
}

int DrawKeyInputString(int input, int x, int y) {
  KeyInputs& inputs = Inputs();
  if (inputs.table.Get(input) == nullptr) {
    return -1;
  }
  // Only the active input is drawn; an input that exists but is inactive, or any input while the
  // kit is stopped, draws nothing and still answers 0.
  if (input != inputs.active || !State().running) {
    return 0;
  }
  if (inputs.font == nullptr) {
    // Opened once and shared by all inputs; if it cannot be opened, each draw tries again and
    // answers -1.
    inputs.font = OpenFont(nullptr, kFontSize, FontType::Antialiased);
    if (inputs.font == nullptr) {
      return -1;
    }
  }
  const Font& font = *inputs.font;
  const KeyInputColours& colours = inputs.colours;
  const EditBuffer& buffer = ActiveInput()->buffer;
  // The buffer's cursor is used as a byte offset that splits the text into the part before the
  // cursor and the part after it.
  std::string head = buffer.Text().substr(0, buffer.Cursor());
  std::string tail = buffer.Text().substr(buffer.Cursor());
  int height = TextHeight(font);

  DrawText(font, x, y, head.c_str(), colours.text);
  int cursorX = x + TextWidth(font, head.c_str());
  int tailX = cursorX;
  if (inputs.composition.empty()) {
    if (CursorVisible()) {
      DrawBox(cursorX, y, cursorX + kCursorWidth, y + height, colours.cursor, true);
    }
  } else {
    const std::string& composition = inputs.composition;
    int width = TextWidth(font, composition.c_str());
    // The composition is drawn at the cursor on its own background, with a one-pixel underline on
    // its bottom row, and the text after the cursor moves right by the composition's width.
    DrawBox(cursorX, y, cursorX + width, y + height, colours.imeText, true);
    DrawText(font, cursorX, y, composition.c_str(), colours.text);
    DrawBox(cursorX, y + height - 1, cursorX + width, y + height, colours.imeLine, true);
    std::string converted =
        composition.substr(0, Utf8Offset(composition, inputs.compositionCursor));
    int imeCursorX = cursorX + TextWidth(font, converted.c_str());
    DrawBox(imeCursorX, y, imeCursorX + kCursorWidth, y + height, colours.imeCursor, true);
    tailX = cursorX + width;
  }
  DrawText(font, tailX, y, tail.c_str(), colours.text);
  PlaceInputMethod(cursorX, y, height);
  return 0;
}

void SetKeyInputColours(const KeyInputColours& colours) {
  Inputs().colours = colours;
}

}  // namespace kit
