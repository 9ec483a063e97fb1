// Fonts: fontconfig's faces, sizes in pixels, string widths and drawing.
#include <gtest/gtest.h>

#include <string>

#include "kit/internal/text_textures.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "screen_fixture.h"

namespace {

using FontTest = ScreenTest;

const kit::Colour kBlack = kit::GetColour(0, 0, 0);
const kit::Colour kRed = kit::GetColour(255, 0, 0);
const kit::Colour kBlue = kit::GetColour(0, 0, 255);

// Passes a null face name. Creation returns -1 on failure, as the tests expect for sizes 0 and -3.
int DefaultFont(int size) {
  return kit::CreateFontToHandle(nullptr, size, 0, kit::FontType::Antialiased);
}

// A face the system lacks gives -1 rather than some other face. The test expects neither name to
// be present.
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
    EXPECT_EQ(kit::GetStringWidth(font, "あ"), size);
    EXPECT_EQ(kit::GetStringWidth(font, "漢字"), 2 * size);
    EXPECT_EQ(kit::GetStringWidth(font, ""), 0);
    EXPECT_EQ(kit::DeleteFont(font), 0);
  }
}

TEST_F(FontTest, AStringIsDrawnInItsColourFromItsTopLeft) {
  int font = DefaultFont(16);
  ASSERT_GE(font, 0);
  ASSERT_EQ(kit::DrawString(font, 8, 8, "■", kRed), 0);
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
      // The 16-pixel square drawn at (8, 8) must stay within columns 8..23 and must not reach
      // above row 8.
      EXPECT_TRUE(x >= 8 && x < 8 + 16 && y >= 8) << x << "," << y;
      // Zero green and blue bytes means the antialiased edges are only darker reds over the black.
      EXPECT_EQ(c & 0x00FFFF, 0u) << "only shades of red";
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_TRUE(pure);
  kit::testing::SaveBackBuffer((::testing::TempDir() + "kit_string.bmp").c_str());
}

// The unformatted calls take '%' literally: "%s%s%n" is measured as its own characters, with the
// same width as printing it through "%s".
TEST_F(FontTest, PlainVariantsNeverReadFormats) {
  int font = DefaultFont(14);
  ASSERT_GE(font, 0);
  EXPECT_EQ(kit::GetFormattedStringWidth(font, "%d%%", 100), kit::GetStringWidth(font, "100%"));
  EXPECT_NE(kit::GetStringWidth(font, "%s%s%n"), kit::GetStringWidth(font, ""));
  EXPECT_EQ(kit::GetStringWidth(font, "%s%s%n"), kit::GetFormattedStringWidth(font, "%s", "%s%s%n"));
  EXPECT_EQ(kit::DrawString(font, 0, 0, "%s%s%s%n", kRed), 0);
  EXPECT_EQ(kit::DrawFormattedString(font, 0, 20, kRed, "BGM:%s", "曲"), 0);
}

// A deleted handle, -1 and a handle never given out (999) all fail the same way: drawing and
// deleting return -1, widths are 0, and (5, 5) stays black.
TEST_F(FontTest, AMissingFontDrawsNothingAndMeasuresZero) {
  int font = DefaultFont(14);
  ASSERT_GE(font, 0);
  ASSERT_EQ(kit::DeleteFont(font), 0);
  for (int handle : {-1, font, 999}) {
    EXPECT_EQ(kit::DrawString(handle, 0, 0, "■■■", kRed), -1);
    EXPECT_EQ(kit::DrawFormattedString(handle, 0, 0, kRed, "%s", "■■■"), -1);
    EXPECT_EQ(kit::GetStringWidth(handle, "■■■"), 0);
    EXPECT_EQ(kit::GetFormattedStringWidth(handle, "%d", 1), 0);
    EXPECT_EQ(kit::DeleteFont(handle), -1);
  }
  EXPECT_EQ(Pixel(5, 5), kBlack);
}

// After DeleteAllFonts, both earlier handles measure 0.
TEST_F(FontTest, DeletingAllFontsInvalidatesEveryHandle) {
  int first = DefaultFont(12);
  int second = DefaultFont(14);
  kit::DeleteAllFonts();
  EXPECT_EQ(kit::GetStringWidth(first, "あ"), 0);
  EXPECT_EQ(kit::GetStringWidth(second, "あ"), 0);
}

