#include "tests/samples/picture_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace samples {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kPngSignatureSize = 8;
constexpr size_t kChunkFrame = 12;  // length, type and CRC around the data
constexpr uint8_t kPngGrey = 0;
constexpr uint8_t kPngRgb = 2;
constexpr uint8_t kPngRgba = 6;
constexpr int kPngFilterTypes = 5;
constexpr uint8_t kOpaque = 0xFF;
constexpr uint32_t kHugeChunkLength = 0x60000000;

constexpr int kBmpHeaderSize = 54;
constexpr int kBmpInfoSize = 40;
constexpr int kBmpPixelsPerMetre = 2835;
constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaTrueColourPacked = 10;
constexpr uint8_t kTgaTopDown = 0x20;
constexpr int kTgaLongestRun = 128;
constexpr uint8_t kTgaRunPacket = 0x80;
constexpr int kJpegQuality = 90;
constexpr size_t kJpegRoom = 64 * 1024;
constexpr char kJpegFrame[] = "\xFF\xC0";
constexpr size_t kJpegFrameHeight = 5;  // from the marker, after the length and the precision

void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>(value >> shift);
  }
}

void PutLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>(value >> (8 * i));
  }
}

void PutBig16At(std::string& out, size_t at, int value) {
  out[at] = static_cast<char>(value >> 8);
  out[at + 1] = static_cast<char>(value);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  PutBig32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string Header(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  header += std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};  // no interlace
  return header;
}

std::string Deflated(const std::string& rows, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(),
            level);
  packed.resize(size);
  return packed;
}

std::string BmpHeader(int width, int height) {
  const int rowSize = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelSize = static_cast<uint32_t>(rowSize) * static_cast<uint32_t>(height);
  std::string bmp = "BM";
  PutLittle(bmp, kBmpHeaderSize + pixelSize, 4);
  PutLittle(bmp, 0, 4);
  PutLittle(bmp, kBmpHeaderSize, 4);
  PutLittle(bmp, kBmpInfoSize, 4);
  PutLittle(bmp, width, 4);
  PutLittle(bmp, height, 4);
  PutLittle(bmp, 1, 2);   // planes
  PutLittle(bmp, 24, 2);  // bits per pixel
  PutLittle(bmp, 0, 4);   // not compressed
  PutLittle(bmp, pixelSize, 4);
  PutLittle(bmp, kBmpPixelsPerMetre, 4);
  PutLittle(bmp, kBmpPixelsPerMetre, 4);
  PutLittle(bmp, 0, 4);  // colours used
  PutLittle(bmp, 0, 4);  // colours important
  return bmp;
}

std::string Bgr(int red, int green, int blue) {
  return {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
}

}  // namespace

std::string GreyPng(uint32_t width, uint32_t height) {
  std::string png(kPngSignature, kPngSignatureSize);
  Chunk(png, "IHDR", Header(width, height, 1, kPngGrey));
  Chunk(png, "IDAT", Deflated(std::string(static_cast<size_t>(height) * (1 + (width + 7) / 8), '\0')));
  Chunk(png, "IEND", "");
  return png;
}

std::string PngWithAncillaryChunks(int width, int height, int red, int green, int blue) {
  std::string row(1, '\0');  // no filter
  for (int x = 0; x < width; ++x) {
    row += {static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), static_cast<char>(kOpaque)};
  }
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += row;
  }
  std::string gamma;
  PutBig32(gamma, 45455);
  std::string density;
  PutBig32(density, kBmpPixelsPerMetre);
  PutBig32(density, kBmpPixelsPerMetre);
  density += '\1';  // per metre
  const std::string time = {'\x07', '\xEA', 12, 15, 5, 9, 0};

  std::string png(kPngSignature, kPngSignatureSize);
  Chunk(png, "IHDR", Header(width, height, 8, kPngRgba));
  Chunk(png, "gAMA", gamma);
  Chunk(png, "pHYs", density);
  Chunk(png, "tEXt", std::string("Software\0a drawing program", 26));
  Chunk(png, "tIME", time);
  Chunk(png, "IDAT", Deflated(rows));
  Chunk(png, "IEND", "");
  return png;
}

std::string FilteredRows(int width, int height, bool alpha) {
  const int pixelBytes = alpha ? 4 : 3;
  const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
  std::vector<uint8_t> above(rowBytes, 0);
  std::vector<uint8_t> row(rowBytes);
  uint32_t noise = 12345;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < rowBytes; ++i) {
      noise = noise * 1103515245u + 12345u;
      const size_t x = i / static_cast<size_t>(pixelBytes);
      row[i] = static_cast<uint8_t>(x * 3 + static_cast<size_t>(y) * 5 + i % static_cast<size_t>(pixelBytes) * 40 +
                                    (noise >> 28));
    }
    const int filter = y % kPngFilterTypes;
    rows += static_cast<char>(filter);
    for (size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= static_cast<size_t>(pixelBytes) ? row[i - pixelBytes] : 0;
      const int up = above[i];
      const int corner = i >= static_cast<size_t>(pixelBytes) ? above[i - pixelBytes] : 0;
      int predicted = 0;
      switch (filter) {
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4: {
          const int estimate = left + up - corner;
          const int toLeft = std::abs(estimate - left);
          const int toUp = std::abs(estimate - up);
          const int toCorner = std::abs(estimate - corner);
          predicted = toLeft <= toUp && toLeft <= toCorner ? left : toUp <= toCorner ? up : corner;
          break;
        }
        default:
          break;
      }
      rows += static_cast<char>(row[i] - predicted);
    }
    above = row;
  }
  return rows;
}

