/*
 * Builds picture files in memory for decoder tests. PNGs are assembled chunk by chunk: Chunk adds
 * the length and a zlib CRC, and the pixel data is packed either by zlib or by hand through
 * DeflateBits, Canonical, FixedBlock, DynamicBlock and Zeros. The hand-built streams inflate to
 * LenientRows' size of zero bytes, each carrying one element that is outside what deflate allows.
 * BMP and TGA files are written byte by byte, and JPEGs are encoded with SDL_image. From these
 * wholes come copies cut short, and files whose headers claim sizes far beyond their data.
 */
#include "tests/samples/picture_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

namespace samples {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kPngSignatureSize = 8;
// A chunk is a 4-byte length, a 4-byte type, the data, then a 4-byte CRC, so it takes 12 bytes
// more than its data.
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

// Most significant byte first, the order PNG uses for every integer.
void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>(value >> shift);
  }
}

// Least significant byte first, as BMP and TGA store integers; `bytes` chooses 2 or 4.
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
  // The CRC covers the type and the data, not the length.
  const std::string body = type + data;
  png += body;
  PutBig32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string Header(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  // The three zeros are the compression, filter and interlace methods.
  header += std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};  // no interlace
  return header;
}

std::string Deflated(const std::string& rows, int level = Z_DEFAULT_COMPRESSION) {
  // compressBound gives the largest size compress2 can produce, and the string is then cut to the
  // size actually written.
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(),
            level);
  packed.resize(size);
  return packed;
}

std::string BmpHeader(int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes; a width of 5 gives 15 bytes of pixels, padded to
  // 16.
  const int rowSize = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelSize = static_cast<uint32_t>(rowSize) * static_cast<uint32_t>(height);
  std::string bmp = "BM";
  // The file size is the 54-byte header plus the padded pixel rows.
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

// Deflate's bits, first bit lowest; a Huffman code goes in from its first bit.
class DeflateBits {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      // Deflate packs values from their lowest bit into each byte's lowest free bit; a full byte
      // is moved into bytes_.
      pending_ |= ((value >> i) & 1) << filled_;
      if (++filled_ == 8) {
        bytes_ += static_cast<char>(pending_);
        pending_ = 0;
        filled_ = 0;
      }
    }
  }
  void PutCode(const std::pair<uint32_t, int>& code) {
    // A Huffman code goes out from its most significant bit, one bit at a time.
    for (int i = code.second - 1; i >= 0; --i) {
      Put(code.first >> i, 1);
    }
  }
  // A partial last byte is included, with its unused high bits left zero.
  std::string Bytes() const { return filled_ > 0 ? bytes_ + static_cast<char>(pending_) : bytes_; }

 private:
  std::string bytes_;
  uint32_t pending_ = 0;
  int filled_ = 0;
};

using CodeLengths = std::map<int, int>;                   // symbol to length, the rest unused
using Codes = std::map<int, std::pair<uint32_t, int>>;  // symbol to code and length

Codes Canonical(const CodeLengths& lengths) {
  constexpr int kLongestCode = 15;
  Codes codes;
  uint32_t next = 0;
  // Codes are assigned in order of length, and within a length in symbol order, since the map is
  // sorted; next doubles at each new length. For example, four symbols of length 2 get 00, 01, 10
  // and 11. Symbols of length 0 get no code at all.
  for (int length = 1; length <= kLongestCode; ++length, next <<= 1) {
    for (const auto& [symbol, its] : lengths) {
      if (its == length) {
        codes[symbol] = {next++, length};
      }
    }
  }
  return codes;
}

constexpr int kEndOfBlock = 256;
constexpr int kLongestMatch = 258;
constexpr int kLongestMatchCode = 285;
constexpr int kShortestMatchCode = 257;  // three bytes
constexpr int kFixedBlock = 1;
constexpr int kDynamicBlock = 2;

struct Block {
  Codes literals;
  Codes distances;
};

