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

// In the kit's order. The text being converted by the input method is drawn in `text` over a
// background of `imeText`, underlined in `imeLine`, with its cursor in `imeCursor`. The input
// method draws its own candidate list and mode, and the kit's fonts have no edges, so the other
// colours are kept but have nothing to colour here.
struct KeyInputColours {
  Colour text, cursor, imeText, imeCursor, imeLine, imeSelected, modeText, textEdge,
      imeTextEdge, modeTextEdge, candidateBack, candidateText;
};
void SetKeyInputColours(const KeyInputColours& colours);

}  // namespace kit
