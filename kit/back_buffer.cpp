// The frame: the back buffer as draw target, its presentation in the window, clearing it.
#include <SDL.h>

#include "kit/internal/state.h"
#include "kit/kit.h"

namespace kit {

int SetDrawTargetBackBuffer() {
  if (!State().running) {
    return -1;
  }
  ClipToDrawArea();
  return 0;
}

int PresentBackBuffer() {
  KitState& state = State();
  if (!state.running) {
    return -1;
  }
  SDL_RenderFlush(state.renderer);
  // Asked each frame: SDL makes the window's surface anew after the window changes size.
  SDL_Surface* window = SDL_GetWindowSurface(state.window);
  if (window == nullptr) {
    return -1;
  }
  // A full screen of another size stretches the frame over it, as a renderer's copy would.
  const bool sameSize = window->w == state.backBuffer->w && window->h == state.backBuffer->h;
  int result = sameSize ? SDL_BlitSurface(state.backBuffer, nullptr, window, nullptr)
                        : SDL_BlitScaled(state.backBuffer, nullptr, window, nullptr);
  if (result == 0) {
    result = SDL_UpdateWindowSurface(state.window);
  }
  ++state.frames;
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
