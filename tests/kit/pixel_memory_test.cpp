// The memory that decoded pixels live in: blocks apart from each other, given back and taken
// again, from several threads at once.
#include "kit/internal/decoding/pixel_memory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

constexpr size_t kMegabyte = 1024 * 1024;

bool Overlap(const char* a, size_t aBytes, const char* b, size_t bBytes) {
  return a < b + bBytes && b < a + aBytes;
}

TEST(PixelMemoryTest, BlocksAreApartWritableAndGivenBackOnce) {
  const size_t sizes[] = {1, 63, 64, 200 * 200 * 4, 800 * 600 * 4, 3 * kMegabyte + 5};
  std::vector<char*> blocks;
  for (size_t bytes : sizes) {
    auto* block = static_cast<char*>(kit::TakePixelMemory(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << bytes;
    std::memset(block, 0xA5, bytes);
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_FALSE(Overlap(block, bytes, blocks[i], sizes[i])) << bytes << " and " << sizes[i];
    }
    blocks.push_back(block);
  }
  int onStack = 0;
  EXPECT_FALSE(kit::GivePixelMemory(&onStack));
  EXPECT_FALSE(kit::GivePixelMemory(blocks[3] + 64)) << "inside a block";
  for (char* block : blocks) {
    EXPECT_TRUE(kit::GivePixelMemory(block));
  }
  EXPECT_FALSE(kit::GivePixelMemory(blocks[0])) << "given back twice";
}

TEST(PixelMemoryTest, FreedNeighboursJoinAndAreTakenAgain) {
#ifdef SORVANE_PIXELS_FROM_HEAP
  GTEST_SKIP() << "each block comes from the heap in this build";
#endif
  char* keep = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  char* first = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  char* second = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  char* after = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  ASSERT_EQ(second, first + kMegabyte);
  // Given back in either order, the two make room for one block of both sizes where they were.
  ASSERT_TRUE(kit::GivePixelMemory(second));
  ASSERT_TRUE(kit::GivePixelMemory(first));
  char* both = static_cast<char*>(kit::TakePixelMemory(2 * kMegabyte));
  EXPECT_EQ(both, first);
  for (char* block : {keep, both, after}) {
    EXPECT_TRUE(kit::GivePixelMemory(block));
  }
}

TEST(PixelMemoryTest, ABlockLargerThanARegionGetsOneOfItsOwn) {
  const size_t bytes = 100 * kMegabyte;
  auto* block = static_cast<char*>(kit::TakePixelMemory(bytes));
  ASSERT_NE(block, nullptr);
  block[0] = 1;
  block[bytes - 1] = 2;
  char* small = static_cast<char*>(kit::TakePixelMemory(64));
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(Overlap(block, bytes, small, 64));
  EXPECT_TRUE(kit::GivePixelMemory(block));
  EXPECT_TRUE(kit::GivePixelMemory(small));
}

int asked = 0;

int NoMemory(size_t /*bytes*/) {
  ++asked;
  return ENOMEM;
}

int NoSuchCall(size_t /*bytes*/) {
  ++asked;
  return EINVAL;
}

// As when the system has no memory for the pages: null, nothing counted as taken, and the next
// block taken as before.
TEST(PixelMemoryTest, ABlockWhosePagesCannotBePutInPlaceIsNull) {
  const size_t before = kit::PixelMemoryInUse();
  kit::SetPixelPagesAnswer(NoMemory);
  void* refused = kit::TakePixelMemory(kMegabyte);
  kit::SetPixelPagesAnswer(nullptr);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(kit::PixelMemoryInUse(), before);
  void* taken = kit::TakePixelMemory(kMegabyte);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(kit::GivePixelMemory(taken));
  EXPECT_EQ(kit::PixelMemoryInUse(), before);
}

// A kernel without the call: the blocks are handed out with their pages to come, and the call is
// not made again.
TEST(PixelMemoryTest, WithoutTheCallToPutPagesInPlaceBlocksAreStillGiven) {
  asked = 0;
  kit::SetPixelPagesAnswer(NoSuchCall);
  auto* first = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  auto* second = static_cast<char*>(kit::TakePixelMemory(kMegabyte));
  kit::SetPixelPagesAnswer(nullptr);
  EXPECT_EQ(asked, 1);
  for (char* block : {first, second}) {
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kMegabyte);
    EXPECT_TRUE(kit::GivePixelMemory(block));
  }
}

// Far more than memory and swap: the system's overcommit rules refuse the region at once. Where
// they let every mapping through (mode 1), the pages would be asked for, so nothing is tried.
TEST(PixelMemoryTest, ABlockLargerThanTheSystemIsNull) {
#ifdef SORVANE_PIXELS_FROM_HEAP
  GTEST_SKIP() << "each block comes from the heap in this build";
#endif
  int overcommit = 0;
  std::ifstream("/proc/sys/vm/overcommit_memory") >> overcommit;
  if (overcommit == 1) {
    GTEST_SKIP() << "the system overcommits without a limit";
  }
  const size_t before = kit::PixelMemoryInUse();
  EXPECT_EQ(kit::TakePixelMemory(size_t{1} << 44), nullptr);
  EXPECT_EQ(kit::PixelMemoryInUse(), before);
}

// Each thread fills its blocks with its own byte and finds it unchanged before giving them back.
TEST(PixelMemoryTest, ThreadsTakingAndGivingAtOnceNeverShareABlock) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  std::vector<int> damaged(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &damaged] {
      std::vector<std::pair<char*, size_t>> held;
      for (int round = 0; round < kRounds; ++round) {
        const size_t bytes = 4096 * static_cast<size_t>(1 + (round * 7 + t) % 50);
        auto* block = static_cast<char*>(kit::TakePixelMemory(bytes));
        if (block == nullptr) {
          ++damaged[t];
          continue;
        }
        std::memset(block, t + 1, bytes);
        held.emplace_back(block, bytes);
        if (round % 3 == 2) {  // some are given back at once, the rest at the end
          for (auto& [kept, size] : held) {
            damaged[t] += kept[0] != t + 1 || kept[size - 1] != t + 1;
            damaged[t] += !kit::GivePixelMemory(kept);
          }
          held.clear();
        }
      }
      for (auto& [kept, size] : held) {
        damaged[t] += kept[0] != t + 1 || kept[size - 1] != t + 1 || !kit::GivePixelMemory(kept);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(damaged[t], 0) << "thread " << t;
  }
}

}  // namespace
