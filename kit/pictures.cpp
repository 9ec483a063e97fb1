// Pictures: decoded from the stream table, colour-keyed at load, kept as textures.
#include <SDL.h>

#include <string>

#include "kit/internal/handle_table.h"
#include "kit/internal/picture_decoding.h"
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

SDL_Surface* DecodeKeyed(const char* path) {
  return DecodePicture(path, State().settings.colourKey);
}

SDL_Texture* MakeOpaqueTexture(const std::string& path) {
  SDL_Surface* copy = DecodeKeyed(path.c_str());
  if (copy == nullptr) {
    return nullptr;
  }
  for (int y = 0; y < copy->h; ++y) {
    Uint32* row = PixelRow(copy, y);
    for (int x = 0; x < copy->w; ++x) {
      row[x] |= kAlphaMask;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(State().renderer, copy);
  SDL_FreeSurface(copy);
  return texture;
}

}  // namespace

int LoadPicture(const char* path) {
  KitState& state = State();
  if (!state.running) {
    return -1;
  }
  SDL_Surface* pixels = nullptr;
  if (!TakePictureAhead(path, state.settings.colourKey, &pixels)) {
    pixels = DecodeKeyed(path);
  }
  if (pixels == nullptr) {
    return -1;
  }
  auto picture = std::make_unique<Picture>();
  picture->path = path;
  picture->width = pixels->w;
  picture->height = pixels->h;
  picture->texture = SDL_CreateTextureFromSurface(state.renderer, pixels);
  SDL_FreeSurface(pixels);
  if (picture->texture == nullptr) {
    return -1;
  }
  return Pictures().Add(std::move(picture));
}

int GetPictureSize(int picture, int* width, int* height) {
  Picture* found = Pictures().Get(picture);
  if (found == nullptr) {
    return -1;
  }
  if (width != nullptr) {
    *width = found->width;
  }
  if (height != nullptr) {
    *height = found->height;
  }
  return 0;
}

int DrawPicture(int picture, int x, int y, bool transparent) {
  Picture* found = Pictures().Get(picture);
  if (found == nullptr) {
    return -1;
  }
  if (transparent || DrawAlpha() == kOpaqueAlpha) {
    CopyTexture(found->texture, x, y, transparent);
    return 0;
  }
  // Blending the whole picture while its own transparency is off needs a copy without it.
  if (found->opaque == nullptr) {
    found->opaque = MakeOpaqueTexture(found->path);
    if (found->opaque == nullptr) {
      return -1;
    }
  }
  CopyTexture(found->opaque, x, y, false);
  return 0;
}

int UnloadPicture(int picture) {
  return Pictures().Remove(picture) ? 0 : -1;
}

void UnloadAllPictures() {
  DropPicturesAhead();
  Pictures().Clear();
}

}  // namespace kit
