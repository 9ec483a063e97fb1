#include "kit/internal/decoding/picture_header.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

// The longest fixed header read here: a BMP's height ends at byte 26.
constexpr size_t kHeadBytes = 26;

constexpr Uint8 kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr char kPngHeaderChunk[] = "IHDR";
constexpr size_t kPngChunkType = 12;
constexpr size_t kPngWidth = 16;
constexpr size_t kPngHeight = 20;
constexpr size_t kPngHeaderEnd = 24;
constexpr size_t kPngChunkTypeSize = 4;

constexpr Uint8 kBmpSignature[] = {'B', 'M'};
constexpr size_t kBmpInfoSize = 14;
constexpr uint32_t kBmpCoreInfoSize = 12;  // the OS/2 header with 16-bit sides
constexpr size_t kBmpWidth = 18;
constexpr size_t kBmpCoreHeight = 20;
constexpr size_t kBmpHeight = 22;

constexpr size_t kTgaHeaderBytes = 18;
constexpr size_t kTgaIdLength = 0;
constexpr size_t kTgaColourMapType = 1;
constexpr size_t kTgaImageType = 2;
constexpr size_t kTgaColourMapLength = 5;
constexpr size_t kTgaColourMapEntryBits = 7;
constexpr Uint8 kTgaFirstRunLengthType = 9;
constexpr int64_t kTgaLongestRun = 128;  // pixels of one packet
constexpr size_t kTgaWidth = 12;
constexpr size_t kTgaHeight = 14;
constexpr size_t kTgaPixelBits = 16;
constexpr Uint8 kTgaImageTypes[] = {1, 2, 3, 9, 10, 11};  // mapped, true colour, grey; plain or RLE
constexpr Uint8 kTgaPixelSizes[] = {8, 15, 16, 24, 32};

constexpr size_t kJpegSignatureSize = 2;
constexpr Uint8 kJpegMarkerStart = 0xFF;
constexpr Uint8 kJpegStartOfImage = 0xD8;
constexpr Uint8 kJpegEndOfImage = 0xD9;
constexpr Uint8 kJpegStartOfScan = 0xDA;
constexpr Uint8 kJpegTemporary = 0x01;
constexpr Uint8 kJpegFirstRestart = 0xD0;
constexpr Uint8 kJpegLastRestart = 0xD7;
constexpr Uint8 kJpegFirstFrame = 0xC0;
constexpr Uint8 kJpegLastFrame = 0xCF;
// Within C0-CF: Huffman tables, the reserved JPG marker and arithmetic conditioning.
constexpr Uint8 kJpegNotFrames[] = {0xC4, 0xC8, 0xCC};
constexpr int kJpegLengthBytes = 2;

