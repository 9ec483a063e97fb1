#include "system/display_loss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace sys {
namespace {

constexpr int kLostStatus = 1;

struct DisplayLoss {
  DisplayLostAction action = nullptr;
  bool lost = false;
};

DisplayLoss& Loss() {
  static DisplayLoss loss;
  return loss;
}

int OnConnectionLost(Display* /*display*/) {
  DisplayLoss& loss = Loss();
  // A second report comes from a call made while the first was handled: end at once.
  if (!loss.lost) {
    loss.lost = true;
    if (loss.action != nullptr) {
      loss.action();
    }
  }
  std::fflush(nullptr);
  std::_Exit(kLostStatus);
}

}  // namespace

void SetDisplayLostAction(DisplayLostAction action) {
  Loss().action = action;
}

void WatchForDisplayLoss() {
  XSetIOErrorHandler(OnConnectionLost);
}

bool DisplayLost() {
  return Loss().lost;
}

}  // namespace sys
