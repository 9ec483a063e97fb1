/*
 * Drawing helpers over the one KitState that State() creates on first use. They read its draw
 * area, blend mode and alpha, and set SDL's clip, blend mode and alpha before each shape, texture
 * copy or surface blit. Textures go through the renderer, while pixels in memory are blitted
 * straight onto the back buffer, so both paths are given the same clip and alpha.
 */
#include "kit/internal/state.h"

namespace kit {

KitState& State() {
  static KitState state;
  return state;
}

namespace {

const SDL_Rect* DrawArea() {
  const Settings& settings = State().settings;
  // A null rectangle turns SDL's clipping off, so with no draw area set the whole target is drawn
  // on.
  return settings.hasDrawArea ? &settings.drawArea : nullptr;
}

SDL_BlendMode CopyBlendMode(bool blendByPixelAlpha) {
  return blendByPixelAlpha || DrawAlpha() != kOpaqueAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

}  // namespace

void ClipToDrawArea() {
  SDL_RenderSetClipRect(State().renderer, DrawArea());
}

Uint8 DrawAlpha() {
  const KitState& state = State();
  // With BlendMode::Alpha and a blend alpha of 128 this gives 128; with BlendMode::None it gives
  // kOpaqueAlpha whatever blendAlpha holds.
  return state.blendMode == BlendMode::Alpha ? state.blendAlpha : kOpaqueAlpha;
}

void UseShapeColour(Colour colour) {
  SDL_Renderer* renderer = State().renderer;
  Uint8 alpha = DrawAlpha();
  SDL_SetRenderDrawBlendMode(renderer, alpha == kOpaqueAlpha ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, RedOf(colour), GreenOf(colour), BlueOf(colour), alpha);
}

void CopyTexture(SDL_Texture* texture, int x, int y, bool blendByPixelAlpha) {
  SDL_SetTextureBlendMode(texture, CopyBlendMode(blendByPixelAlpha));
  SDL_SetTextureAlphaMod(texture, DrawAlpha());
  SDL_Rect target = {x, y, 0, 0};
  SDL_QueryTexture(texture, nullptr, nullptr, &target.w, &target.h);
  SDL_RenderCopy(State().renderer, texture, nullptr, &target);
}

// The software renderer copies a texture by this same blit, with the same modes and clip, so
// the pixels come out as a texture's would.
void CopyPixels(SDL_Surface* pixels, int x, int y, bool blendByPixelAlpha) {
  KitState& state = State();
  // Flushes the renderer's queued drawing first, so that drawing lands on the back buffer under
  // this blit rather than over it.
  SDL_RenderFlush(state.renderer);
  SDL_SetSurfaceBlendMode(pixels, CopyBlendMode(blendByPixelAlpha));
  SDL_SetSurfaceAlphaMod(pixels, DrawAlpha());
  SDL_SetClipRect(state.backBuffer, DrawArea());
  SDL_Rect target = {x, y, pixels->w, pixels->h};
  SDL_BlitSurface(pixels, nullptr, state.backBuffer, &target);
}

Uint8 RedOf(Colour colour) {
  // Colour is 0x00RRGGBB and the cast keeps the low byte: 0x123456 gives 0x12 here, 0x34 for green
  // and 0x56 for blue.
  return static_cast<Uint8>(colour >> 16);
}

Uint8 GreenOf(Colour colour) {
  return static_cast<Uint8>(colour >> 8);
}

Uint8 BlueOf(Colour colour) {
  return static_cast<Uint8>(colour);
}

}  // namespace kit
