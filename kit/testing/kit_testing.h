// Seams for the screen tests, a library of their own (kit_testing) that only tests and benchmarks
// link: headless drivers and a look into what the kit drew and plays.
#pragma once
#include <cstddef>

#include "kit/kit.h"

namespace kit {
namespace testing {

// SDL's dummy video and audio drivers from now on: no display, no sound device.
void UseHeadlessDrivers();
// The colour of one pixel of the back buffer.
Colour ReadPixel(int x, int y);
// Writes the back buffer as a BMP file; false on failure.
bool SaveBackBuffer(const char* path);
// Seconds into the sound: where it plays now, or where a play not from the top goes on.
double SoundPosition(int sound);
// How many pictures and sounds are loaded and not yet deleted.
int LivePictureCount();
int LiveSoundCount();
// How many string textures the font keeps; -1 for a handle that names no font.
int CachedTextCount(int font);
// How many threads DecodePicturesAhead starts: 0 starts none, so that every picture is decoded
// by LoadPicture itself; a negative count restores one per processor.
void SetDecodeAheadThreads(int threads);
// Answers for the system when the pages of a block of pixel memory are to be put in place: 0, or
// the system's error (ENOMEM fails the block as a system out of memory does). Null gives the
// system back.
void SetPixelPagesAnswer(int (*answer)(size_t bytes));
// Ends the threads that DecodePicturesAhead keeps; from now on it makes `threads` more, and the
// making of every one after them throws std::system_error(EAGAIN), as on a system without memory
// for their stacks. A negative count lifts the limit.
void RefuseDecodeThreadsAfter(int threads);
// Draws a picture as the kit's renderer copies a texture of its pixels, which DrawPicture's own
// blit must match; -1 for a handle that names no picture, or when the way needs the opaque copy
// that only a DrawPicture in that way makes.
int DrawPictureByTexture(int picture, int x, int y, bool transparent);

}  // namespace testing
}  // namespace kit
