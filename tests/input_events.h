// The SDL events a user's mouse and keyboard make, built in one place for every test that hands
// input to the kit: pushed at once, or fed to a running loop.
#pragma once
#include <SDL.h>

namespace input_events {

inline SDL_Event MouseMotion(int x, int y) {
  SDL_Event event = {};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// A real button event carries the pointer's position, which the kit takes over.
inline SDL_Event LeftButton(int x, int y, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

inline SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

// Text as the keyboard or the input method hands it over.
inline SDL_Event Text(const char* utf8) {
  SDL_Event event = {};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

// The window's close box (the kit has one window).
inline SDL_Event CloseBox() {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  return event;
}

}  // namespace input_events
