// One open font and how text is measured and drawn with it; the font handles and the key
// input's own font share it.
#pragma once
#include <SDL_ttf.h>

#include <memory>

#include "kit/internal/handle_table.h"
#include "kit/internal/text_textures.h"
#include "kit/kit.h"

namespace kit {

struct Font {
  TTF_Font* face = nullptr;
  bool antialiased = false;
  int size = 0;       // the character height asked for
  int topOffset = 0;  // rows between the face's ascent line and the top of its characters
  mutable TextTextures textures;  // what DrawText rendered, drawn again as it is
  ~Font();
};

// face nullptr = the default face; size is the font's height in pixels. nullptr on failure.
std::unique_ptr<Font> OpenFont(const char* face, int size, FontType type);
int TextWidth(const Font& font, const char* text);
// Text drawn at y fills the rows y to y + TextHeight.
int TextHeight(const Font& font);
void DrawText(const Font& font, int x, int y, const char* text, Colour colour);

// The fonts behind the font handles.
HandleTable<Font>& Fonts();

}  // namespace kit
