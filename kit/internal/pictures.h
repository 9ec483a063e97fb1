// The pictures' table, shared with the test hooks.
#pragma once
#include <SDL.h>

#include "kit/internal/handle_table.h"
#include "kit/internal/decoding/picture_decoding.h"

namespace kit {

// A picture is the decoded pixels themselves, handed over by the decoder: no copy is made to
// keep it, and the few pictures that need an opaque copy make it on their first such draw.
struct Picture {
  SDL_Surface* pixels = nullptr;
  SDL_Surface* opaque = nullptr;  // made on the first blended draw without transparency

  ~Picture() {
    FreePixels(opaque);
    FreePixels(pixels);
  }
};

HandleTable<Picture>& Pictures();

// Blending a whole picture while its own transparency is off takes its opaque copy.
bool DrawsOpaqueCopy(bool transparent);

}  // namespace kit
