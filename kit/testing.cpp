/*
 * Test helpers that force SDL's dummy video and audio drivers through hints at override priority,
 * and read back what the kit's renderer drew: one pixel, or the whole back buffer written as a BMP
 * file.
 */
#include "kit/testing.h"

#include <SDL.h>

#include "kit/state.h"

namespace kit {
namespace testing {

void UseHeadlessDrivers() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

Colour ReadPixel(int x, int y) {
  SDL_Rect pixel = {x, y, 1, 1};
  Uint32 value = 0;
  SDL_RenderReadPixels(State().renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &value, sizeof value);
  // The mask drops the alpha byte and leaves 0xRRGGBB.
  return value & 0x00FFFFFF;
}

bool SaveBackBuffer(const char* path) {
  const Settings& settings = State().settings;
  // ARGB8888 matches the format asked of SDL_RenderReadPixels, so rows land straight in the
  // surface at its pitch.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    return false;
  }
  bool saved = SDL_RenderReadPixels(State().renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                    surface->pixels, surface->pitch) == 0 &&
               SDL_SaveBMP(surface, path) == 0;
  // Freed whether reading or saving failed or not.
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace testing
}  // namespace kit
