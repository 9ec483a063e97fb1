// The format and size of a picture file, read from its first bytes before any pixel is
// decoded, so that a file claiming a huge size costs nothing.
#pragma once
#include <SDL.h>

namespace kit {

// TGA has no signature: a file is taken as TGA only when no other format claims it and its
// header holds values that a TGA reader accepts.
enum class PictureFormat { Unknown, Png, Bmp, Jpeg, Tga };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0;
  int height = 0;
};

// Reads from the stream's start and leaves the stream there again. Unknown when no format
// claims the bytes or the header is cut short.
PictureHeader ReadPictureHeader(SDL_RWops* stream);

}  // namespace kit
