// The PNGs that nearly every picture is: 8 bits per sample, RGB or RGBA, not interlaced, with no
// palette or transparency chunk. libpng decodes them a row at a time through zlib's checksums,
// its own copies and a transform per row; here the compressed bytes are gathered at once,
// inflated by libdeflate straight into the picture's block and unfiltered there, about three
// times as fast, to the same pixels.
#pragma once
#include <SDL.h>

namespace kit {

// The pixels in SDL_PIXELFORMAT_BGRA32, as DecodePng answers them. Null for any other PNG and for
// anything libpng might answer otherwise (a damaged chunk, a short file, a palette): the caller
// then hands the stream, rewound, to libpng. The stream stays open.
SDL_Surface* DecodePlainPng(SDL_RWops* stream);

}  // namespace kit
