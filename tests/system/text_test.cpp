#include "system/text.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
  const char* utf8;
  std::string sjis;
};

// Known code points of code page 932, including the ones where it differs from plain Shift-JIS.
const Conversion kConversions[] = {
    {"", ""},
    {"abc/\\", "abc/\\"},
    {"ア", "\x83\x41"},
    {"ソルヴァン", "\x83\x5c\x83\x8b\x83\x94\x83\x40\x83\x93"},
    {"ｷｬﾝｾﾙ", "\xb7\xac\xdd\xbe\xd9"},
    {"～", "\x81\x60"},
    {"①", "\x87\x40"},
    {"表示", "\x95\x5c\x8e\xa6"},
};

TEST(ShiftJis, ConvertsBothWaysByteExact) {
  for (const Conversion& c : kConversions) {
    std::string sjis, back;
    ASSERT_TRUE(sys::Utf8ToSjis(c.utf8, sjis)) << c.utf8;
    EXPECT_EQ(sjis, c.sjis) << c.utf8;
    EXPECT_EQ(sys::SjisLength(c.utf8), static_cast<int>(c.sjis.size())) << c.utf8;
    ASSERT_TRUE(sys::SjisToUtf8(sjis, back)) << c.utf8;
    EXPECT_EQ(back, c.utf8);
  }
}

TEST(ShiftJis, LongJapaneseTextRoundTrips) {
  std::string text;
  for (int i = 0; i < 500; ++i) {
    text += "ファイル読込エラー: /home/ユーザー/画像ｷｬﾝｾﾙ";
  }
  std::string sjis, back;
  ASSERT_TRUE(sys::Utf8ToSjis(text, sjis));
  ASSERT_TRUE(sys::SjisToUtf8(sjis, back));
  EXPECT_EQ(back, text);
}

TEST(ShiftJis, RefusesWhatItCannotHold) {
  const char* refused[] = {
      "\xf0\x9f\x98\x80",  // an emoji: no Shift-JIS form
      "a\xc3",             // UTF-8 cut inside a character
      "\xc3\x28",          // a broken continuation byte
      "\xff",
      "\xed\xa0\x80",      // a surrogate
  };
  for (const char* text : refused) {
    std::string sjis;
    EXPECT_FALSE(sys::Utf8ToSjis(text, sjis)) << text;
    EXPECT_EQ(sys::SjisLength(text), -1) << text;
  }
}

TEST(ShiftJis, RefusesInvalidShiftJis) {
  const std::string refused[] = {
      "\x83",      // a lead byte at the end
      "ab\x81\x20",  // a lead byte followed by a byte that cannot trail
  };
  for (const std::string& sjis : refused) {
    std::string utf8;
    EXPECT_FALSE(sys::SjisToUtf8(sjis, utf8));
  }
}

}  // namespace
