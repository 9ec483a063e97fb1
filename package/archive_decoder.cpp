/*
 * Decodes one compressed block: a head with the block's size, decoded size and escape byte, then
 * literal runs broken by escape tokens. A doubled escape stands for the escape byte itself. Any
 * other token carries a match length, a distance width and an optional extra length byte. The
 * match then copies earlier output through CopyMatch. Every read is checked against the block end
 * and every write against decodedSize.
 */
#include "package/archive_decoder.h"

#include "package/archive_format.h"

#include <cstring>

namespace pkg {
namespace {

// Copies a match byte by byte in effect: when it overlaps its own output, the period written so
// far is copied whole and doubles with each step.
void CopyMatch(uint8_t* to, size_t distance, size_t length) {
  // `from` never moves. Each copy reads from its start, at most as many bytes as lie between it
  // and the write point, so no memcpy overlaps. For example, distance 2 and length 7 copy 2, then
  // 4, then 1 byte.
  const uint8_t* from = to - distance;
  size_t step = distance;
  while (length > step) {
    std::memcpy(to, from, step);
    to += step;
    length -= step;
    step *= 2;
  }
  std::memcpy(to, from, length);
}

}  // namespace

int64_t ArchiveDecompress(const uint8_t* block, size_t available, uint8_t* out, size_t capacity) {
  if (available < kArchiveBlockHeadSize) {
    return kArchiveDecodeFailed;
  }
  auto head = LoadRecord<ArchiveCompressedBlock>(block);
  if (head.blockSize < kArchiveBlockHeadSize || head.blockSize > available) {
    return kArchiveDecodeFailed;
  }
  if (out == nullptr) {
    return head.decodedSize;
  }
  if (head.decodedSize > capacity) {
    return kArchiveDecodeFailed;
  }

  const uint8_t escape = head.escape;
  const uint8_t* in = block + kArchiveBlockHeadSize;
  const uint8_t* const inEnd = block + head.blockSize;
  uint8_t* op = out;
  uint8_t* const outEnd = out + head.decodedSize;

  while (in < inEnd) {
    // Literals run up to the next escape byte; memchr finds it faster than a byte loop.
    const auto* next = static_cast<const uint8_t*>(std::memchr(in, escape, inEnd - in));
    size_t literals = (next == nullptr ? inEnd : next) - in;
    if (literals > static_cast<size_t>(outEnd - op)) {
      return kArchiveDecodeFailed;
    }
    std::memcpy(op, in, literals);
    op += literals;
    in += literals;
    if (next == nullptr) {
      break;
    }

    // An escape needs its code byte right after it.
    if (inEnd - in < 2) {
      return kArchiveDecodeFailed;
    }
    uint8_t code = in[1];
    in += 2;
    if (code == escape) {
      if (op == outEnd) {
        return kArchiveDecodeFailed;
      }
      *op++ = escape;
      continue;
    }

    // Codes skip the escape's own value, which only a doubled escape uses, so codes above it are
    // one lower. The low bits of the result choose the distance width; the bits above
    // kArchiveLengthShift add to kArchiveMinMatch.
    uint32_t packed = code > escape ? code - 1u : code;
    uint32_t distanceBytes = (packed & kArchiveDistanceClassMask) + 1;
    if (distanceBytes > 3) {
      return kArchiveDecodeFailed;
    }
    size_t length = kArchiveMinMatch + (packed >> kArchiveLengthShift);
    if ((packed & kArchiveLongFlag) != 0) {
      if (in == inEnd) {
        return kArchiveDecodeFailed;
      }
      length += kArchiveShortLengthSpan * *in++;
    }
    if (static_cast<size_t>(inEnd - in) < distanceBytes) {
      return kArchiveDecodeFailed;
    }
    size_t distance = 0;
    for (uint32_t k = 0; k < distanceBytes; ++k) {
      distance |= static_cast<size_t>(in[k]) << (8 * k);
    }
    // The distance is little-endian and stored minus one. For example, bytes 0x10 0x02 give
    // 0x0211, that is 529, so a distance is never zero.
    distance += 1;
    in += distanceBytes;
    if (distance > static_cast<size_t>(op - out) || length > static_cast<size_t>(outEnd - op)) {
      return kArchiveDecodeFailed;
    }
    CopyMatch(op, distance, length);
    op += length;
  }

  // A stream that ends before filling decodedSize counts as damaged too.
  if (op != outEnd) {
    return kArchiveDecodeFailed;
  }
  return head.decodedSize;
}

}  // namespace pkg
