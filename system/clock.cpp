#include "system/clock.h"

#include <chrono>
#include <thread>

namespace sys {

int32_t NowMilliseconds() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // Callers compare differences, so wrapping through the unsigned form keeps them right.
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void SleepMilliseconds(int milliseconds) {
  if (milliseconds > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

}  // namespace sys