std::vector<PngChunkData> PngOfRows(int width, int height, bool alpha, const std::string& rows, int level) {
  return {{"IHDR", Header(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, alpha ? kPngRgba : kPngRgb)},
          {"IDAT", Deflated(rows, level)},
          {"IEND", ""}};
}

std::string PngFromChunks(const std::vector<PngChunkData>& chunks) {
  std::string png(kPngSignature, kPngSignatureSize);
  for (const PngChunkData& chunk : chunks) {
    Chunk(png, chunk.type.c_str(), chunk.data);
  }
  return png;
}

std::string FilteredPng(int width, int height, bool alpha, int level) {
  return PngFromChunks(PngOfRows(width, height, alpha, FilteredRows(width, height, alpha), level));
}

std::vector<PngChunk> PngChunks(const std::string& png) {
  std::vector<PngChunk> chunks;
  size_t at = kPngSignatureSize;
  while (at + kChunkFrame <= png.size()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data() + at);
    const size_t length = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    chunks.push_back({png.substr(at + 4, 4), at, length + kChunkFrame});
    at += length + kChunkFrame;
  }
  return chunks;
}

std::string BmpPicture(int width, int height, int red, int green, int blue) {
  std::string row;
  for (int x = 0; x < width; ++x) {
    row += Bgr(red, green, blue);
  }
  row.resize((row.size() + 3) / 4 * 4, '\0');
  std::string bmp = BmpHeader(width, height);
  for (int y = 0; y < height; ++y) {
    bmp += row;
  }
  return bmp;
}

std::string BmpClaiming(int width, int height) {
  return BmpHeader(width, height);
}

std::string TgaPicture(int width, int height, int red, int green, int blue, bool runLength) {
  std::string tga = {0, 0, static_cast<char>(runLength ? kTgaTrueColourPacked : kTgaTrueColour)};
  tga += std::string(5, '\0');  // no colour map
  PutLittle(tga, 0, 4);  // origin
  PutLittle(tga, width, 2);
  PutLittle(tga, height, 2);
  tga += {24, static_cast<char>(kTgaTopDown)};
  const std::string pixel = Bgr(red, green, blue);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const int run = runLength ? std::min(kTgaLongestRun, width - x) : 1;
      if (runLength) {
        tga += static_cast<char>(kTgaRunPacket | (run - 1));
      }
      tga += pixel;
      x += run;
    }
  }
  return tga;
}

std::string JpegPicture(int width, int height, int red, int green, int blue) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    return {};
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, red, green, blue));
  std::string jpeg(kJpegRoom, '\0');
  SDL_RWops* out = SDL_RWFromMem(&jpeg[0], static_cast<int>(jpeg.size()));
  if (out != nullptr && IMG_SaveJPG_RW(surface, out, 0, kJpegQuality) == 0) {
    jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
  } else {
    jpeg.clear();
  }
  if (out != nullptr) {
    SDL_RWclose(out);
  }
  SDL_FreeSurface(surface);
  return jpeg;
}

std::string JpegClaiming(int width, int height) {
  std::string jpeg = JpegPicture(16, 16, 128, 128, 128);
  const size_t frame = jpeg.find(kJpegFrame, 0, 2);
  if (frame == std::string::npos) {
    return {};
  }
  PutBig16At(jpeg, frame + kJpegFrameHeight, height);
  PutBig16At(jpeg, frame + kJpegFrameHeight + 2, width);
  return jpeg;
}

std::vector<PictureFile> CutPictures() {
  std::vector<PictureFile> cut;
  auto add = [&cut](const std::string& what, const std::string& bytes, size_t length) {
    cut.push_back({what + " cut at " + std::to_string(length), bytes.substr(0, length)});
  };
  const std::string png = PngWithAncillaryChunks(24, 16, 40, 90, 160);
  for (const PngChunk& chunk : PngChunks(png)) {
    add("PNG before " + chunk.type, png, chunk.offset);
    const bool ancillary = std::islower(static_cast<unsigned char>(chunk.type[0])) != 0;
    if (ancillary || chunk.type == "IDAT") {
      add("PNG inside the data of " + chunk.type, png, chunk.offset + kChunkFrame - 4 + (chunk.size - kChunkFrame) / 2);
    }
    if (ancillary) {
      add("PNG inside the CRC of " + chunk.type, png, chunk.offset + chunk.size - 2);
    }
  }
  const std::string bmp = BmpPicture(24, 16, 40, 90, 160);
  const std::string tga = TgaPicture(24, 16, 40, 90, 160, false);
  const std::string packedTga = TgaPicture(24, 16, 40, 90, 160, true);
  const std::string jpeg = JpegPicture(24, 16, 40, 90, 160);
  for (const PictureFile& whole : {PictureFile{"BMP", bmp}, PictureFile{"TGA", tga},
                                   PictureFile{"run-length TGA", packedTga}, PictureFile{"JPEG", jpeg}}) {
    add(whole.what, whole.bytes, whole.bytes.size() / 2);
    add(whole.what, whole.bytes, whole.bytes.size() - 1);
  }
  return cut;
}

std::vector<PictureFile> PicturesClaimingHugeSizes() {
  std::string hugeText = PngWithAncillaryChunks(6, 4, 0, 0, 1);
  for (const PngChunk& chunk : PngChunks(hugeText)) {
    if (chunk.type == "tEXt") {
      hugeText.resize(chunk.offset);
      PutBig32(hugeText, kHugeChunkLength);
      hugeText += "tEXtSoftware";
      break;
    }
  }
  return {{"PNG", GreyPng(kHugeSide, kHugeSide)},
          {"BMP", BmpClaiming(kHugeSide, kHugeSide)},
          {"JPEG", JpegClaiming(kHugeSide, kHugeSide)},
          {"PNG whose text chunk claims 1.5 GB", hugeText}};
}

}  // namespace samples
