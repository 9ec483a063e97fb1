// Whatever PNG the kit decodes without libpng decodes to libpng's own pixels: any bytes that
// DecodePlainPng takes must give libpng the same picture, to the last byte, and any that it
// refuses libpng must refuse too. The one exception is the deflate codes that libdeflate reads
// and zlib refuses (plain_png.h). A CRC guards every chunk and a checksum the rows, which a
// mutation nearly always breaks; so the input's first byte chooses how it becomes a PNG: its
// chunks with their CRCs put right; rows of any bytes (filter types included) packed into a
// well-formed PNG of a size that the next bytes give; or, after the same size, raw deflate bytes
// framed as zlib with the checksum of what libdeflate makes of them.
#include <libdeflate.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "kit/internal/decoding/plain_png.h"
#include "kit/internal/decoding/png_decoding.h"
#include "tests/decoded_picture.h"
#include "tests/samples/picture_files.h"

namespace {

constexpr size_t kLengthBytes = 4;
constexpr size_t kTypeBytes = 4;
constexpr size_t kCrcBytes = 4;
constexpr size_t kSizeHead = 3;  // width, height, kind
constexpr int kMostRowsSide = 64;
// Room for distances past zlib's window of 32 KB.
constexpr int kMostDeflateSide = 256;
constexpr size_t kColourTypeAt = 25;  // in the header chunk's data, after the signature
constexpr char kTrueColourWithAlpha = 6;
enum Reading { kChunks, kRows, kDeflate, kReadings };

struct Size {
  int width = 0;
  int height = 0;
  bool alpha = false;
  size_t RowBytes() const { return static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * (alpha ? 4 : 3)); }
};

Size SizeOf(const std::string& input, int mostSide) {
  return {1 + static_cast<uint8_t>(input[0]) % mostSide, 1 + static_cast<uint8_t>(input[1]) % mostSide,
          (input[2] & 1) != 0};
}

std::string WithCrcsRight(std::string png) {
  for (const samples::PngChunk& chunk : samples::PngChunks(png)) {
    if (chunk.size > png.size() - chunk.offset) {
      break;  // cut: it has no CRC to put right
    }
    const size_t typeAndData = chunk.size - kLengthBytes - kCrcBytes;
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(png.data() + chunk.offset + kLengthBytes), typeAndData));
    for (size_t i = 0; i < kCrcBytes; ++i) {
      png[chunk.offset + kLengthBytes + typeAndData + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
  }
  return png;
}

std::string PngOfRows(const std::string& input) {
  const Size size = SizeOf(input, kMostRowsSide);
  const int level = (input[2] & 2) != 0 ? 0 : 6;
  std::string rows = input.substr(kSizeHead);
  rows.resize(size.RowBytes());
  return samples::PngFromChunks(samples::PngOfRows(size.width, size.height, size.alpha, rows, level));
}

std::string PngOfDeflate(const std::string& input) {
  const Size size = SizeOf(input, kMostDeflateSide);
  const std::string deflate = input.substr(kSizeHead);
  std::string inflated(size.RowBytes(), '\0');
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  size_t written = 0;
  if (libdeflate_deflate_decompress(inflater.get(), deflate.data(), deflate.size(), &inflated[0], inflated.size(),
                                    &written) != LIBDEFLATE_SUCCESS) {
    written = 0;
  }
  inflated.resize(written);
  return samples::PngFromChunks(samples::PngOfDeflate(size.width, size.height, size.alpha, deflate, inflated));
}

// Whether zlib stops at a code that libdeflate reads before the rows of the plain PNG are full.
bool ZlibStopsWhereLibdeflateReadsOn(const std::string& png, const DecodedPicture& plain) {
  std::string data;
  for (const samples::PngChunk& chunk : samples::PngChunks(png)) {
    if (chunk.type == "IDAT") {
      data += png.substr(chunk.offset + kLengthBytes + kTypeBytes, chunk.size - kLengthBytes - kTypeBytes - kCrcBytes);
    }
  }
  const Size size = {plain.width, plain.height, png[kColourTypeAt] == kTrueColourWithAlpha};
  std::string rows(size.RowBytes(), '\0');
  z_stream zlib{};
  if (inflateInit2(&zlib, 0) != Z_OK) {  // the window of the stream's header, as under libpng
    return false;
  }
  zlib.next_in = reinterpret_cast<Bytef*>(&data[0]);
  zlib.avail_in = static_cast<uInt>(data.size());
  zlib.next_out = reinterpret_cast<Bytef*>(&rows[0]);
  zlib.avail_out = static_cast<uInt>(rows.size());
  const bool stopped = inflate(&zlib, Z_FINISH) == Z_DATA_ERROR && zlib.avail_out > 0 && zlib.msg != nullptr &&
                       (std::strcmp(zlib.msg, "invalid literal/length code") == 0 ||
                        std::strcmp(zlib.msg, "invalid distance code") == 0 ||
                        std::strcmp(zlib.msg, "too many length or distance symbols") == 0);
  inflateEnd(&zlib);
  return stopped;
}

kit::PlainPng::Answer plainAnswer = kit::PlainPng::Answer::AskLibpng;

SDL_Surface* DecodePlain(SDL_RWops* stream) {
  const kit::PlainPng plain = kit::DecodePlainPng(stream);
  plainAnswer = plain.answer;
  return plain.pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int reading = data[0] % kReadings;
  if (reading != kChunks && rest.size() < kSizeHead) {
    return 0;
  }
  const std::string png =
      reading == kChunks ? WithCrcsRight(rest) : reading == kRows ? PngOfRows(rest) : PngOfDeflate(rest);
  plainAnswer = kit::PlainPng::Answer::AskLibpng;
  const DecodedPicture plain = DecodeWith(DecodePlain, png);
  if (plainAnswer == kit::PlainPng::Answer::AskLibpng) {
    return 0;
  }
  const DecodedPicture libpng = DecodeWith(kit::DecodePngThroughLibpng, png);
  const bool same = libpng == plain || (plain.decoded && !libpng.decoded && ZlibStopsWhereLibdeflateReadsOn(png, plain));
  if (!same) {
    __builtin_trap();
  }
  return 0;
}
