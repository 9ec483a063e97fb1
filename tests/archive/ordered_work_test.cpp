// Items run on the threads but finish on the caller's, in the order added, within the bounds; a
// failed finish stops the rest and keeps its errno, and a run that throws stops them too.
#include "archive/ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace archive {
namespace {

constexpr size_t kNoBound = SIZE_MAX;

// Records the order of finishes, the most runs under way at once, and whether two runs were ever
// told the same thread at once (they share what the caller keeps per thread).
struct Probe {
  explicit Probe(uint32_t threads) : byThread(threads) {}
  std::vector<int> finished;
  std::atomic<int> running{0};
  std::atomic<int> mostRunning{0};
  std::vector<std::atomic<int>> byThread;
  std::atomic<bool> threadShared{false};

  std::function<void(uint32_t)> Run(int index) {
    return [this, index](uint32_t thread) {
      if (thread >= byThread.size() || ++byThread[thread] != 1) {
        threadShared = true;
      }
      int now = ++running;
      int most = mostRunning.load();
      while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
      }
      // Earlier items take longer, so later ones are done first.
      std::this_thread::sleep_for(std::chrono::milliseconds(index % 4 == 0 ? 20 : 1));
      --running;
      if (thread < byThread.size()) --byThread[thread];
    };
  }
  std::function<bool()> Finish(int index) {
    return [this, index] {
      finished.push_back(index);
      return true;
    };
  }
};

TEST(OrderedWork, FinishesInTheOrderAddedWithinTheBounds) {
  struct Case {
    const char* what;
    uint32_t threads;
    size_t memoryBudget;
    size_t itemLimit;
    int mostRunning;  // at most
  } cases[] = {
      {"one thread runs each item at once", 1, kNoBound, kNoBound, 1},
      {"the memory budget holds three items", 8, 30, kNoBound, 3},
      {"at most two items wait", 8, kNoBound, 2, 2},
      {"unbounded", 8, kNoBound, kNoBound, 8},
  };
  for (const Case& c : cases) {
    OrderedWork work(c.threads, c.memoryBudget, c.itemLimit);
    Probe probe(work.Threads());
    for (int i = 0; i < 40; ++i) {
      // Items without anything to run keep their place among the others.
      ASSERT_TRUE(work.Add(10, i % 5 == 0 ? nullptr : probe.Run(i), probe.Finish(i))) << c.what;
    }
    ASSERT_TRUE(work.FinishAll()) << c.what;
    EXPECT_EQ(work.Threads(), c.threads) << c.what;
    EXPECT_FALSE(probe.threadShared) << c.what;
    std::vector<int> inOrder(40);
    for (int i = 0; i < 40; ++i) inOrder[i] = i;
    EXPECT_EQ(probe.finished, inOrder) << c.what;
    EXPECT_LE(probe.mostRunning.load(), c.mostRunning) << c.what;
  }
}

TEST(OrderedWork, AFailedFinishStopsTheRestAndKeepsItsErrno) {
  for (uint32_t threads : {1u, 4u}) {
    std::vector<int> finished;
    OrderedWork work(threads, kNoBound, kNoBound);
    auto finish = [&finished](int index) {
      return [&finished, index] {
        finished.push_back(index);
        errno = index == 2 ? EIO : 0;
        return index != 2;
      };
    };
    errno = 0;
    bool added = true;
    for (int i = 0; i < 6 && added; ++i) {
      added = work.Add(1, [](uint32_t) {}, finish(i));
    }
    EXPECT_FALSE(added && work.FinishAll()) << threads;
    EXPECT_EQ(errno, EIO) << threads;
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2})) << threads;
    EXPECT_FALSE(work.Add(1, [](uint32_t) {}, finish(9))) << threads;
    EXPECT_FALSE(work.FinishAll()) << threads;
  }
}

// What a run throws, on a thread or on the caller's, comes out where that item is finished, after
// the items before it; nothing is finished afterwards.
TEST(OrderedWork, AThrowingRunFailsTheWorkWhereItIsFinished) {
  for (uint32_t threads : {1u, 4u}) {
    OrderedWork work(threads, kNoBound, kNoBound);
    std::vector<int> finished;
    auto finish = [&finished](int index) {
      return [&finished, index] {
        finished.push_back(index);
        return true;
      };
    };
    bool thrown = false;
    try {
      for (int i = 0; i < 6; ++i) {
        work.Add(1, [i](uint32_t) {
          if (i == 2) throw std::bad_alloc();
        }, finish(i));
      }
      work.FinishAll();
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_TRUE(thrown) << threads;
    EXPECT_EQ(finished, (std::vector<int>{0, 1})) << threads;
    EXPECT_FALSE(work.Add(1, [](uint32_t) {}, finish(9))) << threads;
    EXPECT_FALSE(work.FinishAll()) << threads;
  }
}

// A run that is still waiting when the work ends is dropped; one under way is waited for.
TEST(OrderedWork, EndingDropsWhatHasNotStarted) {
  std::atomic<int> ran{0};
  {
    OrderedWork work(2, kNoBound, kNoBound);
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(work.Add(0, [&ran](uint32_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++ran;
      }, [] { return true; }));
    }
  }
  EXPECT_LT(ran.load(), 50);
}

}  // namespace
}  // namespace archive
