// Whatever PNG the kit decodes without libpng decodes to libpng's own pixels: any bytes that
// DecodePlainPng takes must give libpng the same picture, to the last byte. A CRC guards every
// chunk and a checksum the rows, which a mutation nearly always breaks; so the input's first byte
// chooses how it becomes a PNG: its chunks with their CRCs put right, or rows of any bytes (filter
// types included) packed into a well-formed PNG of a size that the next bytes give.
#include <SDL.h>
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/internal/picture_decoding.h"
#include "kit/internal/plain_png.h"
#include "kit/internal/png_decoding.h"
#include "tests/samples/picture_files.h"

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkFrame = 12;
constexpr size_t kRowsHead = 3;  // width, height, kind
constexpr int kMostSide = 64;

uint32_t Big32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

std::string WithCrcsRight(std::string png) {
  for (size_t at = kSignatureBytes; at + kChunkFrame <= png.size();) {
    const uint32_t length = Big32(png, at);
    if (length > png.size() - at - kChunkFrame) {
      break;
    }
    const uint32_t crc = libdeflate_crc32(0, png.data() + at + 4, 4 + length);
    for (int i = 0; i < 4; ++i) {
      png[at + 8 + length + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    }
    at += kChunkFrame + length;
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

SDL_Surface* DecodeWith(SDL_Surface* (*decode)(SDL_RWops*), const std::string& png) {
  SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (stream == nullptr) {
    return nullptr;  // SDL makes no stream of nothing
  }
  SDL_Surface* surface = decode(stream);
  SDL_RWclose(stream);
  return surface;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) {
    return false;
  }
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + static_cast<size_t>(y) * a->pitch,
                    static_cast<const uint8_t*>(b->pixels) + static_cast<size_t>(y) * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string png = (data[0] & 1) == 0 ? WithCrcsRight(rest) : PngOfRows(rest);
  SDL_Surface* plain = DecodeWith(kit::DecodePlainPng, png);
  if (plain == nullptr) {
    return 0;
  }
  SDL_Surface* libpng = DecodeWith(kit::DecodePngThroughLibpng, png);
  if (libpng == nullptr || !SamePixels(plain, libpng)) {
    __builtin_trap();
  }
  kit::FreePixels(plain);
  kit::FreePixels(libpng);
  return 0;
}