Block FixedBlock(DeflateBits& bits, bool last) {
  bits.Put(last ? 1 : 0, 1);
  bits.Put(kFixedBlock, 2);
  CodeLengths literals;
  for (int symbol = 0; symbol < 288; ++symbol) {
    // The fixed code lengths: 8 for 0–143, 9 for 144–255, 7 for 256–279 and 8 for 280–287. The
    // table includes 286 and 287, which deflate gives no meaning in data.
    literals[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  }
  CodeLengths distances;
  for (int symbol = 0; symbol < 32; ++symbol) {
    // All 32 fixed distance codes are 5 bits long, including 30 and 31, which have no meaning in
    // data.
    distances[symbol] = 5;
  }
  return {Canonical(literals), Canonical(distances)};
}

// A header of `literalCount` and `distanceCount` code lengths, each of at most 3 bits.
Block DynamicBlock(DeflateBits& bits, bool last, int literalCount, int distanceCount, const CodeLengths& literals,
                   const CodeLengths& distances) {
  // The order in which deflate sends the lengths of the code-length codes.
  constexpr int kOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  constexpr int kSent = 18;  // up to the length of symbol 1
  // Code-length symbols 0 to 3 each get a 2-bit code; the run symbols 16–18 are not given codes,
  // so every length is sent on its own.
  const CodeLengths lengthLengths = {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
  const Codes lengthCodes = Canonical(lengthLengths);
  bits.Put(last ? 1 : 0, 1);
  bits.Put(kDynamicBlock, 2);
  // The counts are stored with their offsets removed: literal/length count minus 257, distance
  // count minus 1, code-length count minus 4.
  bits.Put(literalCount - 257, 5);
  bits.Put(distanceCount - 1, 5);
  bits.Put(kSent - 4, 4);
  for (int i = 0; i < kSent; ++i) {
    const auto length = lengthLengths.find(kOrder[i]);
    // Each code-length code length takes 3 bits; symbols without an entry are sent as 0.
    bits.Put(length != lengthLengths.end() ? length->second : 0, 3);
  }
  for (const auto& [count, lengths] : {std::make_pair(literalCount, &literals), std::make_pair(distanceCount, &distances)}) {
    for (int symbol = 0; symbol < count; ++symbol) {
      const auto length = lengths->find(symbol);
      // Every symbol below the count gets its length, 0 when it is missing; a length above 3 has
      // no code here, and at() throws.
      bits.PutCode(lengthCodes.at(length != lengths->end() ? length->second : 0));
    }
  }
  return {Canonical(literals), Canonical(distances)};
}

// `count` zero bytes after at least one: the longest matches a byte back, then single zeros.
using Pattern = std::pair<uint32_t, int>;  // a code and its length
void Zeros(DeflateBits& bits, const Block& block, size_t count, Pattern distanceOne) {
  // A length-258 match at distance 1 copies the previous zero, so a zero must already have been
  // written. For example, 600 zeros take two matches (516 bytes) and then 84 literal zeros.
  for (; count >= kLongestMatch; count -= kLongestMatch) {
    bits.PutCode(block.literals.at(kLongestMatchCode));
    bits.PutCode(distanceOne);
  }
  for (; count > 0; --count) {
    bits.PutCode(block.literals.at(0));
  }
}

}  // namespace

std::string GreyPng(uint32_t width, uint32_t height) {
  std::string png(kPngSignature, kPngSignatureSize);
  Chunk(png, "IHDR", Header(width, height, 1, kPngGrey));
  // Each 1-bit grey row is a filter byte plus one byte per 8 pixels, rounded up; a width of 10
  // gives 3 bytes per row.
  Chunk(png, "IDAT", Deflated(std::string(static_cast<size_t>(height) * (1 + (width + 7) / 8), '\0')));
  Chunk(png, "IEND", "");
  return png;
}

std::string PngWithAncillaryChunks(int width, int height, int red, int green, int blue) {
  std::string row(1, '\0');  // no filter
  for (int x = 0; x < width; ++x) {
    // Every pixel is RGBA with full alpha, after the filter byte of 0 at the start of the row.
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
  // The seven bytes of the time chunk's fields.
  const std::string time = {'\x07', '\xEA', 12, 15, 5, 9, 0};

  std::string png(kPngSignature, kPngSignatureSize);
  Chunk(png, "IHDR", Header(width, height, 8, kPngRgba));
  Chunk(png, "gAMA", gamma);
  Chunk(png, "pHYs", density);
  // The keyword, a NUL separator and the text: 8 + 1 + 17 = 26 bytes.
  Chunk(png, "tEXt", std::string("Software\0a drawing program", 26));
  Chunk(png, "tIME", time);
  // The ancillary chunks come before the image data, so a decoder must read past them to get the
  // pixels.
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
      // A fixed-seed linear congruential step, so the rows are the same on every run; its top 4
      // bits are added to each byte.
      noise = noise * 1103515245u + 12345u;
      const size_t x = i / static_cast<size_t>(pixelBytes);
      row[i] = static_cast<uint8_t>(x * 3 + static_cast<size_t>(y) * 5 + i % static_cast<size_t>(pixelBytes) * 40 +
                                    (noise >> 28));
    }
    // The filter type cycles 0 to 4 row by row, so every type appears once the height reaches 5.
    const int filter = y % kPngFilterTypes;
    rows += static_cast<char>(filter);
    for (size_t i = 0; i < rowBytes; ++i) {
      // The pixel to the left and the one above-left count as 0 in the first pixel of a row, and
      // the row above counts as 0 for the first row.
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
          // On ties, the Paeth predictor prefers left, then up, then the corner.
          predicted = toLeft <= toUp && toLeft <= toCorner ? left : toUp <= toCorner ? up : corner;
          break;
        }
        default:
          break;
      }
      // What is stored is the difference from the prediction, taken modulo 256 by the char cast.
      rows += static_cast<char>(row[i] - predicted);
    }
    above = row;
  }
  return rows;
}

