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

// Code page 932 stores each character on the left in the bytes of the one on the right, which
// is what comes back: only the right one converts, so a path or a name is never changed by a
// save and a reopen.
TEST(ShiftJis, RefusesACharacterThatWouldComeBackAsALookAlike) {
  struct LookAlike {
    const char* refused;
    const char* kept;
    std::string sjis;
  };
  const LookAlike kLookAlikes[] = {
      {"〜", "～", "\x81\x60"},  // U+301C wave dash, U+FF5E full-width tilde
      {"¥", "￥", "\x81\x8f"},  // U+00A5; its 0x5C would come back as the backslash
      {"—", "―", "\x81\x5c"},   // U+2014 em dash, U+2015 horizontal bar
      {"−", "－", "\x81\x7c"},  // U+2212 minus sign, U+FF0D full-width hyphen-minus
      {"‖", "∥", "\x81\x61"},   // U+2016 double vertical line, U+2225 parallel to
      {"¢", "￠", "\x81\x91"},
      {"£", "￡", "\x81\x92"},
      {"¬", "￢", "\x81\xca"},
      {"‾", "~", "~"},  // U+203E overline; its 0x7E would come back as the tilde
  };
  for (const LookAlike& pair : kLookAlikes) {
    std::string sjis;
    const std::string refused = pair.refused;
    for (const std::string& text : {refused, "/作品/a" + refused + "b"}) {
      EXPECT_FALSE(sys::Utf8ToSjis(text, sjis)) << text;
      EXPECT_EQ(sys::SjisLength(text), -1) << text;
      EXPECT_FALSE(sys::FitsTextField(text)) << text;
    }
    ASSERT_TRUE(sys::Utf8ToSjis(pair.kept, sjis)) << pair.kept;
    EXPECT_EQ(sjis, pair.sjis) << pair.kept;
    EXPECT_TRUE(sys::FitsTextField(pair.kept)) << pair.kept;
  }
  EXPECT_TRUE(sys::FitsTextField("/home/作者/ソルヴァン～ｷｬﾗ①/人形・表情.png"));
}

// What a record file brings is always stored again, so a reopened name or path can be saved:
// every character read from Shift-JIS converts back to itself (in the same bytes, or in the
// other of two codes the code page gives it).
TEST(ShiftJis, EveryCharacterItReadsConvertsBack) {
  int characters = 0;
  for (int first = 1; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string sjis(1, static_cast<char>(first));
      std::string utf8;
      if (second >= 0) {
        if (sys::SjisToUtf8(sjis, utf8)) {
          break;  // a single-byte character: no second byte belongs to it
        }
        sjis += static_cast<char>(second);
      }
      if (!sys::SjisToUtf8(sjis, utf8)) {
        continue;
      }
      ++characters;
      std::string again;
      EXPECT_TRUE(sys::Utf8ToSjis(utf8, again)) << std::hex << first << " " << second;
    }
  }
  EXPECT_GT(characters, 9000);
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
