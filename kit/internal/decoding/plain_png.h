// The PNGs that nearly every picture is: 8 bits per sample, RGB or RGBA, not interlaced, with no
// palette or transparency chunk. libpng decodes them a row at a time through zlib's checksums,
// its own copies and a transform per row; here the compressed bytes are gathered at once,
// inflated by libdeflate straight into the picture's block and unfiltered there, about three
// times as fast, to the same pixels.
#pragma once
#include <SDL.h>

namespace kit {

// What DecodePlainPng makes of a PNG.
struct PlainPng {
  enum class Answer {
    AskLibpng,  // not a plain PNG, or anything libpng might answer otherwise: a damaged chunk,
                // a short file, a palette; the caller hands the stream, rewound, to libpng
    Decoded,    // the pixels in SDL_PIXELFORMAT_BGRA32, as DecodePng answers them
    Refused,    // libpng fails too, but only after taking the block for the pixels: the image
                // data, or the whole file, is too short for the rows at deflate's highest ratio
  };
  Answer answer = Answer::AskLibpng;
  SDL_Surface* pixels = nullptr;  // when decoded
};

// The stream stays open.
PlainPng DecodePlainPng(SDL_RWops* stream);

}  // namespace kit
