// Picture files decoded into 32-bit pixels through the stream table. Needs no display, so the
// decoding can be tried on any bytes without a window.
#pragma once
#include <SDL.h>

#include "kit/kit.h"

namespace kit {

// The pixels as the kit keeps them.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

// The file's pixels with every pixel of exactly `colourKey` made fully transparent (its colour
// kept). Null when the file cannot be opened, is in no format read here (PNG, BMP, JPEG, TGA,
// recognised by content), claims a side over kMaxPictureSide (refused from its header, before
// any pixel is decoded), or ends before its decoder is done.
SDL_Surface* DecodePicture(const char* path, Colour colourKey);

// A surface of `width` x `height` 32-bit pixels in `format`, in the kit's pixel memory, with
// `spareBytes` more after them for a decoder that works in the block; null when there is none.
// Free it, and whatever DecodePicture answers, with FreePixels.
SDL_Surface* NewPixels(int width, int height, Uint32 format, size_t spareBytes = 0);
// Frees a surface of NewPixels or of SDL's own; null is ignored.
void FreePixels(SDL_Surface* surface);

// Row y of a surface in kPictureFormat.
Uint32* PixelRow(SDL_Surface* surface, int y);

// SDL keeps one record for each pixel format that is not indexed, shared by every surface in it
// and freed with the last, behind a lock of its own that the thread sanitizer cannot see: two
// threads decoding ahead would seem to race when one frees the record the other made. Held from
// the kit's start to its end, each record is made once on the kit's thread, and the surfaces of
// the decoders only count it.
void HoldPixelFormats();
void ReleasePixelFormats();

}  // namespace kit
