// SDL scancodes to the kit's key codes, the DirectInput scan codes.
#pragma once
#include <SDL.h>

namespace kit {

constexpr int kKeyCodeCount = 256;

// 0 for a key that has no DirectInput code.
int KeyCodeOf(SDL_Scancode scancode);

}  // namespace kit
