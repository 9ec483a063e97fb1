#include "system/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, SleepAdvancesTheMillisecondClockAtLeastThatFar) {
  int32_t before = sys::NowMilliseconds();
  sys::SleepMilliseconds(30);
  // A difference of wrapping counters stays right across the wrap.
  int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(sys::NowMilliseconds()) -
                                         static_cast<uint32_t>(before));
  EXPECT_GE(elapsed, 30);
}

TEST(Clock, SleepingZeroOrLessReturnsAtOnce) {
  sys::SleepMilliseconds(0);
  sys::SleepMilliseconds(-5);
}

}  // namespace
