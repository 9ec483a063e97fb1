// A picture decoded from bytes in memory, kept as a plain record so that two decoders' answers
// compare with ==: the PNG tests and the PNG fuzz target set the kit's own PNG decoder beside
// libpng with it.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "kit/internal/decoding/picture_decoding.h"

struct DecodedPicture {
  bool decoded = false;
  int width = 0;
  int height = 0;
  std::vector<Uint8> pixels;  // rows of 32-bit pixels, without the pitch's padding

  bool operator==(const DecodedPicture& other) const {
    return decoded == other.decoded && width == other.width && height == other.height && pixels == other.pixels;
  }
};

// What `decode` makes of `bytes`; SDL makes no stream of nothing, which counts as not decoded.
inline DecodedPicture DecodeWith(SDL_Surface* (*decode)(SDL_RWops*), const std::string& bytes) {
  DecodedPicture result;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    return result;
  }
  SDL_Surface* surface = decode(stream);
  SDL_RWclose(stream);
  if (surface != nullptr) {
    result.decoded = true;
    result.width = surface->w;
    result.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      result.pixels.insert(result.pixels.end(), row, row + static_cast<size_t>(surface->w) * sizeof(Uint32));
    }
    kit::FreePixels(surface);
  }
  return result;
}
