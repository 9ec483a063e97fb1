// Boxes, lines, blending, the draw area and the frame, checked pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "kit/kit.h"
#include "screen_fixture.h"

namespace {

// The tests below treat black as untouched, so each one relies on the target starting out black.
const kit::Colour kBlack = kit::GetColour(0, 0, 0);
const kit::Colour kRed = kit::GetColour(255, 0, 0);
const kit::Colour kGreen = kit::GetColour(0, 255, 0);
const kit::Colour kWhite = kit::GetColour(255, 255, 255);

struct PixelCase {
  int x, y;
  bool inked;
};

using DrawingTest = ScreenTest;

// Each pixel must be exactly `ink` or exactly black, so a blended or partly covered pixel fails as
// well as a missing one.
void ExpectPixels(const std::vector<PixelCase>& cases, kit::Colour ink) {
  for (const PixelCase& c : cases) {
    EXPECT_EQ(kit::testing::ReadPixel(c.x, c.y), c.inked ? ink : kBlack)
        << "pixel (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(DrawingTest, ColourValuesAreRgbTriples) {
  // The channels pack as 0xRRGGBB, so 0x12, 0x34, 0x56 gives 0x123456.
  EXPECT_EQ(kit::GetColour(0x12, 0x34, 0x56), 0x123456u);
  // Channels outside 0..255 are clamped: 300 becomes 0xFF and -5 becomes 0x00.
  EXPECT_EQ(kit::GetColour(300, -5, 255), 0xFF00FFu);
}

// The corners are (x1, y1) inclusive and (x2, y2) exclusive: the box 10,10 to 20,15 inks columns
// 10..19 and rows 10..14.
TEST_F(DrawingTest, FilledBoxCoversHalfOpenArea) {
  kit::DrawBox(10, 10, 20, 15, kRed, true);
  ExpectPixels({{10, 10, true}, {19, 14, true}, {19, 10, true}, {10, 14, true},
                {20, 10, false}, {10, 15, false}, {9, 10, false}, {10, 9, false}, {20, 15, false}},
               kRed);
}

TEST_F(DrawingTest, FrameBoxIsTheOutlineOfTheSameArea) {
  // The outline of 10,10 to 20,16 runs along columns 10 and 19 and rows 10 and 15, so (11, 11)
  // inside it stays black.
  kit::DrawBox(10, 10, 20, 16, kGreen, false);
  ExpectPixels({{10, 10, true}, {19, 10, true}, {10, 15, true}, {19, 15, true}, {15, 10, true},
                {15, 15, true}, {10, 12, true}, {19, 12, true}, {11, 11, false}, {18, 14, false},
                {20, 10, false}, {10, 16, false}, {9, 12, false}},
               kGreen);
}

// A width or height of zero or less draws nothing, filled or framed.
TEST_F(DrawingTest, EmptyOrReversedBoxDrawsNothing) {
  kit::DrawBox(10, 10, 10, 20, kRed, true);
  kit::DrawBox(10, 10, 20, 10, kRed, false);
  kit::DrawBox(20, 20, 10, 10, kRed, true);
  for (int y = 5; y < 25; ++y) {
    for (int x = 5; x < 25; ++x) {
      ASSERT_EQ(Pixel(x, y), kBlack) << x << "," << y;
    }
  }
}

// The last point is skipped in every direction: the diagonal from (0, 20) to (10, 30) inks (9, 29)
// but not (10, 30), and a zero-length line inks nothing.
TEST_F(DrawingTest, LinesLeaveOutTheirEndPixel) {
  kit::DrawLine(5, 5, 15, 5, kWhite);     // rightwards
  kit::DrawLine(30, 30, 30, 20, kWhite);  // upwards
  kit::DrawLine(0, 20, 10, 30, kWhite);   // diagonal
  kit::DrawLine(40, 40, 40, 40, kWhite);  // no length
  ExpectPixels({{5, 5, true}, {14, 5, true}, {15, 5, false}, {4, 5, false},
                {30, 30, true}, {30, 21, true}, {30, 20, false},
                {0, 20, true}, {5, 25, true}, {9, 29, true}, {10, 30, false},
                {40, 40, false}},
               kWhite);
}

TEST_F(DrawingTest, AlphaBlendMixesBoxesAndLinesWithTheBackground) {
  kit::DrawBox(0, 0, kWidth, kHeight, kWhite, true);
  kit::SetBlendMode(kit::BlendMode::Alpha, 128);
  kit::DrawBox(0, 0, 10, 10, kBlack, true);
  kit::DrawBox(20, 0, 30, 10, kBlack, false);
  kit::DrawLine(0, 20, 10, 20, kBlack);
  // With BlendMode::None the 128 has no effect: the red box checked at (45, 5) comes out pure red.
  kit::SetBlendMode(kit::BlendMode::None, 128);
  kit::DrawBox(40, 0, 50, 10, kRed, true);

  // Only black is blended onto white here, so all three channels are equal and the blue byte
  // stands for the grey. 255 at alpha 128 leaves about 127.
  auto grey = [](kit::Colour c) { return static_cast<int>(c & 0xFF); };
  EXPECT_NEAR(grey(Pixel(5, 5)), 127, 2);
  // Every frame pixel is blended once, the corners too.
  EXPECT_EQ(Pixel(20, 0), Pixel(25, 0));
  // (29, 9) is the bottom-right corner and (29, 5) a plain right-edge pixel; a corner blended
  // twice would come out darker.
  EXPECT_EQ(Pixel(29, 9), Pixel(29, 5));
  EXPECT_NEAR(grey(Pixel(20, 0)), 127, 2);
  EXPECT_NEAR(grey(Pixel(5, 20)), 127, 2);
  EXPECT_EQ(Pixel(45, 5), kRed);
}

// Alpha 0 gives no weight to the white, so the black target is unchanged.
TEST_F(DrawingTest, AlphaZeroLeavesTheTargetAlone) {
  kit::SetBlendMode(kit::BlendMode::Alpha, 0);
  kit::DrawBox(0, 0, 10, 10, kWhite, true);
  EXPECT_EQ(Pixel(5, 5), kBlack);
}

// The area is half-open like a box: (31, 23) is drawn, (32, 0) and (0, 24) are not, and the line
// at y 30 lies wholly outside.
TEST_F(DrawingTest, DrawAreaClipsDrawing) {
  kit::SetDrawArea(0, 0, 32, 24);
  kit::DrawBox(0, 0, kWidth, kHeight, kRed, true);
  kit::DrawLine(0, 30, kWidth, 30, kRed);
  ExpectPixels({{31, 23, true}, {32, 0, false}, {0, 24, false}, {10, 30, false}}, kRed);
}

// Until it is set, the draw area is the whole target.
TEST_F(DrawingTest, TheDrawAreaReadsBackAsSet) {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  kit::GetDrawArea(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, kWidth);
  EXPECT_EQ(y2, kHeight);
  kit::SetDrawArea(3, 4, 20, 30);
  kit::GetDrawArea(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 3);
  EXPECT_EQ(y1, 4);
  EXPECT_EQ(x2, 20);
  EXPECT_EQ(y2, 30);
}

// Clearing ignores the draw area: (40, 40), outside the 10 by 10 area, is cleared too.
TEST_F(DrawingTest, ClearFillsTheWholeTargetBlack) {
  kit::DrawBox(0, 0, kWidth, kHeight, kRed, true);
  kit::SetDrawArea(0, 0, 10, 10);
  ASSERT_EQ(kit::ClearDrawTarget(), 0);
  EXPECT_EQ(Pixel(5, 5), kBlack);
  EXPECT_EQ(Pixel(40, 40), kBlack);
}

// Pixel still reads the red after a present, so presenting does not clear the back buffer. The
// area set between the two presents still clips afterwards: (19, 19) is green and (20, 20) stays
// black.
TEST_F(DrawingTest, PresentShowsTheBackBufferAndDrawingGoesOn) {
  kit::DrawBox(0, 0, 10, 10, kRed, true);
  ASSERT_EQ(kit::PresentBackBuffer(), 0);
  EXPECT_EQ(Pixel(5, 5), kRed);
  kit::SetDrawArea(0, 0, 20, 20);
  ASSERT_EQ(kit::PresentBackBuffer(), 0);
  // The draw area survives the present.
  kit::DrawBox(0, 0, kWidth, kHeight, kGreen, true);
  EXPECT_EQ(Pixel(19, 19), kGreen);
  EXPECT_EQ(Pixel(20, 20), kBlack);
}

}  // namespace
