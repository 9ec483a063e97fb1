#include "frame/frame_pacer.h"

#include "kit/kit.h"
#include "system/clock.h"

namespace frame {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// Differences of clock readings are taken modulo 2^32, so the wrap of the clock does not
// turn a short wait into a sleep of weeks.
int32_t Difference(int64_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace

PacerClock DefaultPacerClock() {
  return PacerClock{kit::GetClock, sys::SleepMilliseconds};
}

void FramePacer::Wait(FrameCount& frames) {
  frames.frameCounter += 1;
  if (frames.frameCounter >= kFrameCounterWrap) {
    frames.frameCounter = 0;
  }
  cycleIndex = frames.frameCounter % frames.framesPerSecond;

  int32_t wait = 0;
  if (cycleIndex != 0) {
    int64_t target = static_cast<int64_t>(
        kMillisecondsPerSecond / frames.framesPerSecond * cycleIndex + cycleStart);
    wait = Difference(target, clock_.now());
  } else if (lastFrameTime != 0) {
    wait = Difference(static_cast<int64_t>(cycleStart) + static_cast<int64_t>(kMillisecondsPerSecond),
                      clock_.now());
  }
  // No target lies more than a cycle ahead of a clock reading taken in its cycle. A longer
  // wait means the first cycle (cycleStart still 0) with a clock on the far side of 0: those
  // targets are past, not weeks ahead.
  if (wait > 0 && wait <= kMillisecondsPerSecond) {
    clock_.sleep(wait);
  }

  int32_t t = clock_.now();
  if (cycleIndex == 0) {
    cycleStart = t;
  }
  lastFrameTime = t;
}

}  // namespace frame
