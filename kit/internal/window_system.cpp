// Kept apart from the rest of the kit: Xlib's headers define macros such as None and Status.
#include "kit/internal/window_system.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace kit {

bool QueryPointer(SDL_Window* window, int* x, int* y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  ::Window root = 0;
  ::Window child = 0;
  int rootX = 0;
  int rootY = 0;
  unsigned int buttons = 0;
  // False while the pointer is on another screen of the display: then nothing is known.
  return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                       x, y, &buttons) == True;
}

}  // namespace kit
