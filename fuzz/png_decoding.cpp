// Whatever PNG the kit decodes without libpng decodes to libpng's own pixels: any bytes that
// DecodePlainPng takes must give libpng the same picture, to the last byte, and any that it
// refuses libpng must refuse too. A CRC guards every
// chunk and a checksum the rows, which a mutation nearly always breaks; so the input's first byte
// chooses how it becomes a PNG: its chunks with their CRCs put right, or rows of any bytes (filter
// types included) packed into a well-formed PNG of a size that the next bytes give.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/internal/decoding/plain_png.h"
#include "kit/internal/decoding/png_decoding.h"
#include "tests/decoded_picture.h"
#include "tests/samples/picture_files.h"

namespace {

constexpr size_t kLengthBytes = 4;
constexpr size_t kCrcBytes = 4;
constexpr size_t kRowsHead = 3;  // width, height, kind
constexpr int kMostSide = 64;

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
  if (input.size() < kRowsHead) {
    return {};
  }
  const int width = 1 + static_cast<uint8_t>(input[0]) % kMostSide;
  const int height = 1 + static_cast<uint8_t>(input[1]) % kMostSide;
  const bool alpha = (input[2] & 1) != 0;
  const int level = (input[2] & 2) != 0 ? 0 : 6;
  std::string rows = input.substr(kRowsHead);
  rows.resize(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * (alpha ? 4 : 3)));
  return samples::PngFromChunks(samples::PngOfRows(width, height, alpha, rows, level));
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
  const std::string png = (data[0] & 1) == 0 ? WithCrcsRight(rest) : PngOfRows(rest);
  plainAnswer = kit::PlainPng::Answer::AskLibpng;
  const DecodedPicture plain = DecodeWith(DecodePlain, png);
  if (plainAnswer != kit::PlainPng::Answer::AskLibpng && !(DecodeWith(kit::DecodePngThroughLibpng, png) == plain)) {
    __builtin_trap();
  }
  return 0;
}