// Returned as a chunk list so that callers can change or add chunks before PngFromChunks joins
// them.
std::vector<PngChunkData> PngOfRows(int width, int height, bool alpha, const std::string& rows, int level) {
  return {{"IHDR", Header(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, alpha ? kPngRgba : kPngRgb)},
          {"IDAT", Deflated(rows, level)},
          {"IEND", ""}};
}

std::string PngFromChunks(const std::vector<PngChunkData>& chunks) {
  std::string png(kPngSignature, kPngSignatureSize);
  for (const PngChunkData& chunk : chunks) {
    // The type is passed as a C string, so it is cut at its first NUL, if any.
    Chunk(png, chunk.type.c_str(), chunk.data);
  }
  return png;
}

std::string FilteredPng(int width, int height, bool alpha, int level) {
  return PngFromChunks(PngOfRows(width, height, alpha, FilteredRows(width, height, alpha), level));
}

std::vector<PngChunkData> PngOfDeflate(int width, int height, bool alpha, const std::string& deflate,
                                       const std::string& inflated) {
  // The hand-made deflate stream is given a zlib header here and an Adler-32 of the inflated bytes
  // below, which zlib expects at the end of the stream.
  std::string zlib = "\x78\x01" + deflate;  // deflate in a 32 KB window, no dictionary
  PutBig32(zlib, static_cast<uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(inflated.data()), inflated.size())));
  // The rows here are only a placeholder: the chunk at index 1 is IDAT, and its data is replaced
  // by the hand-made stream.
  std::vector<PngChunkData> chunks = PngOfRows(width, height, alpha, "", 0);
  chunks[1].data = zlib;
  return chunks;
}

std::string LenientRows() {
  // All zero: one filter byte of 0 plus 3 bytes per RGB pixel on each row.
  return std::string(static_cast<size_t>(kLenientHeight) * (1 + 3 * kLenientWidth), '\0');
}

