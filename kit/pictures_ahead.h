// Pictures decoded on every core ahead of the LoadPicture calls that will ask for them. A program
// that knows its files before it loads them lists them here; LoadPicture then takes the decode
// made for its path (or its failure) instead of decoding, while the textures, and whatever the
// caller reports, stay on the caller's thread in the caller's order.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "kit/graphics.h"

namespace kit {

// Starts decoding the files at `paths` in their order, with the colour key set now, on one
// thread per processor, and returns at once. Only a few decodes are held ahead of the first one
// not yet taken, so waiting pixels never fill the memory. Drops what an earlier list left.
void DecodePicturesAhead(const std::vector<std::string>& paths);

// Ends the decoding and frees every decode that no LoadPicture has taken.
void DropPicturesAhead();

// Decodes ahead while it lives.
class PicturesAheadScope {
 public:
  explicit PicturesAheadScope(const std::vector<std::string>& paths) { DecodePicturesAhead(paths); }
  ~PicturesAheadScope() { DropPicturesAhead(); }
  PicturesAheadScope(const PicturesAheadScope&) = delete;
  PicturesAheadScope& operator=(const PicturesAheadScope&) = delete;
};

// For LoadPicture: true when `path` is listed and was decoded with `colourKey`; `pixels` then
// holds the decode, null when it failed. Waits for the decode when it is under way or among the
// few held next; false otherwise, and the caller decodes the file itself. What the stream set
// threw while decoding is thrown here.
bool TakePictureAhead(const char* path, Colour colourKey, SDL_Surface** pixels);

namespace testing {

// How many threads DecodePicturesAhead starts: 0 starts none, so that every picture is decoded
// by LoadPicture itself; a negative count restores one per processor.
void SetDecodeAheadThreads(int threads);

}  // namespace testing
}  // namespace kit
