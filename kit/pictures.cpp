// Pictures: decoded from the stream table, colour-keyed at load, kept as their pixels.
#include <SDL.h>

#include "kit/internal/handle_table.h"
#include "kit/internal/decoding/picture_decoding.h"
#include "kit/internal/pictures.h"
#include "kit/internal/pictures_ahead.h"
#include "kit/internal/state.h"
#include "kit/kit.h"

namespace kit {

// Never destroyed: the program's shutdown clears it from an exit handler, and a table first
// used after that handler's owner was built would be destroyed before it runs.
HandleTable<Picture>& Pictures() {
  static auto* pictures = new HandleTable<Picture>;
  return *pictures;
}

namespace {

constexpr Uint32 kAlphaMask = 0xFF000000;

SDL_Surface* MakeOpaqueCopy(SDL_Surface* pixels) {
  SDL_Surface* copy = SDL_DuplicateSurface(pixels);
  if (copy == nullptr) {
    return nullptr;
  }
  for (int y = 0; y < copy->h; ++y) {
    Uint32* row = PixelRow(copy, y);
    for (int x = 0; x < copy->w; ++x) {
      row[x] |= kAlphaMask;
    }
  }
  return copy;
}

}  // namespace

int LoadPicture(const char* path) {
  KitState& state = State();
  if (!state.running) {
    return -1;
  }
  SDL_Surface* pixels = nullptr;
  if (!TakePictureAhead(path, state.settings.colourKey, &pixels)) {
    pixels = DecodePicture(path, state.settings.colourKey);
  }
  if (pixels == nullptr) {
    return -1;
  }
  auto picture = std::make_unique<Picture>();
  picture->pixels = pixels;
  return Pictures().Add(std::move(picture));
}

int GetPictureSize(int picture, int* width, int* height) {
  Picture* found = Pictures().Get(picture);
  if (found == nullptr) {
    return -1;
  }
  if (width != nullptr) {
    *width = found->pixels->w;
  }
  if (height != nullptr) {
    *height = found->pixels->h;
  }
  return 0;
}

int DrawPicture(int picture, int x, int y, bool transparent) {
  Picture* found = Pictures().Get(picture);
  if (found == nullptr) {
    return -1;
  }
  if (!DrawsOpaqueCopy(transparent)) {
    CopyPixels(found->pixels, x, y, transparent);
    return 0;
  }
  if (found->opaque == nullptr) {
    found->opaque = MakeOpaqueCopy(found->pixels);
    if (found->opaque == nullptr) {
      return -1;
    }
  }
  CopyPixels(found->opaque, x, y, false);
  return 0;
}

bool DrawsOpaqueCopy(bool transparent) {
  return !transparent && DrawAlpha() != kOpaqueAlpha;
}

int UnloadPicture(int picture) {
  return Pictures().Remove(picture) ? 0 : -1;
}

void UnloadAllPictures() {
  DropPicturesAhead();
  Pictures().Clear();
}

}  // namespace kit
