#include "frame/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves only when the test lets time pass or the pacer sleeps.
int32_t& FakeNow() {
  static int32_t now = 0;
  return now;
}

std::vector<int>& Sleeps() {
  static std::vector<int> sleeps;
  return sleeps;
}

// Wraps like the real clock.
void Advance(int milliseconds) {
  FakeNow() = static_cast<int32_t>(static_cast<uint32_t>(FakeNow()) + milliseconds);
}

int32_t ReadFakeClock() {
  return FakeNow();
}

void FakeSleep(int milliseconds) {
  Sleeps().push_back(milliseconds);
  Advance(milliseconds);
}

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeNow() = 250000;  // a clock far from 0, like one counting since boot
    Sleeps().clear();
    frames.frameCounter = 0;
    frames.framesPerSecond = frame::kFramesPerSecond;
  }

  // Finishes frames that take `work` milliseconds each.
  void RunFrames(int count, int work) {
    for (int i = 0; i < count; ++i) {
      Advance(work);
      pacer.Wait(frames);
    }
  }

  frame::FrameCount frames;
  frame::FramePacer pacer{frame::PacerClock{ReadFakeClock, FakeSleep}};
};

TEST_F(FramePacerTest, FirstCycleNeverSleeps) {
  RunFrames(59, 1);
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_EQ(pacer.cycleStart, 0);

  RunFrames(1, 1);  // the 60th frame opens the first real cycle
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_EQ(pacer.cycleStart, FakeNow());
  EXPECT_EQ(frames.frameCounter, 60);
}

TEST_F(FramePacerTest, FirstCycleNeverSleepsWhereverTheClockStands) {
  for (int32_t start : {250000, -1000000000, INT32_MIN, INT32_MAX - 100}) {
    SCOPED_TRACE(start);
    FakeNow() = start;
    frame::FramePacer fresh{frame::PacerClock{ReadFakeClock, FakeSleep}};
    frames.frameCounter = 0;
    for (int i = 0; i < 60; ++i) {
      Advance(1);
      fresh.Wait(frames);
    }
    EXPECT_TRUE(Sleeps().empty());
  }
}

TEST_F(FramePacerTest, EachFrameIsHeldUntilItsTargetInTheCycle) {
  RunFrames(60, 0);
  const int32_t cycleStart = pacer.cycleStart;

  std::vector<int32_t> wakeTimes;
  for (int k = 1; k <= 60; ++k) {
    pacer.Wait(frames);
    wakeTimes.push_back(FakeNow() - cycleStart);
  }
  const std::vector<int32_t> firstTargets(wakeTimes.begin(), wakeTimes.begin() + 5);
  EXPECT_EQ(firstTargets, (std::vector<int32_t>{16, 33, 50, 66, 83}));
  for (int k = 1; k < 60; ++k) {
    EXPECT_EQ(wakeTimes[k - 1], static_cast<int32_t>(k * 1000 / 60)) << "frame " << k;
  }
  EXPECT_EQ(wakeTimes[59], 1000);
  EXPECT_EQ(pacer.cycleStart, cycleStart + 1000);
}

TEST_F(FramePacerTest, LateFrameMakesTheNextOnesSleepLess) {
  RunFrames(60, 0);
  const int32_t cycleStart = pacer.cycleStart;

  RunFrames(1, 40);  // frame 1 ends at +40, past its target of 16: no sleep
  EXPECT_TRUE(Sleeps().empty());
  RunFrames(1, 0);  // frame 2 targets +33, already past
  EXPECT_TRUE(Sleeps().empty());
  RunFrames(1, 2);  // frame 3 targets +50 and ends its work at +42
  EXPECT_EQ(Sleeps(), (std::vector<int>{8}));
  EXPECT_EQ(FakeNow(), cycleStart + 50);
}

TEST_F(FramePacerTest, LateCycleStartsTheNextOneLater) {
  RunFrames(60, 0);
  const int32_t cycleStart = pacer.cycleStart;
  RunFrames(59, 0);
  RunFrames(1, 1200);  // the 60th frame ends 200 ms past the end of the cycle
  EXPECT_EQ(pacer.cycleStart, cycleStart + 983 + 1200);
}

TEST_F(FramePacerTest, FrameCounterWrapsOnACycleStart) {
  RunFrames(60, 0);
  frames.frameCounter = 3597;
  std::vector<int32_t> counters;
  std::vector<int32_t> cycleIndexes;
  for (int i = 0; i < 4; ++i) {
    Advance(5);
    pacer.Wait(frames);
    counters.push_back(frames.frameCounter);
    cycleIndexes.push_back(pacer.cycleIndex);
  }
  EXPECT_EQ(counters, (std::vector<int32_t>{3598, 3599, 0, 1}));
  EXPECT_EQ(cycleIndexes, (std::vector<int32_t>{58, 59, 0, 1}));
}

TEST_F(FramePacerTest, WrapOfTheClockKeepsWaitsShort) {
  FakeNow() = INT32_MAX - 10;
  RunFrames(60, 0);
  RunFrames(2, 0);  // the targets of frames 1 and 2 lie past the wrap of the clock
  EXPECT_EQ(Sleeps(), (std::vector<int>{16, 17}));
}

}  // namespace
