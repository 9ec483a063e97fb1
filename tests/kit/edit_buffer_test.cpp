/*
 * Checks that kit::EditBuffer counts its byte limit in Shift-JIS and drops broken UTF-8, and that
 * Utf8Offset turns a count of characters into a byte offset.
 */
#include "kit/internal/edit_buffer.h"

#include "kit/internal/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(EditBufferTest, TheLimitCountsShiftJisBytes) {
  kit::EditBuffer buffer({5, false, false});
  buffer.Insert("あいう");  // 6 bytes in Shift-JIS: the third does not fit
  EXPECT_EQ(buffer.Text(), "あい");
  buffer.Insert("ｱb");  // half-width katakana takes one byte
  EXPECT_EQ(buffer.Text(), "あいｱ");
  EXPECT_EQ(buffer.Cursor(), buffer.Text().size());
}

TEST(EditBufferTest, BrokenUtf8IsRefusedByteByByte) {
  kit::EditBuffer buffer({20, false, false});
  buffer.Insert("a\xE3\x81" "b\xFF" "c\xF0\x9F");
  EXPECT_EQ(buffer.Text(), "abc");
}

TEST(EditBufferTest, Utf8OffsetsCountCharacters) {
  EXPECT_EQ(kit::Utf8Offset("aあb", 0), 0u);
  EXPECT_EQ(kit::Utf8Offset("aあb", 2), 4u);
  // "aあb" holds 1 + 3 + 1 = 5 bytes, so a count past its end stops at 5.
  EXPECT_EQ(kit::Utf8Offset("aあb", 9), 5u);
  // A lone lead byte counts as one character of one byte.
  EXPECT_EQ(kit::Utf8Offset("\xE3", 1), 1u);
}

}  // namespace
