#pragma once
#include <cstdint>

namespace sys {

// Milliseconds since an arbitrary start, wrapping like a signed 32-bit counter.
int32_t NowMilliseconds();
void SleepMilliseconds(int milliseconds);

}  // namespace sys
