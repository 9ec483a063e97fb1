// The key input's side of the message pump and of the end of the kit.
#pragma once
#include <SDL.h>

namespace kit {

// Text, composition and editing keys for the active key input.
void HandleKeyInputEvent(const SDL_Event& event);
void DeleteAllKeyInputs();

}  // namespace kit
