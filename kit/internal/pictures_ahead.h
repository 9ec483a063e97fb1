// What LoadPicture and the test hooks see of the decoding ahead.
#pragma once
#include <SDL.h>

#include "kit/kit.h"

namespace kit {

// For LoadPicture: true when `path` is listed and was decoded with `colourKey`; `pixels` then
// holds the decode, null when it failed. Waits for the decode when it is under way or among the
// few held next; false otherwise, and the caller decodes the file itself. What the stream set
// threw while decoding is thrown here.
bool TakePictureAhead(const char* path, Colour colourKey, SDL_Surface** pixels);

// How many threads DecodePicturesAhead starts; negative: one per processor.
int& DecodeAheadThreads();
// How many more threads DecodePicturesAhead may make before the next one is refused as the
// system refuses one, with std::system_error; negative: any number.
int& DecodeThreadsMayMake();

}  // namespace kit
