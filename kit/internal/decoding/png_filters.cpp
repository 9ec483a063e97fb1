/*
 * Undoes PNG row filters in place on rows of 4-byte pixels with SSE2, and turns rows from the
 * file's byte orders into the kit's B, G, R, A. UnfilterPngRow picks the undo step from the filter
 * byte and puts a static zero row where there is no row above. Sub and Up work on four pixels per
 * vector. Average and Paeth go one pixel at a time, as each needs the pixel just finished.
 * SwapRedAndBlue, SpreadRgb and MakeOpaque only move or fill byte lanes, so they can run before or
 * after the unfiltering.
 */
#include "kit/internal/decoding/png_filters.h"

#include <emmintrin.h>

#include <cstring>

#include "kit/kit.h"

namespace kit {
namespace {

// The values are those of the filter byte at the start of each row, 0 to 4; kNone needs no work
// and falls to the switch's default.
enum PngFilter { kNone, kSub, kUp, kAverage, kPaeth };

constexpr size_t kPixelBytes = 4;
constexpr size_t kPixelsPerVector = sizeof(__m128i) / kPixelBytes;
// With a pixel loaded as a little-endian Uint32, byte 0 is the first lane and byte 3 the alpha
// lane; a red/blue swap keeps bytes 1 and 3 and exchanges bytes 0 and 2 with a 16-bit shift each
// way.
constexpr Uint32 kGreenAndAlpha = 0xFF00FF00;
constexpr Uint32 kLowByte = 0xFF;
constexpr Uint32 kThirdByte = 0xFF0000;
constexpr Uint32 kAlpha = 0xFF000000;
constexpr int kRedBlueShift = 16;

// The row above the first: PNG reads it as zeros.
const Uint8 kZeroRow[kMaxPictureSide * kPixelBytes] = {};

// Only the low 32-bit lane is filled, the rest are zero; memcpy allows any alignment.
__m128i LoadPixel(const Uint8* at) {
  Uint32 pixel;
  std::memcpy(&pixel, at, sizeof pixel);
  return _mm_cvtsi32_si128(static_cast<int>(pixel));
}

void StorePixel(Uint8* at, __m128i pixel) {
  const auto value = static_cast<Uint32>(_mm_cvtsi128_si32(pixel));
  std::memcpy(at, &value, sizeof value);
}

// Unaligned 16-byte access, so rows need no alignment; the loops use it only while four whole
// pixels remain.
__m128i LoadPixels(const Uint8* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void StorePixels(Uint8* at, __m128i pixels) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
}

// Each pixel adds the one before it: a running sum over four pixels at a time, then the last
// pixel of the vector before.
void UndoSub(Uint8* row, size_t width) {
  __m128i before = _mm_setzero_si128();
  size_t x = 0;
  for (; x + kPixelsPerVector <= width; x += kPixelsPerVector) {
    __m128i pixels = LoadPixels(row + x * kPixelBytes);
    // For pixels a, b, c, d this gives a, a+b, b+c, c+d, and the 8-byte shift below gives a, a+b,
    // a+b+c, a+b+c+d; byte additions wrap modulo 256 as PNG requires.
    pixels = _mm_add_epi8(pixels, _mm_slli_si128(pixels, 4));
    pixels = _mm_add_epi8(pixels, _mm_slli_si128(pixels, 8));
    pixels = _mm_add_epi8(pixels, before);
    StorePixels(row + x * kPixelBytes, pixels);
    // Lane 3, the last finished pixel, is copied to every lane so that the next vector, and the
    // tail's low lane, can add it.
    before = _mm_shuffle_epi32(pixels, _MM_SHUFFLE(3, 3, 3, 3));
  }
  for (; x < width; ++x) {
    before = _mm_add_epi8(LoadPixel(row + x * kPixelBytes), before);
    StorePixel(row + x * kPixelBytes, before);
  }
}

// No pixel depends on another of its row, so whole vectors add at once.
void UndoUp(Uint8* row, const Uint8* above, size_t width) {
  size_t x = 0;
  for (; x + kPixelsPerVector <= width; x += kPixelsPerVector) {
    const size_t at = x * kPixelBytes;
    StorePixels(row + at, _mm_add_epi8(LoadPixels(row + at), LoadPixels(above + at)));
  }
  for (; x < width; ++x) {
    const size_t at = x * kPixelBytes;
    StorePixel(row + at, _mm_add_epi8(LoadPixel(row + at), LoadPixel(above + at)));
  }
}

// The rounded-down mean of the pixel before and the one above.
void UndoAverage(Uint8* row, const Uint8* above, size_t width) {
  const __m128i ones = _mm_set1_epi8(1);
  __m128i before = _mm_setzero_si128();
  // before starts at zero, the value PNG gives left of the first pixel.
  for (size_t x = 0; x < width; ++x) {
    const size_t at = x * kPixelBytes;
    const __m128i up = LoadPixel(above + at);
    // _mm_avg_epu8 rounds up; an odd sum loses that half again.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(before, up), _mm_and_si128(_mm_xor_si128(before, up), ones));
    before = _mm_add_epi8(LoadPixel(row + at), mean);
    StorePixel(row + at, before);
  }
}

// Lanes hold values from -510 to 510 here, so negating cannot overflow.
__m128i Absolute16(__m128i value) {
  return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

// Whichever of left, above and above-left lies nearest to left + above - above-left, in that
// order on a tie; in 16-bit lanes.
void UndoPaeth(Uint8* row, const Uint8* above, size_t width) {
  const __m128i zero = _mm_setzero_si128();
  __m128i left = zero;
  __m128i aboveLeft = zero;
  for (size_t x = 0; x < width; ++x) {
    const size_t at = x * kPixelBytes;
    // Widened to 16 bits so that differences may go negative.
    const __m128i up = _mm_unpacklo_epi8(LoadPixel(above + at), zero);
    // With p = left + up - corner, the distance to left is |up - corner|, to up |left - corner|
    // and to the corner |up + left - 2 corner|.
    const __m128i upLessCorner = _mm_sub_epi16(up, aboveLeft);
    const __m128i leftLessCorner = _mm_sub_epi16(left, aboveLeft);
    const __m128i toLeft = Absolute16(upLessCorner);
    const __m128i toUp = Absolute16(leftLessCorner);
    const __m128i toCorner = Absolute16(_mm_add_epi16(upLessCorner, leftLessCorner));
    const __m128i nearest = _mm_min_epi16(toLeft, _mm_min_epi16(toUp, toCorner));
    // Testing left first, then up, gives the tie order; the corner wins only when neither equals
    // the minimum.
    const __m128i leftWins = _mm_cmpeq_epi16(toLeft, nearest);
    const __m128i upWins = _mm_cmpeq_epi16(toUp, nearest);
    const __m128i upOrCorner = _mm_or_si128(_mm_and_si128(upWins, up), _mm_andnot_si128(upWins, aboveLeft));
    const __m128i predicted = _mm_or_si128(_mm_and_si128(leftWins, left), _mm_andnot_si128(leftWins, upOrCorner));
    // Each prediction is one of three bytes, so packing never clips it; only the low four bytes
    // are stored.
    const __m128i pixel = _mm_add_epi8(LoadPixel(row + at), _mm_packus_epi16(predicted, predicted));
    StorePixel(row + at, pixel);
    left = _mm_unpacklo_epi8(pixel, zero);
    // This pixel's up becomes the next pixel's corner, and the finished pixel its left.
    aboveLeft = up;
  }
}

// 0xAABBCCDD becomes 0xAADDCCBB.
Uint32 SwappedPixel(Uint32 pixel) {
  return (pixel & kGreenAndAlpha) | ((pixel >> kRedBlueShift) & kLowByte) | ((pixel << kRedBlueShift) & kThirdByte);
}

}  // namespace

void UnfilterPngRow(int filter, Uint8* row, const Uint8* above, size_t width) {
  if (above == nullptr) {
    // The zero row holds kMaxPictureSide pixels, so a first row must be no wider than that.
    above = kZeroRow;
  }
  // Filter 0 and any value above 4 leave the row as it is.
  switch (filter) {
    case kSub:
      UndoSub(row, width);
      break;
    case kUp:
      UndoUp(row, above, width);
      break;
    case kAverage:
      UndoAverage(row, above, width);
      break;
    case kPaeth:
      UndoPaeth(row, above, width);
      break;
    default:
      break;
  }
}

// Each vector is read before the one written over it: `to` never lies after `from`.
void SwapRedAndBlue(const Uint8* from, Uint8* to, size_t width) {
  const __m128i greenAndAlpha = _mm_set1_epi32(static_cast<int>(kGreenAndAlpha));
  const __m128i lowByte = _mm_set1_epi32(static_cast<int>(kLowByte));
  const __m128i thirdByte = _mm_set1_epi32(static_cast<int>(kThirdByte));
  size_t x = 0;
  for (; x + kPixelsPerVector <= width; x += kPixelsPerVector) {
    const __m128i pixels = LoadPixels(from + x * kPixelBytes);
    // Byte 2 moves down to byte 0 and byte 0 up to byte 2; the masks drop what the shifts carry
    // into other lanes.
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, kRedBlueShift), lowByte);
    const __m128i blue = _mm_and_si128(_mm_slli_epi32(pixels, kRedBlueShift), thirdByte);
    StorePixels(to + x * kPixelBytes, _mm_or_si128(_mm_and_si128(pixels, greenAndAlpha), _mm_or_si128(red, blue)));
  }
  for (; x < width; ++x) {
    Uint32 pixel;
    std::memcpy(&pixel, from + x * kPixelBytes, sizeof pixel);
    pixel = SwappedPixel(pixel);
    std::memcpy(to + x * kPixelBytes, &pixel, sizeof pixel);
  }
}

void SpreadRgb(const Uint8* from, Uint8* to, size_t width) {
  constexpr size_t kRgbBytes = 3;
  for (size_t x = 0; x < width; ++x) {
    const Uint8* rgb = from + x * kRgbBytes;
    // R, G, B of 10, 20, 30 become the bytes 30, 20, 10, 0; byte 3 stays zero until MakeOpaque
    // fills it.
    const Uint32 pixel = static_cast<Uint32>(rgb[2]) | static_cast<Uint32>(rgb[1]) << 8 | static_cast<Uint32>(rgb[0]) << 16;
    std::memcpy(to + x * kPixelBytes, &pixel, sizeof pixel);
  }
}

// Sets byte 3 of each pixel to 255 and keeps the other three.
void MakeOpaque(Uint8* row, size_t width) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  size_t x = 0;
  for (; x + kPixelsPerVector <= width; x += kPixelsPerVector) {
    StorePixels(row + x * kPixelBytes, _mm_or_si128(LoadPixels(row + x * kPixelBytes), alpha));
  }
  for (; x < width; ++x) {
    StorePixel(row + x * kPixelBytes, _mm_or_si128(LoadPixel(row + x * kPixelBytes), alpha));
  }
}

}  // namespace kit
