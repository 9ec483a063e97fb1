#include "package/archive_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace pkg {
namespace {

using Bytes = std::vector<uint8_t>;

// A block head followed by tokens; blockSize counts the head.
Bytes MakeBlock(uint32_t decodedSize, uint8_t escape, const Bytes& tokens) {
  uint32_t blockSize = static_cast<uint32_t>(9 + tokens.size());
  Bytes block(blockSize);
  std::memcpy(block.data(), &decodedSize, 4);
  std::memcpy(block.data() + 4, &blockSize, 4);
  block[8] = escape;
  std::copy(tokens.begin(), tokens.end(), block.begin() + 9);
  return block;
}

// Decodes from and into heap buffers of exactly the given sizes, so that the sanitizers see any
// access outside them.
int64_t Decode(const Bytes& block, size_t capacity, Bytes* decoded = nullptr) {
  std::unique_ptr<uint8_t[]> in(new uint8_t[block.size()]);
  std::copy(block.begin(), block.end(), in.get());
  std::unique_ptr<uint8_t[]> out(new uint8_t[capacity == 0 ? 1 : capacity]);
  int64_t result = ArchiveDecompress(in.get(), block.size(), out.get(), capacity);
  if (decoded != nullptr && result >= 0) {
    decoded->assign(out.get(), out.get() + result);
  }
  return result;
}

TEST(ArchiveDecompress, DecodesTheWorkedExamples) {
  struct Case {
    const char* what;
    Bytes block;
    Bytes expected;
  } cases[] = {
      {"empty input", {0, 0, 0, 0, 9, 0, 0, 0, 0xFF}, {}},
      {"six bytes 0x41", {6, 0, 0, 0, 13, 0, 0, 0, 0xFF, 0x41, 0xFF, 0x08, 0x00}, Bytes(6, 0x41)},
      {"9000 bytes 0x41",
       {0x28, 0x23, 0, 0, 0x12, 0, 0, 0, 0xFF, 0x41, 0xFF, 0xFC, 0xFF, 0x00, 0xFF, 0x04, 0x19, 0x00},
       Bytes(9000, 0x41)},
      // Escape 0x10: code 0x11 is c' 0x10 (length 6), code 0x08 is length 5, 0x10 0x10 a literal.
      {"code bytes around the escape",
       MakeBlock(13, 0x10, {0x41, 0x10, 0x11, 0x00, 0x10, 0x08, 0x00, 0x10, 0x10}),
       [] {
         Bytes b(12, 0x41);
         b.push_back(0x10);
         return b;
       }()},
      {"length 10 at distance 1", MakeBlock(11, 0xFF, {0x07, 0xFF, 0x30, 0x00}), Bytes(11, 0x07)},
      {"overlap with period 3", MakeBlock(9, 0xFF, {1, 2, 3, 0xFF, 0x10, 0x02}), {1, 2, 3, 1, 2, 3, 1, 2, 3}},
      {"two distance bytes (class 1)",
       MakeBlock(260, 0x00, [] {
         Bytes t;
         for (int i = 0; i < 256; ++i) t.push_back(static_cast<uint8_t>(i == 0 ? 1 : i));
         Bytes m = {0x00, 0x01 + 1, 0xFF, 0x00};  // c' 1: class 1, length 4, distance 256
         t.insert(t.end(), m.begin(), m.end());
         return t;
       }()),
       [] {
         Bytes b;
         for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i == 0 ? 1 : i));
         for (int i = 0; i < 4; ++i) b.push_back(b[i]);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    Bytes decoded;
    EXPECT_EQ(Decode(c.block, c.expected.size(), &decoded), static_cast<int64_t>(c.expected.size()))
        << c.what;
    EXPECT_EQ(decoded, c.expected) << c.what;
  }
}

TEST(ArchiveDecompress, WithoutOutputReportsTheDecodedSize) {
  Bytes block = MakeBlock(123456, 0xFF, {0x01});
  EXPECT_EQ(ArchiveDecompress(block.data(), block.size(), nullptr, 0), 123456);
}

TEST(ArchiveDecompress, WritesNothingPastTheDecodedSize) {
  Bytes block = MakeBlock(6, 0xFF, {0x41, 0xFF, 0x08, 0x00});
  Bytes out(16, 0xEE);
  ASSERT_EQ(ArchiveDecompress(block.data(), block.size(), out.data(), out.size()), 6);
  EXPECT_EQ(Bytes(out.begin() + 6, out.end()), Bytes(10, 0xEE));
}

// Matches and literal runs are copied in whole words where the output has room past them; near its
// end they must stop exactly at the decoded size (the buffers are exact, so ASan sees any overshoot).
TEST(ArchiveDecompress, CopiesExactlyUpToTheEndOfTheOutput) {
  for (uint32_t distance : {1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    for (uint32_t length : {4u, 7u, 8u, 9u, 16u, 17u, 35u, 36u, 100u}) {
      for (uint32_t after : {0u, 1u, 7u, 8u, 9u, 16u, 20u}) {
        Bytes tokens, expected;
        for (uint32_t k = 0; k < distance; ++k) {
          uint8_t literal = static_cast<uint8_t>(k * 7 + 1);  // never the escape 0x00
          tokens.push_back(literal);
          expected.push_back(literal);
        }
        uint32_t extra = length - 4;
        uint8_t code = static_cast<uint8_t>((extra % 32) * 8 + (extra >= 32 ? 4 : 0) + 1);
        tokens.insert(tokens.end(), {0x00, code});
        if (extra >= 32) tokens.push_back(static_cast<uint8_t>(extra / 32));
        tokens.push_back(static_cast<uint8_t>(distance - 1));
        for (uint32_t k = 0; k < length; ++k) expected.push_back(expected[expected.size() - distance]);
        for (uint32_t k = 0; k < after; ++k) {
          tokens.push_back(static_cast<uint8_t>(k + 2));
          expected.push_back(static_cast<uint8_t>(k + 2));
        }
        Bytes decoded;
        uint32_t size = static_cast<uint32_t>(expected.size());
        ASSERT_EQ(Decode(MakeBlock(size, 0x00, tokens), size, &decoded), size) << distance << " " << length;
        EXPECT_EQ(decoded, expected) << distance << " " << length << " " << after;
      }
    }
  }
}

// Literal runs are copied and searched 64 bytes at a time while both sides have room for 64: the
// escape that ends a run may sit anywhere in such a step, or just past the room, or be absent.
TEST(ArchiveDecompress, LiteralRunsEndAtTheirEscapeWhereverItFalls) {
  for (uint32_t run : {9u, 63u, 64u, 65u, 71u, 127u, 128u, 129u, 191u, 200u, 256u, 300u}) {
    for (uint32_t after : {0u, 1u, 2u, 63u, 64u, 65u}) {
      Bytes tokens, expected;
      for (uint32_t k = 0; k < run; ++k) {
        uint8_t literal = static_cast<uint8_t>(1 + k % 251);  // never the escape 0x00
        tokens.push_back(literal);
        expected.push_back(literal);
      }
      if (after > 0) {
        tokens.insert(tokens.end(), {0x00, 0x00});  // the escape byte as a literal
        expected.push_back(0x00);
        for (uint32_t k = 1; k < after; ++k) {
          tokens.push_back(static_cast<uint8_t>(k));
          expected.push_back(static_cast<uint8_t>(k));
        }
      }
      Bytes decoded;
      uint32_t size = static_cast<uint32_t>(expected.size());
      ASSERT_EQ(Decode(MakeBlock(size, 0x00, tokens), size, &decoded), size) << run << " " << after;
      EXPECT_EQ(decoded, expected) << run << " " << after;
      // One output byte short: the run (or what follows) no longer fits.
      EXPECT_EQ(Decode(MakeBlock(size - 1, 0x00, tokens), size - 1), kArchiveDecodeFailed) << run << " " << after;
    }
  }
}

TEST(ArchiveDecompress, RejectsDamagedBlocks) {
  struct Case {
    const char* what;
    Bytes block;
    size_t capacity;
  } cases[] = {
      {"head cut short", {6, 0, 0, 0, 13, 0, 0, 0}, 6},
      {"block size below the head", {0, 0, 0, 0, 8, 0, 0, 0, 0xFF}, 0},
      {"block size past the data", {1, 0, 0, 0, 11, 0, 0, 0, 0xFF, 0x41}, 1},
      {"decoded size above the capacity", MakeBlock(6, 0xFF, {0x41, 0xFF, 0x08, 0x00}), 5},
      {"ends after the escape", MakeBlock(2, 0xFF, {0x41, 0xFF}), 2},
      {"ends after a long code byte", MakeBlock(40, 0xFF, {0x41, 0xFF, 0x04}), 40},
      {"ends inside the distance", MakeBlock(300, 0xFF, {0x41, 0xFF, 0x01, 0x00}), 300},
      {"distance class 3", MakeBlock(5, 0xFF, {0x41, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00}), 5},
      {"match before the output start", MakeBlock(5, 0xFF, {0x41, 0xFF, 0x00, 0x01}), 5},
      {"match with no output yet", MakeBlock(4, 0xFF, {0xFF, 0x00, 0x00}), 4},
      {"match past the decoded size", MakeBlock(4, 0xFF, {0x41, 0xFF, 0x00, 0x00}), 4},
      {"literals past the decoded size", MakeBlock(1, 0xFF, {0x41, 0x42}), 1},
      {"escaped literal past the decoded size", MakeBlock(1, 0xFF, {0x41, 0xFF, 0xFF}), 1},
      {"tokens end before the decoded size", MakeBlock(7, 0xFF, {0x41, 0xFF, 0x08, 0x00}), 7},
      {"no tokens for a non-empty output", MakeBlock(3, 0xFF, {}), 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.block, c.capacity), kArchiveDecodeFailed) << c.what;
  }
}

// Far from both ends tokens are decoded without checks of their own room; a damaged token there
// must still be caught.
TEST(ArchiveDecompress, RejectsDamagedTokensFarFromTheEnds) {
  struct Case {
    const char* what;
    Bytes token;
  } cases[] = {
      {"distance class 3", {0xFF, 0x03, 0x00, 0x00, 0x00, 0x00}},
      {"match before the output start", {0xFF, 0x00, 0x08}},
      {"match past the decoded size", {0xFF, 0x04, 0xFF, 0x00}},
      {"literal run past the decoded size", Bytes(200, 0x42)},
  };
  constexpr uint32_t kDecodedSize = 100;
  for (const Case& c : cases) {
    Bytes tokens(8, 0x41);
    tokens.insert(tokens.end(), c.token.begin(), c.token.end());
    tokens.insert(tokens.end(), 40, 0x43);
    EXPECT_EQ(Decode(MakeBlock(kDecodedSize, 0xFF, tokens), kDecodedSize), kArchiveDecodeFailed) << c.what;
  }
}

}  // namespace
}  // namespace pkg
