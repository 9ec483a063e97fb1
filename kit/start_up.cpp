// Start-up settings, initialisation and the end of the kit, and the window's odds and ends.
#include "kit/kit.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/internal/decoding/picture_decoding.h"
#include "kit/internal/key_input.h"
#include "kit/internal/message_pump.h"
#include "kit/internal/sounds.h"
#include "kit/internal/state.h"
#include "kit/internal/stream_table.h"
#include "system/clock.h"
#include "system/display_loss.h"
#include "system/end_signals.h"
#include "system/instance_lock.h"

namespace kit {
namespace {

// glibc gives each thread that allocates an arena of its own, with 64 MB of address space
// reserved at once: under a limit of the address space (ulimit -v) the threads decoding ahead and
// the file dialog's took it all, and no picture found room. The decoders' pixels come from the
// kit's pixel memory, so the few small blocks of the other threads share one arena.
constexpr int kMallocArenas = 2;  // the main thread's and the others'

// The instance lock lasts as long as the process, so a kit started again in the same process
// already holds it.
bool HoldInstanceLock(const std::string& title) {
  static std::string heldTitle;
  static bool held = false;
  if (held && heldTitle == title) {
    return true;
  }
  if (!sys::AcquireInstanceLock(title)) {
    return false;
  }
  held = true;
  heldTitle = title;
  return true;
}

bool OpenWindow(KitState& state) {
  const Settings& settings = state.settings;
  Uint32 flags = settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN;
  state.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  // Its surface now, as a renderer for the window would make it: the first frame shown costs
  // no more than the next.
  if (state.window == nullptr || SDL_GetWindowSurface(state.window) == nullptr) {
    return false;
  }
  // The back buffer is memory of the kit's own, so pictures can be kept as the decoded pixels
  // and blitted straight onto it, with no texture copy of their own.
  state.backBuffer =
      SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (state.backBuffer == nullptr || state.backBuffer->pixels == nullptr) {
    return false;  // a screen of no size has nothing to draw on
  }
  // Shown as it is: copied over the window's surface, never blended with it.
  SDL_SetSurfaceBlendMode(state.backBuffer, SDL_BLENDMODE_NONE);
  state.renderer = SDL_CreateSoftwareRenderer(state.backBuffer);
  return state.renderer != nullptr;
}

void CloseWindow(KitState& state) {
  if (state.renderer != nullptr) {
    SDL_DestroyRenderer(state.renderer);
  }
  if (state.backBuffer != nullptr) {
    SDL_FreeSurface(state.backBuffer);
  }
  if (state.window != nullptr) {
    SDL_DestroyWindow(state.window);
  }
  state.backBuffer = nullptr;
  state.renderer = nullptr;
  state.window = nullptr;
}

void QuitSdl() {
  TTF_Quit();
  SDL_Quit();
}

// Drivers that draw into memory only. SDL falls back to one when no display answers, and a
// program on it would run unseen, holding its instance lock, so one is taken only by name.
constexpr const char* kUnseenVideoDrivers[] = {"offscreen", "dummy", "evdev"};

bool ShowsWindows() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (named != nullptr && named[0] != '\0') {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* unseen : kUnseenVideoDrivers) {
    if (driver == nullptr || std::strcmp(driver, unseen) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SetLogFile(bool on) {
  State().settings.logOn = on;
}

void SetRefuseSecondInstance(bool refuse) {
  State().settings.refuseSecondInstance = refuse;
}

void SetWindowTitle(const char* utf8) {
  KitState& state = State();
  state.settings.title = utf8 != nullptr ? utf8 : "";
  if (state.window != nullptr) {
    SDL_SetWindowTitle(state.window, state.settings.title.c_str());
  }
}

void SetScreenMode(int width, int height, int /*colourBits*/, int /*refreshRate*/) {
  Settings& settings = State().settings;
  settings.width = width;
  settings.height = height;
}

void SetDrawArea(int x1, int y1, int x2, int y2) {
  KitState& state = State();
  state.settings.hasDrawArea = true;
  state.settings.drawArea = {x1, y1, x2 - x1, y2 - y1};
  if (state.running) {
    ClipToDrawArea();
  }
}

void GetDrawArea(int* x1, int* y1, int* x2, int* y2) {
  const Settings& settings = State().settings;
  const SDL_Rect area =
      settings.hasDrawArea ? settings.drawArea : SDL_Rect{0, 0, settings.width, settings.height};
  *x1 = area.x;
  *y1 = area.y;
  *x2 = area.x + area.w;
  *y2 = area.y + area.h;
}

int ChangeWindowMode(bool windowed) {
  State().settings.windowed = windowed;
  return 0;
}

int StartKit() {
  KitState& state = State();
  if (state.running) {
    return -1;
  }
  mallopt(M_ARENA_MAX, kMallocArenas);
  // Long compositions of the input method arrive whole instead of cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Frames are shown on the window's own surface, without OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The kit catches the end signals itself: SDL's would queue a quit event, which the program
  // answers like its close box (the creator would ask) and no modal dialog sees, and SDL knows
  // no SIGHUP.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Before SDL connects: the connection may end while SDL still sets up, and an end signal
  // may come as soon as the window shows, before the rest of the start-up is done.
  sys::WatchForDisplayLoss();
  sys::CatchEndSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return -1;
  }
  // The lock only after the driver is known: a start that fails must not hold it.
  if (!ShowsWindows() ||
      (state.settings.refuseSecondInstance && !HoldInstanceLock(state.settings.title))) {
    QuitSdl();
    return -1;
  }
  // Neither program takes dropped files; left on, every drop would queue a name nobody frees.
  for (Uint32 drop : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE}) {
    SDL_EventState(drop, SDL_DISABLE);
  }
  if (!OpenWindow(state) || TTF_Init() != 0) {
    CloseWindow(state);
    QuitSdl();
    return -1;
  }
  // SDL starts with text input on; the input method wakes only for an active key input.
  SDL_StopTextInput();
  OpenSoundDevice();
  StartStreams();
  ResetInputLevels();
  HoldPixelFormats();
  state.running = true;
  state.blendMode = BlendMode::None;
  state.blendAlpha = kOpaqueAlpha;
  ClipToDrawArea();
  ClearDrawTarget();
  return 0;
}

int EndKit() {
  KitState& state = State();
  if (!state.running) {
    return 0;
  }
  if (sys::DisplayLost()) {
    // Every SDL call below may wait on the dead connection; the process is ending anyway.
    state.running = false;
    return 0;
  }
  DeleteAllKeyInputs();
  DeleteAllFonts();
  UnloadAllPictures();
  ReleasePixelFormats();  // no thread decodes any more
  UnloadAllSounds();
  CloseSoundDevice();
  CloseWindow(state);
  QuitSdl();
  EndStreams();
  state.running = false;
  return 0;
}

bool IsKitRunning() {
  return State().running;
}

void ShowMouseCursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetColourKey(int red, int green, int blue) {
  State().settings.colourKey = GetColour(red, green, blue);
}

void SetKeyInputCursorBlink(bool on) {
  State().settings.keyInputCursorBlink = on;
}

int32_t GetClock() {
  return sys::NowMilliseconds();
}

void* GetMainWindowHandle() {
  return State().window;
}

void WriteErrorLog(const char* utf8) {
  if (State().settings.logOn && utf8 != nullptr) {
    std::fputs(utf8, stderr);
  }
}

}  // namespace kit
