#include "archive/archive_decoder.h"

#include "archive/archive_decoder_variants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace archive {

// Test names and messages show the variant by its name.
void PrintTo(const ArchiveDecoderVariant& variant, std::ostream* out) { *out << variant.name; }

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

// Tokens, with the escape 0x00, and the bytes they stand for, written side by side.
struct Script {
  Bytes tokens;
  Bytes expected;

  Script& Literals(size_t count) {
    for (size_t k = 0; k < count; ++k) {
      uint8_t literal = static_cast<uint8_t>(1 + (expected.size() * 7) % 251);  // never the escape
      tokens.push_back(literal);
      expected.push_back(literal);
    }
    return *this;
  }
  Script& EscapeLiteral() {
    tokens.insert(tokens.end(), {0x00, 0x00});
    expected.push_back(0x00);
    return *this;
  }
  Script& Match(uint32_t length, uint32_t distance) {
    const uint32_t extra = length - 4;
    const uint32_t distanceClass = distance <= 0x100 ? 0 : distance <= 0x10000 ? 1 : 2;
    const bool isLong = extra >= 32;
    // Every code byte is at least the escape 0x00, so it is written one higher.
    tokens.insert(tokens.end(), {0x00, static_cast<uint8_t>((extra % 32) * 8 + (isLong ? 4 : 0) + distanceClass + 1)});
    if (isLong) tokens.push_back(static_cast<uint8_t>(extra / 32));
    for (uint32_t k = 0; k <= distanceClass; ++k) tokens.push_back(static_cast<uint8_t>((distance - 1) >> (8 * k)));
    for (uint32_t k = 0; k < length; ++k) expected.push_back(expected[expected.size() - distance]);
    return *this;
  }

  uint32_t DecodedSize() const { return static_cast<uint32_t>(expected.size()); }
  Bytes Block() const { return Block(DecodedSize()); }
  Bytes Block(uint32_t decodedSize) const { return MakeBlock(decodedSize, 0x00, tokens); }
};

// The token rules read one byte at a time, with no margins and no steps: the decoded size, or
// kArchiveDecodeFailed. The output grows as it goes, so this decoder needs no room checks.
int64_t DecodeByTheRules(const Bytes& block, Bytes& out) {
  uint32_t decodedSize, blockSize;
  std::memcpy(&decodedSize, block.data(), 4);
  std::memcpy(&blockSize, block.data() + 4, 4);
  const uint8_t escape = block[8];
  size_t at = 9;
  auto next = [&](uint32_t& byte) {
    if (at == blockSize) return false;
    byte = block[at++];
    return true;
  };
  out.clear();
  uint32_t byte, code;
  while (next(byte)) {
    if (byte != escape) {
      out.push_back(static_cast<uint8_t>(byte));
      continue;
    }
    if (!next(code)) return kArchiveDecodeFailed;
    if (code == escape) {
      out.push_back(escape);
      continue;
    }
    const uint32_t packed = code > escape ? code - 1 : code;
    if ((packed & 3) == 3) return kArchiveDecodeFailed;
    size_t length = 4 + (packed >> 3);
    if (packed & 4) {
      if (!next(byte)) return kArchiveDecodeFailed;
      length += 32 * byte;
    }
    size_t distance = 0;
    for (uint32_t k = 0; k <= (packed & 3); ++k) {
      if (!next(byte)) return kArchiveDecodeFailed;
      distance |= size_t{byte} << (8 * k);
    }
    if (distance + 1 > out.size()) return kArchiveDecodeFailed;
    for (size_t k = 0; k < length; ++k) out.push_back(out[out.size() - distance - 1]);
  }
  return out.size() == decodedSize ? static_cast<int64_t>(decodedSize) : kArchiveDecodeFailed;
}

// Every case runs on each processor variant of the decoder that this machine can run.
class ArchiveDecoder : public testing::TestWithParam<ArchiveDecoderVariant> {
 protected:
  // Decodes from and into heap buffers of exactly the given sizes, so that the sanitizers see any
  // access outside them.
  int64_t Decode(const Bytes& block, size_t capacity, Bytes* decoded = nullptr) const {
    std::unique_ptr<uint8_t[]> in(new uint8_t[block.size()]);
    std::copy(block.begin(), block.end(), in.get());
    std::unique_ptr<uint8_t[]> out(new uint8_t[capacity == 0 ? 1 : capacity]);
    int64_t result = GetParam().decode(in.get(), block.size(), out.get(), capacity);
    if (decoded != nullptr && result >= 0) {
      decoded->assign(out.get(), out.get() + result);
    }
    return result;
  }
};

INSTANTIATE_TEST_SUITE_P(Variants, ArchiveDecoder, testing::ValuesIn(ArchiveDecoderVariants()),
                         [](const testing::TestParamInfo<ArchiveDecoderVariant>& info) { return info.param.name; });

