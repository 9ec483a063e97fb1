// The PNGs that nearly every picture is: 8 bits per sample, RGB or RGBA, not interlaced, with no
// palette or transparency chunk. libpng decodes them a row at a time through zlib's checksums,
// its own copies and a transform per row; here the compressed bytes are gathered at once,
// inflated by libdeflate straight into the picture's block and unfiltered there, about three
// times as fast, to the same pixels.
//
// The one difference: libdeflate reads some streams that zlib, under libpng, refuses as an
// "invalid literal/length code", an "invalid distance code" or "too many length or distance
// symbols" (literal/length codes 286 and 287, distance codes 30 and 31, more than 286 length or
// 30 distance symbols in a block's header, a bit pattern that a block's one-code literal/length
// or distance code, or its empty distance code, leaves unused). Where zlib stops at such a code
// before the rows are full, libpng fails and the pixels here are libdeflate's reading. Finding
// them first would take a second pass over every symbol, as long as the inflating itself.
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
