// An SDL_RWops over a file opened through the stream table, so that SDL_image and SDL_mixer read
// every file through the table and never open one themselves.
#pragma once
#include <SDL.h>

namespace kit {

// nullptr when the table cannot open the file. Closing the SDL_RWops closes the file.
SDL_RWops* OpenRwStream(const char* path);

// Whether a read of a stream from OpenRwStream found nothing left: a decoder that read on
// anyway has decoded bytes that the file does not hold.
bool RanDry(SDL_RWops* stream);

// The `freesrc` argument of SDL_image's and SDL_mixer's loaders.
constexpr int kLoaderClosesStream = 1;

// Opens `path` through the table and hands the stream to an SDL_image or SDL_mixer loader, which
// takes it over and closes it whatever the outcome. nullptr when the open or the decoding fails.
template <typename Decoded>
Decoded* DecodeRwStream(const char* path, Decoded* (*decode)(SDL_RWops* stream, int closeStream)) {
  SDL_RWops* stream = OpenRwStream(path);
  return stream == nullptr ? nullptr : decode(stream, kLoaderClosesStream);
}

}  // namespace kit
