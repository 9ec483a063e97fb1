// Fonts: fontconfig finds the face, SDL2_ttf measures and draws the text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kit/internal/font_faces.h"
#include "kit/internal/fonts.h"
#include "kit/internal/handle_table.h"
#include "kit/internal/state.h"
#include "kit/kit.h"

namespace kit {

// Built on first use; CreateFontToHandle's handles index it.
HandleTable<Font>& Fonts() {
  static HandleTable<Font> fonts;
  return fonts;
}

namespace {

// Formats twice: vsnprintf with no buffer measures, on a copy because a va_list cannot be walked
// again. The buffer has room for the terminator, which the resize then drops. An empty result or a
// format error gives an empty string.
std::string Format(const char* format, va_list arguments) {
  va_list counting;
  va_copy(counting, arguments);
  int length = std::vsnprintf(nullptr, 0, format, counting);
  va_end(counting);
  if (length <= 0) {
    return std::string();
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<size_t>(length));
  return text;
}

// A size names the height of the characters, so a 14-pixel label fits the 20-pixel bars laid
// out for it. Faces put their ascent line well above the characters (CJK faces by a quarter of
// the size); drawing moves up by that gap, measured on a full-width ideograph.
int CharacterTopOffset(TTF_Font* face) {
  constexpr Uint32 kIdeograph = 0x56FD;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphIsProvided32(face, kIdeograph) == 0 ||
      TTF_GlyphMetrics32(face, kIdeograph, &minX, &maxX, &minY, &maxY, &advance) != 0) {
    return 0;
  }
  // One row above the ink, as the ideograph does not fill its square to the top.
  int offset = TTF_FontAscent(face) - (maxY + 1);
  return offset > 0 ? offset : 0;
}

SDL_Texture* RenderText(const Font& font, const char* text, Colour colour) {
  SDL_Color ink = {RedOf(colour), GreenOf(colour), BlueOf(colour), kOpaqueAlpha};
  // Blended gives smoothed edges with alpha; Solid gives hard edges.
  SDL_Surface* rendered = font.antialiased ? TTF_RenderUTF8_Blended(font.face, text, ink)
                                           : TTF_RenderUTF8_Solid(font.face, text, ink);
  if (rendered == nullptr) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(State().renderer, rendered);
  SDL_FreeSurface(rendered);
  return texture;
}

}  // namespace

Font::~Font() {
  if (face != nullptr) {
    TTF_CloseFont(face);
  }
}

std::unique_ptr<Font> OpenFont(const char* face, int size, FontType type) {
  FontFile file;
  // Refused while the kit is not running, as the textures need its renderer.
  if (!State().running || size <= 0 || !FindFontFile(face, file)) {
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  font->face = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
  if (font->face == nullptr) {
    // The unique_ptr frees the Font; with face null, the destructor closes nothing.
    return nullptr;
  }
  font->antialiased = type == FontType::Antialiased;
  font->size = size;
  font->topOffset = CharacterTopOffset(font->face);
  return font;
}

int TextWidth(const Font& font, const char* text) {
  int width = 0;
  if (text == nullptr || text[0] == '\0' || TTF_SizeUTF8(font.face, text, &width, nullptr) != 0) {
    return 0;
  }
  return width;
}

int TextHeight(const Font& font) {
  // The height is the opened size, because topOffset already lifts the ink to the given y.
  return font.size;
}

void DrawText(const Font& font, int x, int y, const char* text, Colour colour) {
  if (text == nullptr || text[0] == '\0') {
    return;
  }
  // Rendered textures are kept per colour and text, so drawing the same label again makes no new
  // texture.
  SDL_Texture* texture = font.textures.Find(colour, text);
  if (texture == nullptr) {
    texture = RenderText(font, text, colour);
    if (texture == nullptr) {
      return;
    }
    font.textures.Add(colour, text, texture);
  }
  CopyTexture(texture, x, y - font.topOffset, true);
}

// Thickness is not used; -1 when the face cannot be found or opened.
int CreateFontToHandle(const char* face, int size, int /*thickness*/, FontType type) {
  std::unique_ptr<Font> font = OpenFont(face, size, type);
  return font != nullptr ? Fonts().Add(std::move(font)) : -1;
}

int DeleteFont(int font) {
  return Fonts().Remove(font) ? 0 : -1;
}

void DeleteAllFonts() {
  Fonts().Clear();
}

// An unknown handle measures as 0, and so does empty or null text.
int GetStringWidth(int font, const char* text) {
  const Font* found = Fonts().Get(font);
  return found != nullptr ? TextWidth(*found, text) : 0;
}

int GetFormattedStringWidth(int font, const char* format, ...) {
  const Font* found = Fonts().Get(font);
  if (found == nullptr || format == nullptr) {
    return 0;
  }
  va_list arguments;
  va_start(arguments, format);
  std::string text = Format(format, arguments);
  va_end(arguments);
  return TextWidth(*found, text.c_str());
}

int DrawString(int font, int x, int y, const char* text, Colour colour) {
  const Font* found = Fonts().Get(font);
  if (found == nullptr) {
    return -1;
  }
  DrawText(*found, x, y, text, colour);
  return 0;
}

// -1 for an unknown handle or a null format; empty text draws nothing but still answers 0.
int DrawFormattedString(int font, int x, int y, Colour colour, const char* format, ...) {
  const Font* found = Fonts().Get(font);
  if (found == nullptr || format == nullptr) {
    return -1;
  }
  va_list arguments;
  va_start(arguments, format);
  std::string text = Format(format, arguments);
  va_end(arguments);
  DrawText(*found, x, y, text.c_str(), colour);
  return 0;
}

}  // namespace kit
