#include "kit/internal/decoding/plain_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "kit/internal/decoding/picture_decoding.h"
#include "kit/internal/decoding/pixel_memory.h"
#include "kit/internal/decoding/png_filters.h"

namespace kit {
namespace {

constexpr Uint8 kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kLengthBytes = 4;
constexpr size_t kTypeBytes = 4;
constexpr size_t kCrcBytes = 4;
constexpr size_t kChunkFrame = kLengthBytes + kTypeBytes + kCrcBytes;
constexpr Uint32 kLongestChunk = 0x7FFFFFFF;
constexpr Uint8 kAncillaryBit = 0x20;
constexpr size_t kHeaderBytes = 13;
constexpr Uint8 kEightBits = 8;
constexpr Uint8 kTrueColour = 2;
constexpr Uint8 kTrueColourWithAlpha = 6;
constexpr size_t kPixelBytes = 4;
constexpr size_t kRgbBytes = 3;
constexpr Uint8 kZlibMethodBits = 0x0F;
constexpr Uint8 kZlibDeflate = 8;
constexpr int kZlibWindowShift = 4;
constexpr int kZlibWindowBase = 8;
constexpr int kLargestWindowBits = 15;
constexpr size_t kMostDeflateRatio = 1032;
// The rows are inflated into the back of the picture's block and unfiltered towards its front;
// each written byte stays at least this far behind the next byte to be read.
constexpr size_t kLead = 64;
// Room for the ancillary chunks beside the image data (text, times, a colour profile); a file
// with more is left to libpng.
constexpr size_t kAncillaryRoom = 256 * 1024;

struct Chunk {
  Uint32 length = 0;
  const Uint8* type = nullptr;  // followed by the data and the CRC
};

struct Header {
  Uint32 width = 0;
  Uint32 height = 0;
  Uint8 depth = 0;
  Uint8 colour = 0;
  bool plain = false;  // 8 bits per sample, RGB or RGBA, not interlaced, within the side limit
  size_t sampleBytes = 0;  // per pixel in the file: RGB or RGBA
};

Uint32 Big32(const Uint8* bytes) {
  return static_cast<Uint32>(bytes[0]) << 24 | static_cast<Uint32>(bytes[1]) << 16 |
         static_cast<Uint32>(bytes[2]) << 8 | bytes[3];
}

bool Read(SDL_RWops* stream, void* to, size_t bytes) {
  return SDL_RWread(stream, to, 1, bytes) == bytes;
}

bool IsType(const Chunk& chunk, const char* type) {
  return std::memcmp(chunk.type, type, kTypeBytes) == 0;
}

// The chunk at the start of `bytes`, when it lies whole within them with its CRC right. libpng
// refuses chunk types of other bytes than letters, and lengths past 31 bits.
bool ChunkAt(const Uint8* bytes, size_t size, Chunk& chunk) {
  if (size < kChunkFrame) {
    return false;
  }
  chunk.length = Big32(bytes);
  chunk.type = bytes + kLengthBytes;
  const bool letters = std::all_of(chunk.type, chunk.type + kTypeBytes, [](Uint8 c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters && chunk.length <= kLongestChunk && chunk.length <= size - kChunkFrame &&
         libdeflate_crc32(0, chunk.type, kTypeBytes + chunk.length) == Big32(chunk.type + kTypeBytes + chunk.length);
}

bool ReadHeader(SDL_RWops* stream, Header& header) {
  Uint8 bytes[sizeof kSignature + kChunkFrame + kHeaderBytes];
  Chunk chunk;
  if (!Read(stream, bytes, sizeof bytes) || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
      !ChunkAt(bytes + sizeof kSignature, sizeof bytes - sizeof kSignature, chunk) || !IsType(chunk, "IHDR") ||
      chunk.length != kHeaderBytes) {
    return false;
  }
  const Uint8* data = chunk.type + kTypeBytes;
  header.width = Big32(data);
  header.height = Big32(data + 4);
  header.depth = data[8];
  header.colour = data[9];
  header.sampleBytes = header.colour == kTrueColourWithAlpha ? kPixelBytes : kRgbBytes;
  const bool compressionFilterInterlaceAllZero = data[10] == 0 && data[11] == 0 && data[12] == 0;
  header.plain = header.width >= 1 && header.height >= 1 && header.width <= static_cast<Uint32>(kMaxPictureSide) &&
                 header.height <= static_cast<Uint32>(kMaxPictureSide) && header.depth == kEightBits &&
                 (header.colour == kTrueColour || header.colour == kTrueColourWithAlpha) &&
                 compressionFilterInterlaceAllZero;
  return true;
}

// The fewest bytes that the rows of a PNG with this header inflate to, whatever its depth, colour
// type and interlacing: its pixels' bits, without the filter bytes. 0 for a colour type that
// libpng refuses anyway, and for sides past the limit, which the caller refuses before.
size_t LeastInflatedBytes(const Header& header) {
  constexpr Uint8 kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  if (header.colour >= sizeof kChannels || header.width > static_cast<Uint32>(kMaxPictureSide) ||
      header.height > static_cast<Uint32>(kMaxPictureSide)) {
    return 0;
  }
  const size_t bitsPerPixel = size_t{kChannels[header.colour]} * header.depth;
  return size_t{header.width} * header.height * bitsPerPixel / 8;
}

// Deflate packs at most kMostDeflateRatio bytes into one, so `compressed` bytes that cannot make
// `inflated` make libpng fail too, after it has taken the block for the pixels.
bool CannotFill(size_t inflated, size_t compressed) {
  return inflated / kMostDeflateRatio > compressed;
}

// Walks the chunks of `file` (the file after its header) up to IEND and moves the data of its
// IDAT chunks to the front, back to back; `gathered` is their length. Another critical chunk
// (a palette, a second header) or a transparency chunk changes what libpng makes of the file;
// the other ancillary chunks it reads past, as here.
bool GatherImageData(Uint8* file, size_t size, size_t& gathered) {
  bool inImageData = false;
  bool imageDataEnded = false;
  size_t at = 0;
  while (true) {
    Chunk chunk;
    if (!ChunkAt(file + at, size - at, chunk)) {
      return false;
    }
    at += kChunkFrame + chunk.length;
    if (IsType(chunk, "IDAT")) {
      // Over this chunk's own frame and what came before: the next chunk stays as it is.
      if (imageDataEnded) {
        return false;
      }
      std::memmove(file + gathered, chunk.type + kTypeBytes, chunk.length);
      gathered += chunk.length;
      inImageData = true;
      continue;
    }
    imageDataEnded = inImageData;
    if (IsType(chunk, "IEND")) {
      return inImageData && chunk.length == 0;
    }
    if ((chunk.type[0] & kAncillaryBit) == 0 || IsType(chunk, "tRNS")) {
      return false;
    }
  }
}

// The most compressed image data taken here: deflate's stored blocks add five bytes per block; a
// stream larger than this is left to libpng.
size_t MostCompressedBytes(size_t inflated) {
  constexpr size_t kMargin = 1024;
  return inflated + inflated / 16 + kMargin;
}

// zlib, under libpng, refuses a distance beyond the window that the stream's header names;
// libdeflate allows any. A smaller window is taken only when the pixels fit in it.
bool Inflate(const Uint8* data, size_t size, Uint8* to, size_t bytes) {
  if (size == 0) {
    return false;
  }
  const int windowBits = (data[0] >> kZlibWindowShift) + kZlibWindowBase;
  if ((data[0] & kZlibMethodBits) != kZlibDeflate || windowBits > kLargestWindowBits ||
      (windowBits < kLargestWindowBits && bytes > (size_t{1} << windowBits))) {
    return false;
  }
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  size_t read = 0;
  size_t written = 0;
  return inflater != nullptr &&
         libdeflate_zlib_decompress_ex(inflater.get(), data, size, to, bytes, &read, &written) == LIBDEFLATE_SUCCESS &&
         read == size && written == bytes;
}

// Row by row from the inflated bytes to B, G, R, A pixels, in the same block.
bool UnfilterRows(Uint8* pixels, const Uint8* inflated, const Header& header) {
  const size_t rowBytes = header.width * header.sampleBytes;
  const size_t pitch = header.width * kPixelBytes;
  for (size_t y = 0; y < header.height; ++y) {
    const Uint8* source = inflated + y * (rowBytes + 1);
    const int filter = source[0];
    if (filter >= kPngFilterTypes) {
      return false;
    }
    Uint8* row = pixels + y * pitch;
    if (header.sampleBytes == kPixelBytes) {
      SwapRedAndBlue(source + 1, row, header.width);
    } else {
      SpreadRgb(source + 1, row, header.width);
    }
    UnfilterPngRow(filter, row, y == 0 ? nullptr : row - pitch, header.width);
    if (header.sampleBytes == kRgbBytes) {
      MakeOpaque(row, header.width);
    }
  }
  return true;
}

struct GiveBack {
  void operator()(void* memory) const { GivePixelMemory(memory); }
};

}  // namespace

PlainPng DecodePlainPng(SDL_RWops* stream) {
  constexpr PlainPng kAskLibpng;
  constexpr PlainPng kRefused{PlainPng::Answer::Refused};
  Header header;
  if (!ReadHeader(stream, header)) {
    return kAskLibpng;
  }
  // The image data lies within the rest of the file.
  const Sint64 fileLeft = SDL_RWsize(stream) - SDL_RWtell(stream);
  if (fileLeft >= 0 && CannotFill(LeastInflatedBytes(header), static_cast<size_t>(fileLeft))) {
    return kRefused;
  }
  if (!header.plain) {
    return kAskLibpng;
  }
  const size_t inflatedBytes = header.height * (header.width * header.sampleBytes + 1);
  const size_t pixelBytes = header.height * header.width * kPixelBytes;
  const size_t blockBytes = std::max(inflatedBytes, pixelBytes) + kLead;
  if (fileLeft <= 0 || static_cast<size_t>(fileLeft) > MostCompressedBytes(inflatedBytes) + kAncillaryRoom) {
    return kAskLibpng;
  }
  // The rest of the file in one read: here a read costs more than the copying it saves. In pixel
  // memory too: fresh pages cost more than the decoding, and these serve the next picture.
  const auto fileBytes = static_cast<size_t>(fileLeft);
  const std::unique_ptr<Uint8, GiveBack> file(static_cast<Uint8*>(TakePixelMemory(fileBytes)));
  size_t gatheredBytes = 0;
  if (file == nullptr || !Read(stream, file.get(), fileBytes) ||
      !GatherImageData(file.get(), fileBytes, gatheredBytes)) {
    return kAskLibpng;
  }
  // The image data is known now: refused before the rows' block is taken.
  if (CannotFill(inflatedBytes, gatheredBytes)) {
    return kRefused;
  }
  SDL_Surface* decoded = NewPixels(static_cast<int>(header.width), static_cast<int>(header.height),
                                   SDL_PIXELFORMAT_BGRA32, blockBytes - pixelBytes);
  if (decoded == nullptr) {
    return kAskLibpng;
  }
  auto* pixels = static_cast<Uint8*>(decoded->pixels);
  Uint8* inflated = pixels + blockBytes - inflatedBytes;
  if (!Inflate(file.get(), gatheredBytes, inflated, inflatedBytes) || !UnfilterRows(pixels, inflated, header)) {
    FreePixels(decoded);
    return kAskLibpng;
  }
  return {PlainPng::Answer::Decoded, decoded};
}

}  // namespace kit
