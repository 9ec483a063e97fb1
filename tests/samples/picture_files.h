// Picture files made byte by byte, for the tests of damaged and hostile pictures and for the
// fuzz seeds: PNGs whose chunks are known so that they can be cut anywhere, the other formats
// that pictures are recognised by, and headers that claim any size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace samples {

// A grey PNG of one bit per pixel, all black: a few bytes on disk for any size.
std::string GreyPng(uint32_t width, uint32_t height);

// An opaque RGBA PNG of one colour as drawing programs write it: ancillary chunks (gAMA, pHYs,
// tEXt, tIME) between its header and its pixels.
std::string PngWithAncillaryChunks(int width, int height, int red, int green, int blue);

// The rows of a `width` x `height` picture of 8-bit RGB or RGBA pixels (a gradient with noise in
// its low bits) as PNG stores them: each row after its filter type, the five types in turn.
std::string FilteredRows(int width, int height, bool alpha);

struct PngChunkData {
  std::string type;
  std::string data;
};
// The chunks of a PNG of those `rows`: its header, the rows deflated at zlib's `level` (0 stores
// them) in one IDAT chunk, and IEND.
std::vector<PngChunkData> PngOfRows(int width, int height, bool alpha, const std::string& rows, int level);
// The signature and the chunks, each framed with its length and CRC.
std::string PngFromChunks(const std::vector<PngChunkData>& chunks);
// A whole PNG of FilteredRows.
std::string FilteredPng(int width, int height, bool alpha, int level);

// The chunks of a PNG of rows deflated elsewhere: `deflate` (raw, without zlib's frame) in the
// zlib frame, with the Adler-32 of `inflated`, what it inflates to.
std::vector<PngChunkData> PngOfDeflate(int width, int height, bool alpha, const std::string& deflate,
                                       const std::string& inflated);

// Deflate streams that libdeflate reads and zlib refuses: each inflates, as libdeflate reads it,
// to the rows of a black RGB picture of kLenientWidth x kLenientHeight, which zlib never fills.
constexpr int kLenientWidth = 100;
constexpr int kLenientHeight = 200;  // rows past the farthest distance of codes 30 and 31
struct LenientDeflate {
  std::string what;
  std::string deflate;
};
std::vector<LenientDeflate> DeflateThatZlibRefuses();
// What they inflate to.
std::string LenientRows();

struct PngChunk {
  std::string type;
  size_t offset;  // of its length field
  size_t size;    // length, type, data and CRC
};

// The chunks of a whole PNG, in file order.
std::vector<PngChunk> PngChunks(const std::string& png);

// Pictures of one colour: a 24-bit BMP, a 24-bit TGA (run-length packed or not) and a JPEG.
std::string BmpPicture(int width, int height, int red, int green, int blue);
std::string TgaPicture(int width, int height, int red, int green, int blue, bool runLength);
std::string JpegPicture(int width, int height, int red, int green, int blue);

// A BMP header and a JPEG that claim `width` x `height`: the BMP without any pixels, the JPEG with
// those of a small picture.
std::string BmpClaiming(int width, int height);
std::string JpegClaiming(int width, int height);

struct PictureFile {
  std::string what;  // how the file was made, for the messages of failed tests
  std::string bytes;
};

// A PNG as drawing programs write it, cut before each chunk and inside each ancillary chunk (in
// its data and in its CRC) and its pixels; BMP, TGA and JPEG pictures cut inside their pixels.
std::vector<PictureFile> CutPictures();
// A PNG (whole and valid), a BMP and a JPEG whose headers claim kHugeSide x kHugeSide pixels,
// and a small PNG cut inside a text chunk that claims 1.5 GB.
constexpr int kHugeSide = 16000;
std::vector<PictureFile> PicturesClaimingHugeSizes();

}  // namespace samples
