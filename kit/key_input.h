// Single-line text input with the input method (SDL text input and editing events).
#pragma once
#include "kit/graphics.h"

namespace kit {

// At most maxBytes measured in Shift-JIS; characters that Shift-JIS cannot hold are refused.
int MakeKeyInput(int maxBytes, bool cancelValid, bool singleByteOnly, bool numbersOnly);
int DeleteKeyInput(int input);
int SetKeyInputString(const char* utf8, int input);
int SetActiveKeyInput(int input);  // -1 = none
int CheckKeyInput(int input);      // 0 while editing, 1 once Enter finished it, 2 cancelled, -1 bad handle
int GetKeyInputString(char* buffer, int bufferSize, int input);
int DrawKeyInputString(int x, int y, int input);
int DrawKeyInputModeString(int x, int y);

struct KeyInputColours {
  Colour text, cursor, imeText, imeCursor, imeLine, imeSelected, modeText, textEdge,
      imeTextEdge, modeTextEdge, candidateBack, candidateText;
};
void SetKeyInputColours(const KeyInputColours& colours);

}  // namespace kit
