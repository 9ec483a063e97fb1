// What the kit asks of the window system beneath SDL where SDL's own answer falls short.
#pragma once
#include <SDL.h>

namespace kit {

// The pointer relative to the window's client area, also outside it (SDL stops at the edge and
// forgets the pointer once it has left). False when the window system cannot tell.
bool QueryPointer(SDL_Window* window, int* x, int* y);

}  // namespace kit
