// JPEG pictures through libjpeg, whose source fails at the end of the stream and which takes a
// warning about damaged data as a failure: a cut or damaged file fails at once, where SDL_image
// decodes it to its full claimed size with the missing part grey.
#pragma once
#include <SDL.h>

namespace kit {

// The pixels in SDL_PIXELFORMAT_BGRA32, opaque; null when the stream ends early or its bytes are
// damaged. The stream stays open.
SDL_Surface* DecodeJpeg(SDL_RWops* stream);

}  // namespace kit
