// Holds the main loop to its frame rate with sleeps, in one-second cycles.
#pragma once
#include <cstdint>

namespace frame {

// The pacing fields the Application carries.
struct FrameCount {
  int32_t frameCounter = 0;     // frames finished since start, kept in 0..kFrameCounterWrap-1
  int32_t framesPerSecond = 0;  // the length of one pacing cycle in frames
};

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kFrameCounterWrap = 3600;  // a multiple of kFramesPerSecond: wraps on a cycle start

// The clock and the sleep the pacer uses; tests put a fake clock here.
struct PacerClock {
  int32_t (*now)();  // milliseconds, wrapping like a signed 32-bit counter
  void (*sleep)(int milliseconds);
};

// The kit's clock and the system's sleep.
PacerClock DefaultPacerClock();

class FramePacer {
 public:
  explicit FramePacer(PacerClock clock = DefaultPacerClock()) : clock_(clock) {}

  // Called once at the end of every frame.
  void Wait(FrameCount& frames);

  int32_t cycleStart = 0;     // clock at the end of the frame that opened the cycle
  int32_t cycleIndex = 0;     // frameCounter modulo framesPerSecond of the frame being finished
  int32_t lastFrameTime = 0;  // clock at the end of the previous Wait

 private:
  PacerClock clock_;
};

}  // namespace frame
