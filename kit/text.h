// Fonts and string drawing. Texts are UTF-8.
#pragma once
#include "kit/graphics.h"

namespace kit {

enum class FontType { Normal, Antialiased };

// face nullptr = the default face. -1 when the face cannot be found or loaded.
int CreateFontToHandle(const char* face, int size, int thickness, FontType type);
int DeleteFont(int font);
void DeleteAllFonts();

int GetStringWidth(const char* text, int font);
int GetFormattedStringWidth(int font, const char* format, ...) __attribute__((format(printf, 2, 3)));
int DrawString(int x, int y, const char* text, Colour colour, int font);
int DrawFormattedString(int x, int y, Colour colour, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace kit
