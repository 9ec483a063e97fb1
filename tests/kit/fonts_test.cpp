// Fonts: fontconfig's faces, sizes in pixels, string widths and drawing.
#include <gtest/gtest.h>

#include "kit/text.h"
#include "screen_fixture.h"

namespace {

using FontTest = ScreenTest;

const kit::Colour kBlack = kit::GetColour(0, 0, 0);
const kit::Colour kRed = kit::GetColour(255, 0, 0);

int DefaultFont(int size) {
  return kit::CreateFontToHandle(nullptr, size, 0, kit::FontType::Antialiased);
}

TEST_F(FontTest, MeiryoIsOnlyTakenWhenItIsReallyThere) {
  EXPECT_EQ(kit::CreateFontToHandle("Meiryo", 14, 0, kit::FontType::Antialiased), -1);
  EXPECT_EQ(kit::CreateFontToHandle("No Such Face:lang=ja", 14, 0, kit::FontType::Antialiased), -1);
  EXPECT_EQ(DefaultFont(0), -1);
  EXPECT_EQ(DefaultFont(-3), -1);
}

TEST_F(FontTest, TheDefaultFaceIsJapaneseAndSizedInPixels) {
  for (int size : {12, 14, 16, 28}) {
    int font = DefaultFont(size);
    ASSERT_GE(font, 0) << size;
    // A full-width character is one size square wide.
    EXPECT_EQ(kit::GetStringWidth("あ", font), size);
    EXPECT_EQ(kit::GetStringWidth("漢字", font), 2 * size);
    EXPECT_EQ(kit::GetStringWidth("", font), 0);
    EXPECT_EQ(kit::DeleteFont(font), 0);
  }
}

TEST_F(FontTest, AStringIsDrawnInItsColourFromItsTopLeft) {
  int font = DefaultFont(16);
  ASSERT_GE(font, 0);
  ASSERT_EQ(kit::DrawString(8, 8, "■", kRed, font), 0);
  int inked = 0;
  bool pure = false;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      kit::Colour c = Pixel(x, y);
      if (c == kBlack) {
        continue;
      }
      ++inked;
      pure = pure || c == kRed;
      EXPECT_TRUE(x >= 8 && x < 8 + 16 && y >= 8) << x << "," << y;
      EXPECT_EQ(c & 0x00FFFF, 0u) << "only shades of red";
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_TRUE(pure);
  kit::testing::SaveBackBuffer((::testing::TempDir() + "kit_string.bmp").c_str());
}

TEST_F(FontTest, PlainVariantsNeverReadFormats) {
  int font = DefaultFont(14);
  ASSERT_GE(font, 0);
  EXPECT_EQ(kit::GetFormattedStringWidth(font, "%d%%", 100), kit::GetStringWidth("100%", font));
  EXPECT_NE(kit::GetStringWidth("%s%s%n", font), kit::GetStringWidth("", font));
  EXPECT_EQ(kit::GetStringWidth("%s%s%n", font), kit::GetFormattedStringWidth(font, "%s", "%s%s%n"));
  EXPECT_EQ(kit::DrawString(0, 0, "%s%s%s%n", kRed, font), 0);
  EXPECT_EQ(kit::DrawFormattedString(0, 20, kRed, font, "BGM:%s", "曲"), 0);
}

TEST_F(FontTest, AMissingFontDrawsNothingAndMeasuresZero) {
  int font = DefaultFont(14);
  ASSERT_GE(font, 0);
  ASSERT_EQ(kit::DeleteFont(font), 0);
  for (int handle : {-1, font, 999}) {
    EXPECT_EQ(kit::DrawString(0, 0, "■■■", kRed, handle), -1);
    EXPECT_EQ(kit::DrawFormattedString(0, 0, kRed, handle, "%s", "■■■"), -1);
    EXPECT_EQ(kit::GetStringWidth("■■■", handle), 0);
    EXPECT_EQ(kit::GetFormattedStringWidth(handle, "%d", 1), 0);
    EXPECT_EQ(kit::DeleteFont(handle), -1);
  }
  EXPECT_EQ(Pixel(5, 5), kBlack);
}

TEST_F(FontTest, DeletingAllFontsInvalidatesEveryHandle) {
  int first = DefaultFont(12);
  int second = DefaultFont(14);
  kit::DeleteAllFonts();
  EXPECT_EQ(kit::GetStringWidth("あ", first), 0);
  EXPECT_EQ(kit::GetStringWidth("あ", second), 0);
}

}  // namespace