std::vector<LenientDeflate> DeflateThatZlibRefuses() {
  const size_t rows = LenientRows().size();
  std::vector<LenientDeflate> streams;
  // A zero, a match of the symbol's length, zeros to the end.
  for (int symbol : {286, 287}) {
    DeflateBits bits;
    const Block block = FixedBlock(bits, true);
    bits.PutCode(block.literals.at(0));
    bits.PutCode(block.literals.at(symbol));
    bits.PutCode(block.distances.at(0));
    // 1 literal zero + 258 from the match + the remaining zeros = the size of LenientRows.
    Zeros(bits, block, rows - 1 - kLongestMatch, block.distances.at(0));
    bits.PutCode(block.literals.at(kEndOfBlock));
    streams.push_back({"literal/length code " + std::to_string(symbol), bits.Bytes()});
  }
  // Zeros, then the last three from beyond zlib's window: libdeflate reads 13 extra bits after
  // these codes, as after 28 and 29.
  for (int symbol : {30, 31}) {
    DeflateBits bits;
    const Block block = FixedBlock(bits, true);
    bits.PutCode(block.literals.at(0));
    // 1 literal zero + the zeros here + the 3-byte match = the size of LenientRows; the 13 zero
    // bits after the distance code fill the extra bits read after it.
    Zeros(bits, block, rows - 1 - 3, block.distances.at(0));
    bits.PutCode(block.literals.at(kShortestMatchCode));
    bits.PutCode(block.distances.at(symbol));
    bits.Put(0, 13);
    bits.PutCode(block.literals.at(kEndOfBlock));
    streams.push_back({"distance code " + std::to_string(symbol), bits.Bytes()});
  }
  // Dynamic blocks of zeros, whose first distance is `first` and the others `later`.
  const CodeLengths zerosAndEnd = {{0, 1}, {kEndOfBlock, 2}, {kLongestMatchCode, 2}};
  const CodeLengths oneDistance = {{0, 1}};
  const Pattern distanceZero = {0, 1};
  // A code of a single symbol of length 1 takes the pattern 0, leaving 1 unassigned.
  const Pattern freeBit = {1, 1};  // the pattern that a code of one symbol leaves free
  auto dynamicZeros = [&](int literalCount, int distanceCount, const CodeLengths& distances, Pattern first,
                          Pattern later) {
    DeflateBits bits;
    const Block block = DynamicBlock(bits, true, literalCount, distanceCount, zerosAndEnd, distances);
    bits.PutCode(block.literals.at(0));
    bits.PutCode(block.literals.at(kLongestMatchCode));
    bits.PutCode(first);
    Zeros(bits, block, rows - 1 - kLongestMatch, later);
    bits.PutCode(block.literals.at(kEndOfBlock));
    return bits.Bytes();
  };
  // The literal/length count of 287 is one more than deflate allows.
  streams.push_back({"287 literal/length code lengths", dynamicZeros(287, 1, oneDistance, distanceZero, distanceZero)});
  // The distance count of 32 is more than the 30 that deflate allows.
  streams.push_back({"32 distance code lengths", dynamicZeros(286, 32, oneDistance, distanceZero, distanceZero)});
  streams.push_back({"the free pattern of a one-code distance code",
                     dynamicZeros(286, 1, oneDistance, freeBit, distanceZero)});
  // Symbol 0 has length 0, so the distance code has no codes, yet the data still uses distances.
  streams.push_back({"distances from an empty distance code",
                     dynamicZeros(286, 1, {{0, 0}}, distanceZero, distanceZero)});
  // A first block of end-of-block alone, ended by the free pattern.
  DeflateBits endOnly;
  // A non-final block whose only literal/length code is end-of-block, given the pattern 0.
  DynamicBlock(endOnly, false, 257, 1, {{kEndOfBlock, 1}}, oneDistance);
  // The block is ended with the unassigned pattern 1 instead of its end-of-block code; the final
  // fixed block that follows holds every zero of the rows.
  endOnly.PutCode(freeBit);
  const Block block = FixedBlock(endOnly, true);
  endOnly.PutCode(block.literals.at(0));
  Zeros(endOnly, block, rows - 1, block.distances.at(0));
  endOnly.PutCode(block.literals.at(kEndOfBlock));
  streams.push_back({"the free pattern of an end-of-block code alone", endOnly.Bytes()});
  return streams;
}