// Strings drawn again come from the font's kept textures: they must look as if drawn anew.
class TextCacheTest : public FontTest {
 protected:
  // Every inked pixel is `colour` or a shade of it; returns how many columns are inked.
  int InkedColumnsIn(kit::Colour colour) {
    int columns = 0;
    for (int x = 0; x < kWidth; ++x) {
      bool inked = false;
      for (int y = 0; y < kHeight; ++y) {
        kit::Colour c = Pixel(x, y);
        if (c == kBlack) {
          continue;
        }
        inked = true;
        // c & ~colour is zero only when the pixel uses no channel outside `colour`. For red, any
        // green or blue fails, which catches a kept texture still tinted by the colour of an
        // earlier draw.
        EXPECT_EQ(c & ~colour, 0u) << x << "," << y << " drawn in " << std::hex << colour;
      }
      columns += inked ? 1 : 0;
    }
    return columns;
  }
};

TEST_F(TextCacheTest, AStringDrawnAgainTakesItsNewColour) {
  int font = DefaultFont(16);
  ASSERT_GE(font, 0);
  // Red, blue, red: the third draw reuses a string first kept in red after blue was drawn. Pixel
  // (16, 16) lies inside the square and must match exactly.
  for (kit::Colour colour : {kRed, kBlue, kRed}) {
    kit::ClearDrawTarget();
    ASSERT_EQ(kit::DrawString(font, 8, 8, "■", colour), 0);
    EXPECT_EQ(Pixel(16, 16), colour);
    EXPECT_GT(InkedColumnsIn(colour), 8);
  }
}

TEST_F(TextCacheTest, AHandleUsedAgainNeverDrawsTheDeletedFontsText) {
  int small = DefaultFont(16);
  ASSERT_GE(small, 0);
  ASSERT_EQ(kit::DrawString(small, 0, 0, "■", kRed), 0);
  int smallColumns = InkedColumnsIn(kRed);
  ASSERT_EQ(kit::DeleteFont(small), 0);
  int large = DefaultFont(32);
  // Deleting the font frees its number, and the next font gets that same number back. The 32-pixel
  // square must ink more than 8 columns beyond the 16-pixel one, so reusing the old font's texture
  // would fail.
  ASSERT_EQ(large, small) << "the freed handle is given out again";
  kit::ClearDrawTarget();
  ASSERT_EQ(kit::DrawString(large, 0, 0, "■", kRed), 0);
  EXPECT_GT(InkedColumnsIn(kRed), smallColumns + 8);
}

TEST_F(TextCacheTest, KeptTexturesStayBoundedWhileTextsChange) {
  int font = DefaultFont(12);
  ASSERT_GE(font, 0);
  // The same string every frame is kept once.
  for (int frame = 0; frame < 3; ++frame) {
    kit::DrawString(font, 0, 0, "名前", kRed);
    kit::PresentBackBuffer();
  }
  // The same text drawn over three frames is kept as one texture.
  EXPECT_EQ(kit::testing::CachedTextCount(font), 1);
  // A name being typed: a new text each frame; the old ones go after a few frames.
  std::string typed;
  for (int frame = 0; frame < 100; ++frame) {
    typed += 'a';
    kit::DrawString(font, 0, 0, typed.c_str(), kRed);
    kit::PresentBackBuffer();
  }
  // A text not drawn for kTextTextureFrames presents is dropped. After 100 frames of growing text,
  // at most kTextTextureFrames + 1 textures are left.
  EXPECT_LE(kit::testing::CachedTextCount(font), static_cast<int>(kit::kTextTextureFrames) + 1);
  // More distinct strings than a font keeps, all in one frame.
  for (int n = 0; n < static_cast<int>(kit::kMaxTextTextures) * 2; ++n) {
    kit::DrawString(font, 0, 0, std::to_string(n).c_str(), kRed);
  }
  // With no present between draws, 2 × kMaxTextTextures distinct strings leave exactly
  // kMaxTextTextures kept textures.
  EXPECT_EQ(kit::testing::CachedTextCount(font), static_cast<int>(kit::kMaxTextTextures));
}

}  // namespace
