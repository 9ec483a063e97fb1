// The bound must never pass the real block, or the writer would store a file that compression
// pays for; and it must be near enough on noise that such files skip the compressor.
#include "archive/archive_block_bound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_compress.h"
#include "tests/archive/archive_test_support.h"

namespace archive {
namespace {

uint32_t BlockSize(const std::string& input) {
  std::vector<uint8_t> block(ArchiveCompressBound(input.size()));
  return ArchiveCompress(block.data(), reinterpret_cast<const uint8_t*>(input.data()),
                         static_cast<uint32_t>(input.size()));
}

uint32_t Bound(const std::string& input) {
  std::vector<uint64_t> filter(3, ~uint64_t{0});  // the bound clears what it is handed
  return ArchiveBlockSizeAtLeast(reinterpret_cast<const uint8_t*>(input.data()), static_cast<uint32_t>(input.size()),
                                 filter);
}

TEST(ArchiveBlockBound, NeverPassesTheBlock) {
  std::string noise = NoiseBytes(300000, 3);
  struct Case {
    const char* what;
    std::string input;
  } cases[] = {
      {"nothing", ""},
      {"one byte", "A"},
      {"six equal bytes", std::string(6, 'A')},
      {"9000 equal bytes", std::string(9000, 'A')},
      {"a text", TextBytes(200000)},
      {"noise", noise},
      {"noise twice", noise + noise},
      {"noise with every tenth stretch of 64 bytes repeated",
       [&] {
         std::string s = noise;
         for (size_t at = 640; at + 64 <= s.size(); at += 640) s.replace(at, 64, s, at - 640, 64);
         return s;
       }()},
      {"noise of the escape byte's rarest values", std::string(5000, '\xFF') + NoiseBytes(5000, 4)},
      {"short matches at far distances", NoiseBytes(70000, 5) + NoiseBytes(70000, 5).substr(0, 5) + NoiseBytes(5000, 6)},
  };
  for (const Case& c : cases) {
    EXPECT_LE(Bound(c.input), BlockSize(c.input)) << c.what;
  }
}

TEST(ArchiveBlockBound, NoiseCanNeverPay) {
  for (uint32_t size : {1000u, 180000u, 2000000u}) {
    std::string noise = NoiseBytes(size, size);
    EXPECT_GT(Bound(noise), 0.9 * size) << size;
  }
  EXPECT_LT(Bound(TextBytes(100000)), 0.9 * 100000);
}

}  // namespace
}  // namespace archive
