// The pictures' table, shared with the test hooks.
#pragma once
#include <SDL.h>

#include <string>

#include "kit/internal/handle_table.h"

namespace kit {

// Only the texture holds the pixels: the few pictures that need an opaque copy decode their
// file again for it, so a loaded picture costs its decoded size once.
struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
  SDL_Texture* texture = nullptr;
  SDL_Texture* opaque = nullptr;  // made on the first blended draw without transparency

  ~Picture() {
    if (opaque != nullptr) {
      SDL_DestroyTexture(opaque);
    }
    if (texture != nullptr) {
      SDL_DestroyTexture(texture);
    }
  }
};

HandleTable<Picture>& Pictures();

}  // namespace kit
