// The plain PNGs decoded without libpng: the same pixels as libpng's for every filter, size and
// packing; every other PNG, and every doubtful one, left to libpng with libpng's answer; a PNG
// too short for its rows refused before any block for them is taken.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/internal/decoding/plain_png.h"
#include "kit/internal/decoding/png_decoding.h"
#include "kit/testing/kit_testing.h"
#include "tests/decoded_picture.h"
#include "tests/samples/picture_files.h"

namespace {

using Chunks = std::vector<samples::PngChunkData>;

// Compression levels passed to the sample builder: 0 stores the rows without compressing them, and
// 9 compresses hardest.
constexpr int kStored = 0;
constexpr int kBest = 9;
// Positions in the chunk lists that Plain builds, where IHDR comes first and IDAT second.
constexpr size_t kIhdr = 0;
constexpr size_t kIdat = 1;

// Builds a width by height picture from the samples' filtered rows as a list of chunks, so a test
// can change chunks before the list is put together into a file.
Chunks Plain(int width, int height, bool alpha, int level) {
  return samples::PngOfRows(width, height, alpha, samples::FilteredRows(width, height, alpha), level);
}

// Returns a copy with the chunk inserted before position at; for example, at kIdat places it
// between IHDR and IDAT.
Chunks With(Chunks chunks, size_t at, samples::PngChunkData chunk) {
  chunks.insert(chunks.begin() + static_cast<long>(at), std::move(chunk));
  return chunks;
}

// The zlib stream's first byte set to claim another window, its check bits made right again.
std::string WithWindowByte(std::string zlib, int first) {
  zlib[0] = static_cast<char>(first);
  // zlib requires the first two bytes, read as one big-endian number, to divide by 31: for 0x18,
  // 0x18 * 256 = 6144 leaves 6, so this byte becomes 25 and 6169 = 31 * 199; the byte's other flag
  // bits are cleared with it.
  zlib[1] = static_cast<char>((31 - (first * 256) % 31) % 31);
  return zlib;
}

// Big-endian, as PNG stores widths, heights and chunk lengths: 8192 becomes the bytes 0, 0, 0x20,
// 0.
std::string Big32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

struct Case {
  std::string what;
  std::string png;
};

// Keeps only the pixels, so the plain decoder fits DecodeWith like the other two decoders.
SDL_Surface* DecodePlain(SDL_RWops* stream) {
  return kit::DecodePlainPng(stream).pixels;
}

// Runs the plain decoder alone over a read-only memory stream and keeps only its answer, handing
// whatever pixels it made to FreePixels.
kit::PlainPng::Answer PlainAnswer(const std::string& png) {
  SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  const kit::PlainPng plain = kit::DecodePlainPng(stream);
  SDL_RWclose(stream);
  kit::FreePixels(plain.pixels);
  return plain.answer;
}

std::vector<Case> PlainCases() {
  std::vector<Case> cases;
  for (bool alpha : {false, true}) {
    const std::string kind = alpha ? "RGBA" : "RGB";
    // Widths around the four pixels that the filters take at once, and a row far longer.
    for (auto [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {5, 7}, {17, 5}, {64, 64}, {3000, 2}}) {
      for (int level : {kStored, kBest}) {
        cases.push_back({kind + " " + std::to_string(width) + "x" + std::to_string(height) + " level " +
                             std::to_string(level),
                         samples::FilteredPng(width, height, alpha, level)});
      }
    }
    Chunks ancillary = With(Plain(9, 6, alpha, kBest), kIdat, {"tEXt", std::string("Comment\0drawn", 13)});
    // After the first insert, IDAT sits at position 2, so kIdat + 2 puts tIME right after it: tEXt
    // comes before the data and tIME after it, both ahead of the last chunk.
    ancillary = With(ancillary, kIdat + 2, {"tIME", std::string("\x07\xEA\x0C\x0F\x05\x09\x00", 7)});
    cases.push_back({kind + " with ancillary chunks before and after its data", samples::PngFromChunks(ancillary)});
  }
  Chunks split = Plain(11, 9, true, kBest);
  const std::string data = split[kIdat].data;
  split.erase(split.begin() + kIdat);
  // The data is cut into 7-byte IDAT chunks placed ahead of the last chunk, with an empty IDAT
  // after the third piece.
  for (size_t at = 0, piece = 0; at < data.size(); at += 7, ++piece) {
    split.insert(split.end() - 1, {"IDAT", data.substr(at, 7)});
    if (piece == 2) {
      split.insert(split.end() - 1, {"IDAT", ""});
    }
  }
  cases.push_back({"data split over many IDAT chunks, one empty", samples::PngFromChunks(split)});
  cases.push_back({"bytes after IEND", samples::FilteredPng(6, 6, true, kBest) + "trailing"});
  // Four rows of 1 filter byte plus 16 pixel bytes make the 68; a first byte of 0x18 claims a
  // window of 2^(1+8) = 512 bytes.
  Chunks smallWindow = Plain(4, 4, true, kBest);  // 68 bytes of rows in a 512-byte window
  smallWindow[kIdat].data = WithWindowByte(smallWindow[kIdat].data, 0x18);
  cases.push_back({"a small window that holds all the rows", samples::PngFromChunks(smallWindow)});
  return cases;
}

TEST(PlainPngTest, DecodesToLibpngsPixels) {
  for (const Case& c : PlainCases()) {
    SCOPED_TRACE(c.what);
    // Every case must decode on the plain path and match both libpng's pixels and DecodePng's.
    const DecodedPicture plain = DecodeWith(DecodePlain, c.png);
    ASSERT_TRUE(plain.decoded);
    EXPECT_EQ(plain, DecodeWith(kit::DecodePngThroughLibpng, c.png));
    EXPECT_EQ(plain, DecodeWith(kit::DecodePng, c.png));
  }
}

struct LeftCase {
  std::string what;
  std::string png;
  bool libpngDecodes;
};

std::vector<LeftCase> LeftCases() {
  const Chunks rgb = Plain(8, 8, false, kBest);
  // Copies the list, sets one byte of one chunk's data and builds the file; the IHDR offsets below
  // follow PNG's layout: 3 is the last width byte, 8 the bit depth, 10 the compression method and
  // 12 the interlace method.
  auto changed = [](Chunks chunks, size_t chunk, size_t at, char value) {
    chunks[chunk].data[at] = value;
    return samples::PngFromChunks(chunks);
  };
  auto withRows = [](std::string rows) { return samples::PngFromChunks(samples::PngOfRows(8, 8, false, rows, kBest)); };
  const std::string rows = samples::FilteredRows(8, 8, false);
  std::string badFilter = rows;
  // The first byte of the rows is the first row's filter type, for which PNG defines only 0 to 4.
  badFilter[0] = 5;
  std::string damagedIdatCrc = samples::PngFromChunks(rgb);
  // A chunk's data begins 8 bytes in, after its length and type, so this changes a data byte while
  // the stored CRC stays as it was.
  damagedIdatCrc[samples::PngChunks(damagedIdatCrc)[kIdat].offset + 8] ^= 1;  // first data byte
  Chunks badText = With(rgb, kIdat, {"tEXt", "Title\0x"});
  std::string damagedTextCrc = samples::PngFromChunks(badText);
  const samples::PngChunk text = samples::PngChunks(damagedTextCrc)[kIdat];
  damagedTextCrc[text.offset + text.size - 1] ^= 1;
  Chunks damagedAdler = rgb;
  // The last byte of the zlib stream belongs to its Adler-32 trailer.
  damagedAdler[kIdat].data.back() ^= 1;
  Chunks splitByText = rgb;
  const std::string data = rgb[kIdat].data;
  splitByText[kIdat].data = data.substr(0, 10);
  // The IDAT is cut into two parts with a tEXt between them; PNG requires IDAT chunks to follow
  // one another.
  splitByText.insert(splitByText.begin() + kIdat + 1, {{"tEXt", "Note\0x"}, {"IDAT", data.substr(10)}});
  Chunks withoutEnd = rgb;
  withoutEnd.pop_back();
  Chunks endWithData = rgb;
  endWithData.back().data = "x";
  Chunks dictionary = rgb;
  // Bit 0x20 of the zlib header's second byte is its preset-dictionary flag.
  dictionary[kIdat].data[1] = static_cast<char>(dictionary[kIdat].data[1] | 0x20);
  // 40 rows of 481 bytes, stored: no distance at all, so libpng's zlib takes the 16 KB claim.
  Chunks wideWindow = Plain(160, 40, false, kStored);
  // 0x68 claims 2^(6+8) = 16384 bytes, less than the 40 * 481 = 19240 bytes of rows.
  wideWindow[kIdat].data = WithWindowByte(wideWindow[kIdat].data, 0x68);
  const std::string emptyLength = Big32(0);
  return {
      {"a grey picture", samples::GreyPng(9, 3), true},
      {"16-bit samples", changed(rgb, kIhdr, 8, 16), false},
      {"interlaced", changed(rgb, kIhdr, 12, 1), false},
      {"compression method 1", changed(rgb, kIhdr, 10, 1), false},
      {"no width", changed(rgb, kIhdr, 3, 0), false},
      {"a transparency chunk", samples::PngFromChunks(With(rgb, kIdat, {"tRNS", std::string("\0\x10\0\x20\0\x30", 6)})),
       true},
      {"a suggested palette", samples::PngFromChunks(With(rgb, kIdat, {"PLTE", std::string("\x10\x20\x30", 3)})), true},
      {"an unknown critical chunk", samples::PngFromChunks(With(rgb, kIdat, {"QUUX", "x"})), false},
      {"a chunk type with a digit", samples::PngFromChunks(With(rgb, kIdat, {"tE5t", "x"})), false},
      {"a damaged IDAT CRC", damagedIdatCrc, false},
      {"a damaged text chunk CRC", damagedTextCrc, true},
      {"a damaged checksum of the rows", samples::PngFromChunks(damagedAdler), false},
      {"a row of filter type 5", withRows(badFilter), false},
      {"a byte more than the rows", withRows(rows + '\0'), true},
      {"a byte fewer than the rows", withRows(rows.substr(0, rows.size() - 1)), false},
      {"image data split by a text chunk", samples::PngFromChunks(splitByText), false},
      {"no IEND", samples::PngFromChunks(withoutEnd), false},
      {"IEND with data", samples::PngFromChunks(endWithData), true},
      {"a preset dictionary", samples::PngFromChunks(dictionary), false},
      {"a 16 KB window claimed for 19 KB of rows", samples::PngFromChunks(wideWindow), true},
      {"a text chunk beyond the room for ancillary chunks",
       samples::PngFromChunks(With(rgb, kIdat, {"tEXt", "Big\0" + std::string(300 * 1024, 'x')})), true},
      {"cut inside the header", samples::PngFromChunks(rgb).substr(0, 20), false},
      // 1 bit per pixel at deflate's best: near the highest ratio, but not past it.
      {"a black grey picture of 4096x4096 in 2 KB", samples::GreyPng(4096, 4096), true},
  };
}

TEST(PlainPngTest, LeavesEveryOtherPngToLibpngWithItsAnswer) {
  for (const LeftCase& c : LeftCases()) {
    SCOPED_TRACE(c.what);
    // Whatever libpng makes of the file, success or failure, DecodePng must give the same result.
    EXPECT_EQ(PlainAnswer(c.png), kit::PlainPng::Answer::AskLibpng);
    const DecodedPicture libpng = DecodeWith(kit::DecodePngThroughLibpng, c.png);
    EXPECT_EQ(libpng.decoded, c.libpngDecodes);
    EXPECT_EQ(DecodeWith(kit::DecodePng, c.png), libpng);
  }
}

size_t largestBlock = 0;

// Given to SetPixelPagesAnswer: records the largest block requested and answers 0, so every block
// goes ahead.
int NoteLargestBlock(size_t bytes) {
  largestBlock = std::max(largestBlock, bytes);
  return 0;
}

// libpng takes the block for all the pixels before it finds the data short; here no block is
// taken larger than the file.
TEST(PlainPngTest, RefusesDataTooShortForItsRowsAsLibpngDoesButFirst) {
  const std::string fewBytes = Plain(8, 8, false, kBest)[kIdat].data;
  auto claim = [&fewBytes](Uint8 depth, Uint8 colour, Uint8 interlace, Chunks between) {
    // IHDR claims 8192 by 8192 at the given depth and colour type, with compression and filter 0;
    // at 8-bit RGBA that is 8192 * 8192 * 4 = 268435456 bytes of pixels, while the IDAT holds only
    // an 8 by 8 picture's rows.
    const std::string header = Big32(8192) + Big32(8192) + std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)};
    Chunks chunks = {{"IHDR", header}};
    chunks.insert(chunks.end(), between.begin(), between.end());
    chunks.push_back({"IDAT", fewBytes});
    chunks.push_back({"IEND", ""});
    return samples::PngFromChunks(chunks);
  };
  // 100 zero bytes stand where 2000 * (1 + 8000) = 16002000 bytes of rows belong; the 100 KB text
  // chunk makes the file large, so only the short image data gives it away.
  Chunks rowsLeftShort = samples::PngOfRows(2000, 2000, true, std::string(100, '\0'), kBest);
  rowsLeftShort.insert(rowsLeftShort.begin() + kIdat, {"tEXt", "Comment\0" + std::string(100 * 1024, 'x')});
  const Case cases[] = {
      {"8-bit RGBA", claim(8, 6, 0, {})},
      {"8-bit RGB, interlaced", claim(8, 2, 1, {})},
      {"16-bit RGBA", claim(16, 6, 0, {})},
      {"a palette", claim(8, 3, 0, {{"PLTE", std::string("\x10\x20\x30", 3)}})},
      {"1-bit grey", claim(1, 0, 0, {})},
      {"a file long enough but image data too short", samples::PngFromChunks(rowsLeftShort)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlainAnswer(c.png), kit::PlainPng::Answer::Refused);
    // Reset for each case and unhooked before the libpng call, so the check covers only
    // DecodePng's blocks.
    largestBlock = 0;
    kit::testing::SetPixelPagesAnswer(NoteLargestBlock);
    EXPECT_FALSE(DecodeWith(kit::DecodePng, c.png).decoded);
    kit::testing::SetPixelPagesAnswer(nullptr);
    EXPECT_LE(largestBlock, c.png.size());
    EXPECT_FALSE(DecodeWith(kit::DecodePngThroughLibpng, c.png).decoded);
  }
}

// libdeflate reads them, zlib under libpng refuses them: the one way the answers differ.
TEST(PlainPngTest, DecodesTheStreamsThatOnlyLibdeflateReads) {
  const std::string rows = samples::LenientRows();
  // The reference picture is libpng's decoding of the same rows compressed normally.
  const DecodedPicture black =
      DecodeWith(kit::DecodePngThroughLibpng, samples::PngFromChunks(samples::PngOfRows(
                                                 samples::kLenientWidth, samples::kLenientHeight, false, rows, kBest)));
  ASSERT_TRUE(black.decoded);
  for (const samples::LenientDeflate& stream : samples::DeflateThatZlibRefuses()) {
    SCOPED_TRACE(stream.what);
    const std::string png = samples::PngFromChunks(
        samples::PngOfDeflate(samples::kLenientWidth, samples::kLenientHeight, false, stream.deflate, rows));
    EXPECT_EQ(DecodeWith(DecodePlain, png), black);
    EXPECT_EQ(DecodeWith(kit::DecodePng, png), black);
    // libpng's failure confirms that zlib refuses each of these streams.
    EXPECT_FALSE(DecodeWith(kit::DecodePngThroughLibpng, png).decoded);
  }
}

}  // namespace
