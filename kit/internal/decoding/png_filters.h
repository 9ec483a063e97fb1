// PNG's row filters undone on rows of 4-byte pixels. Each filter works on every byte lane of a
// pixel apart from the others, so a row whose lanes were reordered beforehand (R, G, B, A turned
// to the kit's B, G, R, A) unfilters to the same reordering of the plain pixels.
#pragma once
#include <SDL.h>

#include <cstddef>

namespace kit {

// The filter types that a row's first byte names; any other value is damage.
constexpr int kPngFilterTypes = 5;

// Undoes `filter` on the `width` pixels of `row`, in place; `above` is the row above it, already
// undone, or null for the first row.
void UnfilterPngRow(int filter, Uint8* row, const Uint8* above, size_t width);

// A row of R, G, B, A pixels turned to B, G, R, A, from `from` to `to`; the rows may overlap in
// one block when `to` <= `from`, as no byte is written before it has been read.
void SwapRedAndBlue(const Uint8* from, Uint8* to, size_t width);
// A row of R, G, B pixels spread to B, G, R and a zero byte; as the written row is the longer,
// the rows may overlap only when `to` + `width` <= `from`.
void SpreadRgb(const Uint8* from, Uint8* to, size_t width);
// Sets every pixel's alpha lane to opaque.
void MakeOpaque(Uint8* row, size_t width);

}  // namespace kit
