// PNG pictures, the plain ones without libpng and all others through it; libpng's reads end the
// decoding at the first short read: a file cut inside a chunk fails at once instead of being
// read on from stale bytes.
#pragma once
#include <SDL.h>

namespace kit {

// The pixels in SDL_PIXELFORMAT_BGRA32, with the file's transparency as alpha; null when the
// stream ends early or its bytes are damaged. The stream stays open.
SDL_Surface* DecodePng(SDL_RWops* stream);
// The same through libpng alone, which answers for every PNG that DecodePlainPng leaves.
SDL_Surface* DecodePngThroughLibpng(SDL_RWops* stream);

}  // namespace kit