uint32_t BigEndian32(const Uint8* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t LittleEndian32(const Uint8* bytes) {
  return uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
}

int LittleEndian16(const Uint8* bytes) {
  return bytes[1] << 8 | bytes[0];
}

int BigEndian16(const Uint8* bytes) {
  return bytes[0] << 8 | bytes[1];
}

// Sides past INT_MAX are as much over the limit as INT_MAX itself.
int Side(int64_t value) {
  return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

template <size_t N>
bool Contains(const Uint8 (&values)[N], Uint8 value) {
  for (Uint8 v : values) {
    if (v == value) {
      return true;
    }
  }
  return false;
}

PictureHeader Sized(PictureFormat format, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) {
    return {};
  }
  return {format, Side(width), Side(height)};
}

bool ReadByte(SDL_RWops* stream, Uint8& byte) {
  return SDL_RWread(stream, &byte, 1, 1) == 1;
}

// The next marker code after SOI, skipping stray bytes and fill bytes as libjpeg does.
bool NextJpegMarker(SDL_RWops* stream, Uint8& marker) {
  for (;;) {
    Uint8 byte = 0;
    do {
      if (!ReadByte(stream, byte)) {
        return false;
      }
    } while (byte != kJpegMarkerStart);
    do {
      if (!ReadByte(stream, byte)) {
        return false;
      }
    } while (byte == kJpegMarkerStart);
    if (byte != 0) {  // FF 00 is a stuffed data byte, not a marker
      marker = byte;
      return true;
    }
  }
}

bool IsJpegFrame(Uint8 marker) {
  return kJpegFirstFrame <= marker && marker <= kJpegLastFrame && !Contains(kJpegNotFrames, marker);
}

bool HasNoLength(Uint8 marker) {
  return marker == kJpegStartOfImage || marker == kJpegTemporary ||
         (kJpegFirstRestart <= marker && marker <= kJpegLastRestart);
}

// The size comes from the first frame header; every other segment is skipped by its length.
// A scan or the image's end before any frame header leaves the picture unknown.
PictureHeader JpegHeader(SDL_RWops* stream) {
  Uint8 marker = 0;
  while (NextJpegMarker(stream, marker)) {
    if (HasNoLength(marker)) {
      continue;
    }
    if (marker == kJpegStartOfScan || marker == kJpegEndOfImage) {
      return {};
    }
    Uint8 length[kJpegLengthBytes];
    if (SDL_RWread(stream, length, 1, sizeof length) != sizeof length || BigEndian16(length) < kJpegLengthBytes) {
      return {};
    }
    if (IsJpegFrame(marker)) {
      Uint8 frame[5];  // precision, height, width
      if (SDL_RWread(stream, frame, 1, sizeof frame) != sizeof frame) {
        return {};
      }
      return Sized(PictureFormat::Jpeg, BigEndian16(frame + 3), BigEndian16(frame + 1));
    }
    if (SDL_RWseek(stream, BigEndian16(length) - kJpegLengthBytes, RW_SEEK_CUR) < 0) {
      return {};
    }
  }
  return {};
}

PictureHeader BmpHeader(const Uint8* head) {
  if (LittleEndian32(head + kBmpInfoSize) == kBmpCoreInfoSize) {
    return Sized(PictureFormat::Bmp, LittleEndian16(head + kBmpWidth), LittleEndian16(head + kBmpCoreHeight));
  }
  // A negative height stores the rows from the top.
  const int64_t height = static_cast<int32_t>(LittleEndian32(head + kBmpHeight));
  return Sized(PictureFormat::Bmp, static_cast<int32_t>(LittleEndian32(head + kBmpWidth)), std::llabs(height));
}

int64_t BytesOfBits(int bits) {
  return (bits + 7) / 8;
}

// The fewest bytes that a whole TGA of this header takes: run-length packets cover at most
// kTgaLongestRun pixels each.
int64_t SmallestTga(const Uint8* head) {
  const int64_t pixels = int64_t{LittleEndian16(head + kTgaWidth)} * LittleEndian16(head + kTgaHeight);
  const int64_t pixelBytes = BytesOfBits(head[kTgaPixelBits]);
  const int64_t colourMap = head[kTgaColourMapType] == 1
                                ? LittleEndian16(head + kTgaColourMapLength) * BytesOfBits(head[kTgaColourMapEntryBits])
                                : 0;
  const int64_t pixelData = head[kTgaImageType] >= kTgaFirstRunLengthType
                                ? (pixels + kTgaLongestRun - 1) / kTgaLongestRun * (1 + pixelBytes)
                                : pixels * pixelBytes;
  return static_cast<int64_t>(kTgaHeaderBytes) + head[kTgaIdLength] + colourMap + pixelData;
}

// A file too short for the pixels that its header claims is no TGA: the decoder would read on
// through every missing pixel.
PictureHeader TgaHeader(const Uint8* head, int64_t fileSize) {
  if (head[kTgaColourMapType] > 1 || !Contains(kTgaImageTypes, head[kTgaImageType]) ||
      !Contains(kTgaPixelSizes, head[kTgaPixelBits]) || fileSize < SmallestTga(head)) {
    return {};
  }
  return Sized(PictureFormat::Tga, LittleEndian16(head + kTgaWidth), LittleEndian16(head + kTgaHeight));
}

PictureHeader HeaderOf(SDL_RWops* stream) {
  Uint8 head[kHeadBytes] = {};
  const size_t length = SDL_RWread(stream, head, 1, sizeof head);
  if (length >= kPngHeaderEnd && std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
    if (std::memcmp(head + kPngChunkType, kPngHeaderChunk, kPngChunkTypeSize) != 0) {
      return {};
    }
    return Sized(PictureFormat::Png, BigEndian32(head + kPngWidth), BigEndian32(head + kPngHeight));
  }
  if (length == kHeadBytes && std::memcmp(head, kBmpSignature, sizeof kBmpSignature) == 0) {
    return BmpHeader(head);
  }
  if (length >= kJpegSignatureSize && head[0] == kJpegMarkerStart && head[1] == kJpegStartOfImage) {
    return SDL_RWseek(stream, kJpegSignatureSize, RW_SEEK_SET) < 0 ? PictureHeader{} : JpegHeader(stream);
  }
  if (length >= kTgaHeaderBytes) {
    return TgaHeader(head, SDL_RWsize(stream));
  }
  return {};
}

}  // namespace

PictureHeader ReadPictureHeader(SDL_RWops* stream) {
  PictureHeader header = HeaderOf(stream);
  return SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 ? header : PictureHeader{};
}

}  // namespace kit
