// The frame: the back buffer as draw target, its presentation in the window, clearing it.
#include <SDL.h>

#include "kit/internal/state.h"
#include "kit/kit.h"

namespace kit {

int SetDrawTargetBackBuffer() {
  if (!State().running) {
    return -1;
  }
  SelectBackBuffer();
  return 0;
}

int PresentBackBuffer() {
  KitState& state = State();
  if (!state.running) {
    return -1;
  }
  SDL_SetRenderTarget(state.renderer, nullptr);
  SDL_SetTextureBlendMode(state.backBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(state.backBuffer, kOpaqueAlpha);
  int result = SDL_RenderCopy(state.renderer, state.backBuffer, nullptr, nullptr);
  SDL_RenderPresent(state.renderer);
  ++state.frames;
  SelectBackBuffer();
  return result == 0 ? 0 : -1;
}

int ClearDrawTarget() {
  KitState& state = State();
  if (!state.running) {
    return -1;
  }
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, kOpaqueAlpha);
  return SDL_RenderClear(state.renderer) == 0 ? 0 : -1;
}

}  // namespace kit
