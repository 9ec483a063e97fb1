// An SDL_RWops over a file opened through the stream table, so that SDL_image and SDL_mixer read
// every file through the table and never open one themselves.
#pragma once
#include <SDL.h>

namespace kit {

// nullptr when the table cannot open the file. Closing the SDL_RWops closes the file.
SDL_RWops* OpenRwStream(const char* path);

}  // namespace kit