TEST_P(ArchiveDecoder, DecodesTheWorkedExamples) {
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

TEST_P(ArchiveDecoder, WithoutOutputReportsTheDecodedSize) {
  Bytes block = MakeBlock(123456, 0xFF, {0x01});
  EXPECT_EQ(GetParam().decode(block.data(), block.size(), nullptr, 0), 123456);
}

TEST_P(ArchiveDecoder, WritesNothingPastTheDecodedSize) {
  Bytes block = MakeBlock(6, 0xFF, {0x41, 0xFF, 0x08, 0x00});
  Bytes out(16, 0xEE);
  ASSERT_EQ(GetParam().decode(block.data(), block.size(), out.data(), out.size()), 6);
  EXPECT_EQ(Bytes(out.begin() + 6, out.end()), Bytes(10, 0xEE));
}

// Matches and literal runs are copied in whole words where the output has room past them; near its
// end they must stop exactly at the decoded size (the buffers are exact, so ASan sees any overshoot).
TEST_P(ArchiveDecoder, CopiesExactlyUpToTheEndOfTheOutput) {
  for (uint32_t distance : {1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    for (uint32_t length : {4u, 7u, 8u, 9u, 16u, 17u, 35u, 36u, 100u}) {
      for (uint32_t after : {0u, 1u, 7u, 8u, 9u, 16u, 20u}) {
        Script script;
        script.Literals(distance).Match(length, distance).Literals(after);
        Bytes decoded;
        uint32_t size = script.DecodedSize();
        ASSERT_EQ(Decode(script.Block(), size, &decoded), size) << distance << " " << length;
        EXPECT_EQ(decoded, script.expected) << distance << " " << length << " " << after;
      }
    }
  }
}

// Literal runs are copied and searched 64 bytes at a time while both sides have room for 64: the
// escape that ends a run may sit anywhere in such a step, or just past the room, or be absent.
TEST_P(ArchiveDecoder, LiteralRunsEndAtTheirEscapeWhereverItFalls) {
  for (uint32_t run : {9u, 63u, 64u, 65u, 71u, 127u, 128u, 129u, 191u, 200u, 256u, 300u}) {
    for (uint32_t after : {0u, 1u, 2u, 63u, 64u, 65u}) {
      Script script;
      script.Literals(run);
      if (after > 0) {
        script.EscapeLiteral().Literals(after - 1);
      }
      Bytes decoded;
      uint32_t size = script.DecodedSize();
      ASSERT_EQ(Decode(script.Block(), size, &decoded), size) << run << " " << after;
      EXPECT_EQ(decoded, script.expected) << run << " " << after;
      // One output byte short: the run (or what follows) no longer fits.
      EXPECT_EQ(Decode(script.Block(size - 1), size - 1), kArchiveDecodeFailed) << run << " " << after;
    }
  }
}

// Inside a long run, a wide step takes the literal escapes (escape escape) lying wholly in it and
// hands anything else back to the token loop: a match, a run of more escapes, or a pair cut by the
// step's end. Each shape sits at every offset of the first two 64-byte steps and a little beyond.
TEST_P(ArchiveDecoder, EscapesInsideLongRunsAreReadWhereverTheyFall) {
  const struct Shape {
    const char* what;
    void (*write)(Script&);
  } shapes[] = {
      {"literal escape", [](Script& s) { s.EscapeLiteral(); }},
      {"two literal escapes", [](Script& s) { s.EscapeLiteral().EscapeLiteral(); }},
      {"literal escape, then a match", [](Script& s) { s.EscapeLiteral().Match(6, 1); }},
      {"match", [](Script& s) { s.Match(5, 3); }},
      {"literal escapes three bytes apart",
       [](Script& s) {
         for (int k = 0; k < 30; ++k) s.Literals(1).EscapeLiteral();
       }},
  };
  for (const Shape& shape : shapes) {
    for (uint32_t offset = 3; offset <= 140; ++offset) {
      Script script;
      script.Literals(offset);
      shape.write(script);
      script.Literals(150).EscapeLiteral().Literals(70);
      Bytes decoded;
      uint32_t size = script.DecodedSize();
      ASSERT_EQ(Decode(script.Block(), size, &decoded), size) << shape.what << " at " << offset;
      EXPECT_EQ(decoded, script.expected) << shape.what << " at " << offset;
      EXPECT_EQ(Decode(script.Block(size - 1), size - 1), kArchiveDecodeFailed) << shape.what << " at " << offset;
    }
  }
}

// Blocks of every kind of token, well formed and then damaged byte by byte, give what the rules
// read one byte at a time give: the same bytes, or a refusal.
TEST_P(ArchiveDecoder, AgreesWithTheRulesReadOneByteAtATime) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 engine(seed);
    Script script;
    while (script.expected.size() < 40000) {
      switch (engine() % 4) {
        case 0: script.Literals(engine() % 12); break;
        case 1: script.Literals(engine() % 400); break;
        case 2: script.EscapeLiteral(); break;
        default: {
          uint32_t written = static_cast<uint32_t>(script.expected.size());
          if (written > 0) {
            uint32_t distance = 1 + (engine() % 3 == 0 ? engine() % std::min(written, 16u) : engine() % written);
            script.Match(4 + (engine() % 5 == 0 ? engine() % 2000 : engine() % 40), distance);
          }
        }
      }
    }
    const Bytes block = script.Block();
    const uint32_t size = script.DecodedSize();
    Bytes decoded;
    ASSERT_EQ(Decode(block, size, &decoded), size) << seed;
    ASSERT_EQ(decoded, script.expected) << seed;

    for (int damage = 0; damage < 200; ++damage) {
      Bytes damaged = block;
      size_t at = 9 + engine() % (block.size() - 9);
      damaged[at] = engine() % 2 == 0 ? 0x00 : static_cast<uint8_t>(engine());
      Bytes expected;
      int64_t result = DecodeByTheRules(damaged, expected);
      ASSERT_EQ(Decode(damaged, size, &decoded), result) << seed << " byte " << at << " = " << int{damaged[at]};
      if (result >= 0) {
        EXPECT_EQ(decoded, expected) << seed << " byte " << at;
      }
    }
  }
}

TEST_P(ArchiveDecoder, RejectsDamagedBlocks) {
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
TEST_P(ArchiveDecoder, RejectsDamagedTokensFarFromTheEnds) {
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
}  // namespace archive