std::vector<PngChunk> PngChunks(const std::string& png) {
  std::vector<PngChunk> chunks;
  size_t at = kPngSignatureSize;
  // Walks the chunks by their lengths without checking CRCs, and stops once fewer than 12 bytes
  // remain; each entry records the type, the offset and the full size including the 12 framing
  // bytes.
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
  // Pads the row to a multiple of 4 bytes; 24 pixels make 72 bytes, so no padding is needed there.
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
  // The ID length, colour map type and image type come first; the 5 bytes after them are the
  // colour map specification.
  std::string tga = {0, 0, static_cast<char>(runLength ? kTgaTrueColourPacked : kTgaTrueColour)};
  tga += std::string(5, '\0');  // no colour map
  PutLittle(tga, 0, 4);  // origin
  PutLittle(tga, width, 2);
  PutLittle(tga, height, 2);
  // 24 bits per pixel; the descriptor bit sets the first row at the top.
  tga += {24, static_cast<char>(kTgaTopDown)};
  const std::string pixel = Bgr(red, green, blue);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      // Run-length packets cover up to 128 pixels each, never crossing a row; a width of 300 gives
      // runs of 128, 128 and 44.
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
  // The JPEG is written into a 64 KB buffer; after a successful save the buffer is cut to the
  // write position.
  std::string jpeg(kJpegRoom, '\0');
  SDL_RWops* out = SDL_RWFromMem(&jpeg[0], static_cast<int>(jpeg.size()));
  if (out != nullptr && IMG_SaveJPG_RW(surface, out, 0, kJpegQuality) == 0) {
    jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
  } else {
    // Any failure gives an empty string, as a failed surface does above.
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
  // Finds the first 0xFF 0xC0 frame marker in a real 16×16 JPEG; without one, an empty string is
  // returned.
  const size_t frame = jpeg.find(kJpegFrame, 0, 2);
  if (frame == std::string::npos) {
    return {};
  }
  // The height follows the 2-byte length and the 1-byte precision, and the width comes right after
  // it, both stored big-endian.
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
    // PNG marks an ancillary chunk with a lowercase first letter of its type.
    const bool ancillary = std::islower(static_cast<unsigned char>(chunk.type[0])) != 0;
    if (ancillary || chunk.type == "IDAT") {
      // Cuts halfway through the chunk's data: the data starts 8 bytes after the chunk's offset.
      add("PNG inside the data of " + chunk.type, png, chunk.offset + kChunkFrame - 4 + (chunk.size - kChunkFrame) / 2);
    }
    if (ancillary) {
      // Cuts 2 bytes before the chunk ends, inside its CRC.
      add("PNG inside the CRC of " + chunk.type, png, chunk.offset + chunk.size - 2);
    }
  }
  const std::string bmp = BmpPicture(24, 16, 40, 90, 160);
  const std::string tga = TgaPicture(24, 16, 40, 90, 160, false);
  const std::string packedTga = TgaPicture(24, 16, 40, 90, 160, true);
  const std::string jpeg = JpegPicture(24, 16, 40, 90, 160);
  for (const PictureFile& whole : {PictureFile{"BMP", bmp}, PictureFile{"TGA", tga},
                                   PictureFile{"run-length TGA", packedTga}, PictureFile{"JPEG", jpeg}}) {
    // Each whole file is cut at half its size and at one byte short.
    add(whole.what, whole.bytes, whole.bytes.size() / 2);
    add(whole.what, whole.bytes, whole.bytes.size() - 1);
  }
  return cut;
}

std::vector<PictureFile> PicturesClaimingHugeSizes() {
  std::string hugeText = PngWithAncillaryChunks(6, 4, 0, 0, 1);
  for (const PngChunk& chunk : PngChunks(hugeText)) {
    if (chunk.type == "tEXt") {
      // Everything from the text chunk on is dropped, and a length of 0x60000000 is written in its
      // place, followed only by the type and the keyword, so the file ends long before the length
      // it claims.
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
