/*
 * Checks how ArchiveKey::Make turns a key string into a twelve-byte key, and how ArchiveKey::Apply
 * uses that key. Make uses only the first twelve letters, repeats a shorter string from its start
 * to fill them, and sends each letter through a fixed transform for its position. Apply XORs each
 * data byte with the key byte at its stream position modulo the key size, so a second Apply undoes
 * the first.
 */
#include "archive/archive_key.h"

#include "archive/archive_key_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace archive {
namespace {

// Keys are compared as raw bytes over the whole key size.
bool SameKey(const ArchiveKey& a, const ArchiveKey& b) {
  return std::memcmp(a.bytes, b.bytes, kArchiveKeySize) == 0;
}

TEST(ArchiveKeyMake, OnlyTheFirstTwelveLettersCount) {
  // The shared key string is seventeen letters long, so comparing it with its first twelve letters
  // exercises the cut.
  EXPECT_EQ(std::strlen(kArchiveKeyString), 17u);
  std::string first12(kArchiveKeyString, 12);
  EXPECT_TRUE(SameKey(ArchiveKey::Make(kArchiveKeyString), ArchiveKey::Make(first12.c_str())));
  EXPECT_FALSE(SameKey(ArchiveKey::Make(kArchiveKeyString), ArchiveKey::Make("abcdefghijkl")));
}

// A short string fills the twelve letters by repeating from its start, as in "abcde" becoming
// "abcde" + "abcde" + "ab".
TEST(ArchiveKeyMake, ShortStringsRepeatAndFillFromTheirStart) {
  struct Case {
    const char* shortString;
    const char* filled;
  } cases[] = {{"a", "aaaaaaaaaaaa"}, {"abc", "abcabcabcabc"}, {"abcde", "abcdeabcdeab"},
               {"abcdefghijk", "abcdefghijka"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SameKey(ArchiveKey::Make(c.shortString), ArchiveKey::Make(c.filled))) << c.shortString;
  }
}

TEST(ArchiveKeyMake, NullAndEmptyGiveTheDefaultKey) {
  EXPECT_TRUE(SameKey(ArchiveKey::Make(nullptr), ArchiveKey::Make("")));
  EXPECT_FALSE(SameKey(ArchiveKey::Make(nullptr), ArchiveKey::MakeSecondFixed()));
}

// A transform that is not one-to-one would let two key strings scramble alike.
TEST(ArchiveKeyMake, EveryPositionTransformsOneToOne) {
  // A one-letter string fills every position with that same letter. If each of the 255 nonzero
  // letters gives a different byte at every position, each position's transform is one-to-one on
  // them.
  std::vector<std::set<uint8_t>> seen(kArchiveKeySize);
  for (int value = 1; value < 256; ++value) {
    char text[2] = {static_cast<char>(value), 0};
    ArchiveKey key = ArchiveKey::Make(text);
    for (size_t p = 0; p < kArchiveKeySize; ++p) {
      seen[p].insert(key.bytes[p]);
    }
  }
  for (size_t p = 0; p < kArchiveKeySize; ++p) {
    EXPECT_EQ(seen[p].size(), 255u) << "position " << p;
  }
}

// Existing packages only open while these bytes stay as they are.
TEST(ArchiveKeyMake, KeepsItsFixedTransforms) {
  // A change to any position's transform shows up here as a mismatch at that byte.
  const uint8_t expected[kArchiveKeySize] = {0x9E, 0x26, 0x1B, 0xC1, 0x35, 0x5A,
                                             0xEC, 0x32, 0x69, 0x3F, 0xB6, 0xC9};
  ArchiveKey key = ArchiveKey::Make("abcdefghijkl");
  EXPECT_EQ(std::vector<uint8_t>(key.bytes, key.bytes + kArchiveKeySize),
            std::vector<uint8_t>(expected, expected + kArchiveKeySize));
}

TEST(ArchiveKeyMake, SecondFixedKeyIsTwelveEqualBytes) {
  ArchiveKey key = ArchiveKey::MakeSecondFixed();
  for (uint8_t b : key.bytes) {
    EXPECT_EQ(b, key.bytes[0]);
  }
}

TEST(ArchiveKeyApply, EqualsTheByteRuleAtEveryPositionAndSize) {
  ArchiveKey key = ArchiveKey::Make(kArchiveKeyString);
  // The positions sit on both sides of the twelve-byte wrap and include the largest 32-bit value,
  // which is 3 modulo 12. Sizes from 0 to 40 cover empty, partial and multi-cycle runs.
  for (uint64_t position : {0ull, 1ull, 5ull, 11ull, 12ull, 13ull, 24ull, 4294967295ull}) {
    for (size_t size = 0; size <= 40; ++size) {
      std::vector<uint8_t> data(size);
      for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<uint8_t>(i * 37 + 1);
      }
      std::vector<uint8_t> applied = data;
      ArchiveKey::Apply(applied.data(), size, position, key);
      for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(applied[i], data[i] ^ key.bytes[(position + i) % kArchiveKeySize])
            << "position " << position << " size " << size << " byte " << i;
      }
      // XOR undoes itself, so applying the key again at the same position must give back the
      // original bytes.
      ArchiveKey::Apply(applied.data(), size, position, key);
      ASSERT_EQ(applied, data);
    }
  }
}

TEST(ArchiveKeyApply, PositionElevenWrapsToKeyByteZero) {
  ArchiveKey key = ArchiveKey::Make(kArchiveKeyString);
  uint8_t data[2] = {0, 0};
  // Starting at position 11, the first byte uses key byte 11 and the second wraps to key byte 0,
  // since 12 mod 12 is 0.
  ArchiveKey::Apply(data, 2, 11, key);
  EXPECT_EQ(data[0], key.bytes[11]);
  EXPECT_EQ(data[1], key.bytes[0]);
}

}  // namespace
}  // namespace archive
