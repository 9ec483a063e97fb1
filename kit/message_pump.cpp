// The message pump: SDL events become the mouse and key state that the program polls.
#include <SDL.h>

#include <array>

#include "kit/internal/key_input.h"
#include "kit/internal/message_pump.h"
#include "kit/internal/scan_codes.h"
#include "kit/internal/state.h"
#include "kit/internal/window_system.h"
#include "kit/kit.h"
#include "system/end_signals.h"

namespace kit {
namespace {

// A key or button whose level changes at most once a poll: a stroke whose down and up both
// reach one pump (a tap, a click sent at once) reads down for that poll and up at the next.
class PolledLevel {
 public:
  PolledLevel() = default;
  explicit PolledLevel(bool down) : down_(down) {}
  bool Down() const { return down_; }
  bool Changed() const { return changed_; }  // in this poll
  // An event's level; a change beyond the first of this poll waits for the next polls.
  void Set(bool down) {
    const bool last = down_ != (waiting_ % 2 == 1);  // once every waiting change is shown
    if (down == last) {
      return;
    }
    if (!changed_) {  // nothing waits either: a waiting change marks its poll as changed
      down_ = down;
      changed_ = true;
    } else {
      // Bounded: beyond the cap a pair of strokes is dropped, and the last level is kept.
      waiting_ = waiting_ < kMaxWaiting ? waiting_ + 1 : waiting_ - 1;
    }
  }
  void NextPoll() {
    changed_ = waiting_ > 0;
    if (changed_) {
      down_ = !down_;
      --waiting_;
    }
  }

 private:
  static constexpr int kMaxWaiting = 16;
  bool down_ = false;
  bool changed_ = false;  // in this poll
  int waiting_ = 0;
};

struct InputLevels {
  int mouseX = 0;
  int mouseY = 0;
  PolledLevel leftButton;
  std::array<PolledLevel, kKeyCodeCount> keys{};
  bool closed = false;  // a close request not yet taken

  void NextPoll() {
    leftButton.NextPoll();
    for (PolledLevel& key : keys) {
      key.NextPoll();
    }
  }
};

InputLevels& Levels() {
  static InputLevels levels;
  return levels;
}

void SetMouseButton(const SDL_MouseButtonEvent& button) {
  InputLevels& levels = Levels();
  levels.mouseX = button.x;
  levels.mouseY = button.y;
  if (button.button != SDL_BUTTON_LEFT) {
    return;
  }
  levels.leftButton.Set(button.state == SDL_PRESSED);
}

void SetKey(const SDL_KeyboardEvent& key) {
  int code = KeyCodeOf(key.keysym.scancode);
  if (code != 0) {
    Levels().keys[static_cast<size_t>(code)].Set(key.state == SDL_PRESSED);
  }
}

void Handle(const SDL_Event& event) {
  InputLevels& levels = Levels();
  switch (event.type) {
    case SDL_QUIT:
      levels.closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        levels.closed = true;
      }
      break;
    case SDL_MOUSEMOTION:
      levels.mouseX = event.motion.x;
      levels.mouseY = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetMouseButton(event.button);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      SetKey(event.key);
      break;
    default:
      break;
  }
  HandleKeyInputEvent(event);
}

// The events a modal dialog's owner must not act on once the dialog has closed. A close request
// is not among them: the user asked to end the program, and the dialog was no answer to that.
bool IsInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void FreeEventText(const SDL_Event& event) {
  if (event.type == SDL_TEXTEDITING_EXT) {
    SDL_free(event.editExt.text);
  }
}

int KeepUnlessInput(void* /*unused*/, SDL_Event* event) {
  if (IsInput(*event)) {
    FreeEventText(*event);
    return 0;
  }
  return 1;
}

// SDL's view of the devices includes what happened while the dropped events were queued,
// such as the keys it let go of when the dialog took the focus.
// What waited from before the dialog is forgotten with the dropped events.
void FollowTheDevices() {
  InputLevels& levels = Levels();
  levels.leftButton = PolledLevel((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0);
  levels.keys.fill(PolledLevel());
  int scancodeCount = 0;
  const Uint8* keys = SDL_GetKeyboardState(&scancodeCount);
  for (int scancode = 0; scancode < scancodeCount; ++scancode) {
    int code = KeyCodeOf(static_cast<SDL_Scancode>(scancode));
    if (code != 0 && keys[scancode] != 0) {
      levels.keys[static_cast<size_t>(code)] = PolledLevel(true);
    }
  }
}

void FollowThePointer() {
  InputLevels& levels = Levels();
  QueryPointer(State().window, &levels.mouseX, &levels.mouseY);
}

}  // namespace

void ResetInputLevels() {
  Levels() = InputLevels();
}

int ProcessMessages() {
  if (!State().running) {
    return -1;
  }
  Levels().NextPoll();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    FreeEventText(event);
  }
  FollowThePointer();
  return sys::EndSignalled() ? -1 : 0;
}

bool TakeCloseRequest() {
  const bool closed = Levels().closed;
  Levels().closed = false;
  return closed;
}

void DropQueuedInput() {
  if (!State().running) {
    return;
  }
  SDL_PumpEvents();
  SDL_FilterEvents(KeepUnlessInput, nullptr);
  FollowTheDevices();
  FollowThePointer();
}

void GetMousePosition(int* x, int* y) {
  const InputLevels& levels = Levels();
  if (x != nullptr) {
    *x = levels.mouseX;
  }
  if (y != nullptr) {
    *y = levels.mouseY;
  }
}

int GetMouseButtons() {
  return Levels().leftButton.Down() ? kMouseLeft : 0;
}

int GetMouseButtonsChanged() {
  return Levels().leftButton.Changed() ? kMouseLeft : 0;
}

bool IsKeyDown(int keyCode) {
  if (keyCode <= 0 || keyCode >= kKeyCodeCount) {
    return false;
  }
  return Levels().keys[static_cast<size_t>(keyCode)].Down();
}

}  // namespace kit
