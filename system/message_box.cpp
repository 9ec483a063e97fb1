#include "system/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace sys {
namespace {

MessageBoxRecorder& Recorder() {
  static MessageBoxRecorder recorder = nullptr;
  return recorder;
}

}  // namespace

void ShowErrorBox(const std::string& text) {
  if (MessageBoxRecorder recorder = Recorder()) {
    recorder(kErrorCaption, text);
    return;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kErrorCaption, text.c_str(), nullptr) != 0) {
    // Without a display the box cannot appear; the text must still reach the user.
    std::fprintf(stderr, "%s: %s\n", kErrorCaption, text.c_str());
  }
}

void SetMessageBoxRecorder(MessageBoxRecorder recorder) {
  Recorder() = recorder;
}

}  // namespace sys
