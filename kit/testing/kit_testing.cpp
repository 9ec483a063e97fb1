/*
 * Test-only hooks into the kit: headless drivers chosen through environment variables, pixel reads
 * of the back buffer, and looks into internal state such as a sound's position and the counts of
 * live pictures, live sounds and cached texts. Further hooks steer picture decoding: the
 * decode-ahead thread count, the answer for pixel pages and a limit on making threads.
 * DrawPictureByTexture draws a picture through a throwaway texture, so that a test can compare the
 * result with DrawPicture's own blit.
 */
#include "kit/testing/kit_testing.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "kit/internal/decoding/pixel_memory.h"
#include "kit/internal/fonts.h"
#include "kit/internal/pictures.h"
#include "kit/internal/pictures_ahead.h"
#include "kit/internal/sounds.h"
#include "kit/internal/state.h"

namespace kit {
namespace testing {

// Environment variables, because SDL forgets its hints each time the kit ends.
void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

Colour ReadPixel(int x, int y) {
  SDL_Rect pixel = {x, y, 1, 1};
  Uint32 value = 0;
  SDL_RenderReadPixels(State().renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &value, sizeof value);
  return value & 0x00FFFFFF;
}

bool SaveBackBuffer(const char* path) {
  const Settings& settings = State().settings;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    return false;
  }
  bool saved = SDL_RenderReadPixels(State().renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                    surface->pixels, surface->pitch) == 0 &&
               SDL_SaveBMP(surface, path) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

double SoundPosition(int sound) {
  Sounds& sounds = TheSounds();
  Sound* found = sounds.table.Get(sound);
  if (found == nullptr) {
    // A handle that names no sound answers -1.0.
    return -1.0;
  }
  NoteFinishedPlay();
  // Only the sound now playing asks the mixer for its music position; any other answers its stored
  // position.
  return sounds.playing == sound ? Mix_GetMusicPosition(found->music) : found->position;
}

int LivePictureCount() {
  return Pictures().Count();
}

int LiveSoundCount() {
  return TheSounds().table.Count();
}

int CachedTextCount(int font) {
  const Font* found = Fonts().Get(font);
  return found != nullptr ? static_cast<int>(found->textures.Count()) : -1;
}

void SetDecodeAheadThreads(int threads) { DecodeAheadThreads() = threads; }

void SetPixelPagesAnswer(int (*answer)(size_t bytes)) { kit::SetPixelPagesAnswer(answer); }

void RefuseDecodeThreadsAfter(int threads) {
  const int asked = DecodeAheadThreads();
  // The count is set to zero so that the empty list ends the kept threads. The asked count is then
  // restored, so later calls start as many as before, and the limit on making threads is set last.
  DecodeAheadThreads() = 0;
  DecodePicturesAhead({});  // a list for no thread ends those kept
  DecodeAheadThreads() = asked;
  DecodeThreadsMayMake() = threads;
}

int DrawPictureByTexture(int picture, int x, int y, bool transparent) {
  const Picture* found = Pictures().Get(picture);
  if (found == nullptr) {
    return -1;
  }
  // The opaque copy, when the way needs one, is the kit's own, made by a DrawPicture before.
  SDL_Surface* pixels = DrawsOpaqueCopy(transparent) ? found->opaque : found->pixels;
  // Null, for example, when no DrawPicture in the opaque way has made the copy yet; the answer is
  // then -1.
  if (pixels == nullptr) {
    return -1;
  }
  // A new texture is made on each call and destroyed after the copy, so nothing is kept between
  // calls.
  SDL_Texture* texture = SDL_CreateTextureFromSurface(State().renderer, pixels);
  if (texture == nullptr) {
    return -1;
  }
  CopyTexture(texture, x, y, transparent);
  SDL_DestroyTexture(texture);
  return 0;
}

}  // namespace testing
}  // namespace kit
