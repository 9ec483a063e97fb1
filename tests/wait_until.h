// Waits for what another thread brings about, such as the audio device playing a sound on. A
// loaded machine can starve that thread for a long time, so a test waits for the state it needs
// instead of sleeping a fixed time and expecting the thread to have kept up.
#pragma once
#include "system/clock.h"

// Enough for a loaded machine running the sanitizer build.
constexpr int kWaitUntilMilliseconds = 30000;

// True as soon as `condition()` holds; false if it still does not after the patience above.
template <class Condition>
bool WaitUntil(Condition condition) {
  const int32_t start = sys::NowMilliseconds();
  while (!condition()) {
    if (sys::NowMilliseconds() - start > kWaitUntilMilliseconds) {
      return false;
    }
    sys::SleepMilliseconds(5);
  }
  return true;
}
