#include "kit/internal/state.h"

namespace kit {

KitState& State() {
  static KitState state;
  return state;
}

void SelectBackBuffer() {
  KitState& state = State();
  SDL_SetRenderTarget(state.renderer, state.backBuffer);
  if (state.settings.hasDrawArea) {
    SDL_RenderSetClipRect(state.renderer, &state.settings.drawArea);
  } else {
    SDL_RenderSetClipRect(state.renderer, nullptr);
  }
}

Uint8 DrawAlpha() {
  const KitState& state = State();
  return state.blendMode == BlendMode::Alpha ? state.blendAlpha : kOpaqueAlpha;
}

void UseShapeColour(Colour colour) {
  SDL_Renderer* renderer = State().renderer;
  Uint8 alpha = DrawAlpha();
  SDL_SetRenderDrawBlendMode(renderer, alpha == kOpaqueAlpha ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, RedOf(colour), GreenOf(colour), BlueOf(colour), alpha);
}

void CopyTexture(SDL_Texture* texture, int x, int y, bool blendByPixelAlpha) {
  Uint8 alpha = DrawAlpha();
  bool blend = blendByPixelAlpha || alpha != kOpaqueAlpha;
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_Rect target = {x, y, 0, 0};
  SDL_QueryTexture(texture, nullptr, nullptr, &target.w, &target.h);
  SDL_RenderCopy(State().renderer, texture, nullptr, &target);
}

Uint8 RedOf(Colour colour) {
  return static_cast<Uint8>(colour >> 16);
}

Uint8 GreenOf(Colour colour) {
  return static_cast<Uint8>(colour >> 8);
}

Uint8 BlueOf(Colour colour) {
  return static_cast<Uint8>(colour);
}

}  // namespace kit
