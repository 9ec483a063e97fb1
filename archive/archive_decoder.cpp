#include "archive/archive_decoder.h"

#include "archive/archive_decoder_variants.h"
#include "archive/archive_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace archive {
namespace {

constexpr size_t kWord = 8;
constexpr size_t kWideStep = 16;
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t LoadWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, kWord);
  return word;
}

// A high bit at each byte of `word` equal to the escape (whose copies fill `escapes`); bits above
// the first such byte may be wrong, so only the lowest is used.
uint64_t EscapeBytes(uint64_t word, uint64_t escapes) {
  uint64_t x = word ^ escapes;
  return (x - kLowBits) & ~x & kHighBits;
}

// Copies a match byte by byte in effect: when it overlaps its own output, the period written so
// far is copied whole and doubles with each step.
void CopyMatch(uint8_t* to, size_t distance, size_t length) {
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

// Copies a match `step` bytes at a time; each step reads only bytes already written (distance >=
// step). Writes up to step - 1 bytes past the match, into room the caller has checked.
template <size_t step>
void CopyMatchInSteps(uint8_t* to, size_t distance, size_t length) {
  const uint8_t* from = to - distance;
  for (size_t k = 0; k < length; k += step) {
    std::memcpy(to + k, from + k, step);
  }
}

constexpr size_t kNoRoom = SIZE_MAX;

#if defined(__SSE2__)
constexpr size_t kScanStep = 64;
constexpr size_t kVector = 16;

// Copies the 64 bytes at `in` to `op` and returns the escape bytes among them as bits.
uint64_t CopyAndFindEscapes(const uint8_t* in, uint8_t* op, __m128i escapes) {
  uint64_t found = 0;
  for (size_t k = 0; k < kScanStep / kVector; ++k) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kVector * k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(op + kVector * k), bytes);
    found |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, escapes)))} << (kVector * k);
  }
  return found;
}

// Literals before the first escape, copied 64 at a time while both sides have room for 64; the
// bytes copied past the escape are overwritten by what follows. Returns the count of literals, or
// the count copied when no escape was met.
size_t CopyScanning(const uint8_t* in, uint8_t* op, size_t room, uint8_t escape) {
  const __m128i escapes = _mm_set1_epi8(static_cast<char>(escape));
  size_t copied = 0;
  for (; copied + kScanStep <= room; copied += kScanStep) {
    uint64_t found = CopyAndFindEscapes(in + copied, op + copied, escapes);
    if (found != 0) {
      return copied + __builtin_ctzll(found);
    }
  }
  return copied;
}
#else
size_t CopyScanning(const uint8_t*, uint8_t*, size_t, uint8_t) { return 0; }
#endif

// Longer runs: one pass that copies and searches at once beats the C library's search and copy on
// runs of a few hundred bytes, which dominate data that does not compress; the C library ends a
// run that outlasts the room of that pass. Returns the count copied, or kNoRoom when the run does
// not fit the output.
size_t CopyLongLiterals(const uint8_t* in, const uint8_t* inEnd, uint8_t* op, const uint8_t* outEnd, uint8_t escape) {
  const size_t room = std::min<size_t>(inEnd - in, outEnd - op);
  const size_t scanned = CopyScanning(in, op, room, escape);
  if (scanned < room && in[scanned] == escape) {
    return scanned;
  }
  in += scanned;
  op += scanned;
  const auto* next = static_cast<const uint8_t*>(std::memchr(in, escape, inEnd - in));
  size_t literals = (next == nullptr ? inEnd : next) - in;
  if (literals > static_cast<size_t>(outEnd - op)) {
    return kNoRoom;
  }
  std::memcpy(op, in, literals);
  return scanned + literals;
}

// Short runs are the common case in text: one word moves them, and the bytes it writes past the
// run are overwritten by what follows. Returns the count of literals before an escape byte in the
// word, or kWord when it holds none. The caller has checked a word of room on both sides.
size_t CopyLiteralWord(const uint8_t* in, uint8_t* op, uint64_t escapes) {
  uint64_t word = LoadWord(in);
  std::memcpy(op, &word, kWord);
  uint64_t found = EscapeBytes(word, escapes);
  return found == 0 ? kWord : __builtin_ctzll(found) / 8;
}

// Copies the literals before the next escape byte and returns their count, or kNoRoom when they
// do not fit the output.
size_t CopyLiterals(const uint8_t* in, const uint8_t* inEnd, uint8_t* op, const uint8_t* outEnd, uint8_t escape,
                    uint64_t escapes) {
  if (inEnd - in >= static_cast<ptrdiff_t>(kWord) && outEnd - op >= static_cast<ptrdiff_t>(kWord)) {
    size_t literals = CopyLiteralWord(in, op, escapes);
    if (literals < kWord) {
      return literals;
    }
  }
  return CopyLongLiterals(in, inEnd, op, outEnd, escape);
}

struct Token {
  size_t length;  // 0: a literal escape byte
  size_t distance;
};

// Reads the token at `in` (an escape byte) that ends before `end`; false when the block ends
// inside it or it names distance class 3.
bool ReadToken(const uint8_t*& in, const uint8_t* end, uint8_t escape, Token& token) {
  if (end - in < 2) {
    return false;
  }
  uint8_t code = in[1];
  in += 2;
  if (code == escape) {
    token = {0, 0};
    return true;
  }
  uint32_t packed = code > escape ? code - 1u : code;
  uint32_t distanceBytes = (packed & kArchiveDistanceClassMask) + 1;
  if (distanceBytes > 3) {
    return false;
  }
  size_t length = kArchiveMinMatch + (packed >> kArchiveLengthShift);
  if ((packed & kArchiveLongFlag) != 0) {
    if (in == end) {
      return false;
    }
    length += kArchiveShortLengthSpan * *in++;
  }
  if (static_cast<size_t>(end - in) < distanceBytes) {
    return false;
  }
  size_t distance = 0;
  for (uint32_t k = 0; k < distanceBytes; ++k) {
    distance |= static_cast<size_t>(in[k]) << (8 * k);
  }
  in += distanceBytes;
  token = {length, distance + 1};
  return true;
}

// While this much input remains, a token (at most 6 bytes) and the 8-byte word read for its
// distance lie inside the block, and a literal word may be read whole.
constexpr ptrdiff_t kFastInputMargin = 16;
// While this much output room remains, a literal word and the two 16-byte steps of a short match
// may be written whole.
constexpr ptrdiff_t kFastOutputMargin = 2 * kWideStep;
constexpr size_t kShortMatch = 2 * kWideStep;
// From this length on, a match clear of its own output is worth a call to the C library's copy.
constexpr size_t kLongMatch = 256;

constexpr uint64_t kDistanceMask[4] = {0xFF, 0xFFFF, 0xFFFFFF, 0};

// Where both cursors stand after a run; `op` is null when the run did not fit the output. Passed
// by value, so that the token loop's cursors never leave its registers.
struct RunEnd {
  const uint8_t* in;
  uint8_t* op;
};

// Copies a run of literals that outlasts a literal word, and maybe what follows it, up to the
// next token. One per processor variant.
using LongRunCopy = RunEnd (*)(const uint8_t* in, const uint8_t* inEnd, uint8_t* op, const uint8_t* outEnd,
                               uint8_t escape);

RunEnd CopyLongRun(const uint8_t* in, const uint8_t* inEnd, uint8_t* op, const uint8_t* outEnd, uint8_t escape) {
  size_t literals = CopyLongLiterals(in, inEnd, op, outEnd, escape);
  if (literals == kNoRoom) {
    return {in, nullptr};
  }
  return {in + literals, op + literals};
}

#if defined(__x86_64__)
#define AVX512_RUN_TARGET "avx512f,avx512bw,avx512vbmi2,popcnt"
constexpr size_t kAvx512Step = 64;

// 64 bytes read at a token. They are all literals when every escape among them is one of a
// literal pair (escape escape) that lies wholly inside.
struct Avx512Step {
  __m512i bytes;
  uint64_t escapesAt;
  uint64_t pairStarts;
  bool literalsOnly;
};

__attribute__((target(AVX512_RUN_TARGET))) inline Avx512Step ReadAvx512Step(const uint8_t* in, __m512i escapes) {
  Avx512Step step;
  step.bytes = _mm512_loadu_si512(in);
  step.escapesAt = _mm512_cmpeq_epi8_mask(step.bytes, escapes);
  // The step starts at a token, so every run of escapes in it starts a token too.
  step.pairStarts = step.escapesAt & ~(step.escapesAt << 1);
  const uint64_t pairs = step.pairStarts | (step.pairStarts << 1);
  step.literalsOnly = ((step.escapesAt ^ pairs) | (step.pairStarts >> (kAvx512Step - 1))) == 0;
  return step;
}

// Writes the literals of a step of literals only: the second byte of each pair is dropped.
__attribute__((target(AVX512_RUN_TARGET))) inline uint8_t* WriteAvx512Step(const Avx512Step& step, uint8_t* op) {
  _mm512_storeu_si512(op, _mm512_maskz_compress_epi8(~(step.pairStarts << 1), step.bytes));
  return op + kAvx512Step - __builtin_popcountll(step.pairStarts);
}

// Data that does not compress is long runs of literals broken by a literal escape (escape escape)
// every few hundred bytes. Each 64-byte step takes those pairs in place, so that such data stays
// in this loop from one match to the next instead of leaving it, mispredicted, at every pair.
// Never inlined: in the token loop, the compiler's use of mask registers for its word arithmetic
// slowed text by a tenth.
__attribute__((target(AVX512_RUN_TARGET), noinline)) RunEnd CopyLongRunAvx512(const uint8_t* in, const uint8_t* inEnd,
                                                                              uint8_t* op, const uint8_t* outEnd,
                                                                              uint8_t escape) {
  // The input moves on by whole steps and the output by at most a step, so the room is counted in
  // steps only now and then.
  const uint8_t* from = in;
  uint8_t* to = op;
  auto stepsOfRoom = [&] { return std::min(inEnd - from, outEnd - to) / static_cast<ptrdiff_t>(kAvx512Step); };
  ptrdiff_t steps = stepsOfRoom();
  if (steps == 0) {
    return CopyLongRun(in, inEnd, op, outEnd, escape);
  }
  const __m512i escapes = _mm512_set1_epi8(static_cast<char>(escape));
  for (; steps > 0; steps = stepsOfRoom()) {
    // Two steps a round while both hold literals only: one branch for the two.
    for (; steps > 1; steps -= 2) {
      const Avx512Step first = ReadAvx512Step(from, escapes);
      const Avx512Step second = ReadAvx512Step(from + kAvx512Step, escapes);
      if (!(first.literalsOnly & second.literalsOnly)) {
        break;
      }
      to = WriteAvx512Step(second, WriteAvx512Step(first, to));
      from += 2 * kAvx512Step;
    }
    for (; steps > 0; --steps) {
      const Avx512Step step = ReadAvx512Step(from, escapes);
      if (!step.literalsOnly) {
        // A match, a run of more than two escapes, or a pair cut by the step's end: the literals
        // before the first escape are done here and the caller reads the token.
        _mm512_storeu_si512(to, step.bytes);
        const size_t literals = __builtin_ctzll(step.escapesAt);
        return {from + literals, to + literals};
      }
      to = WriteAvx512Step(step, to);
      from += kAvx512Step;
    }
  }
  return {from, to};
}
#endif

// Decodes while both margins hold, so that reading a token and writing past a short match or a
// literal word need no checks of their own; the rest is left to the careful loop. Made once per
// processor variant, each with its own direct call for long runs. False on a damaged block.
template <LongRunCopy copyLongRun>
bool DecodeWithMargins(const uint8_t*& in, const uint8_t* inEnd, uint8_t*& op, uint8_t* out, const uint8_t* outEnd,
                       uint8_t escape) {
  const uint64_t escapes = kLowBits * escape;
  while (inEnd - in >= kFastInputMargin && outEnd - op >= kFastOutputMargin) {
    // Tokens mostly follow tokens directly; the word search for the escape would add to the
    // chain of dependent loads from one token to the next.
    if (*in != escape) {
      size_t literals = CopyLiteralWord(in, op, escapes);
      if (literals < kWord) {
        in += literals;
        op += literals;
      } else {
        const RunEnd end = copyLongRun(in, inEnd, op, outEnd, escape);
        if (end.op == nullptr) {
          return false;
        }
        in = end.in;
        op = end.op;
      }
      continue;
    }

    uint32_t code = in[1];
    if (code == escape) {
      *op++ = escape;
      in += 2;
      continue;
    }
    uint32_t packed = code > escape ? code - 1u : code;
    uint32_t distanceClass = packed & kArchiveDistanceClassMask;
    size_t length = kArchiveMinMatch + (packed >> kArchiveLengthShift);
    const uint8_t* distanceAt = in + 2;
    if ((packed & kArchiveLongFlag) != 0) {
      length += kArchiveShortLengthSpan * *distanceAt++;
    }
    if (distanceClass == 3) {
      return false;
    }
    size_t distance = (LoadWord(distanceAt) & kDistanceMask[distanceClass]) + 1;
    in = distanceAt + distanceClass + 1;
    if (distance > static_cast<size_t>(op - out) || length > static_cast<size_t>(outEnd - op)) {
      return false;
    }
    if (distance >= kWideStep && length <= kShortMatch) {
      // Most matches: two fixed steps, whose bytes past the match lie within the margin.
      std::memcpy(op, op - distance, kWideStep);
      std::memcpy(op + kWideStep, op - distance + kWideStep, kWideStep);
    } else if (length >= kLongMatch && distance >= length) {
      // A long match clear of its own output: the C library's copy moves it fastest.
      std::memcpy(op, op - distance, length);
    } else if (distance >= kWideStep && length + kWideStep <= static_cast<size_t>(outEnd - op)) {
      CopyMatchInSteps<kWideStep>(op, distance, length);
    } else {
      CopyMatch(op, distance, length);
    }
    op += length;
  }
  return true;
}

// Decodes the tokens left after the loop with margins, checking each one's room. False on a
// damaged block.
bool DecodeCarefully(const uint8_t* in, const uint8_t* inEnd, uint8_t* op, uint8_t* out, uint8_t* outEnd,
                     uint8_t escape) {
  const uint64_t escapes = kLowBits * escape;
  while (in < inEnd) {
    // Tokens often follow one another directly: no literal run to look for.
    if (*in != escape) {
      size_t literals = CopyLiterals(in, inEnd, op, outEnd, escape, escapes);
      if (literals == kNoRoom) {
        return false;
      }
      op += literals;
      in += literals;
      if (in == inEnd) {
        break;
      }
    }

    Token token;
    if (!ReadToken(in, inEnd, escape, token)) {
      return false;
    }
    if (token.length == 0) {
      if (op == outEnd) {
        return false;
      }
      *op++ = escape;
      continue;
    }
    if (token.distance > static_cast<size_t>(op - out) || token.length > static_cast<size_t>(outEnd - op)) {
      return false;
    }
    const bool roomPast = token.length + kWideStep <= static_cast<size_t>(outEnd - op);
    if (token.distance >= kWideStep && roomPast) {
      CopyMatchInSteps<kWideStep>(op, token.distance, token.length);
    } else if (token.distance >= kWord && roomPast) {
      CopyMatchInSteps<kWord>(op, token.distance, token.length);
    } else {
      CopyMatch(op, token.distance, token.length);
    }
    op += token.length;
  }
  return op == outEnd;
}

// The whole decoder of one processor variant.
template <LongRunCopy copyLongRun>
int64_t Decode(const uint8_t* block, size_t available, uint8_t* out, size_t capacity) {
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

  const uint8_t* in = block + kArchiveBlockHeadSize;
  const uint8_t* const inEnd = block + head.blockSize;
  uint8_t* op = out;
  uint8_t* const outEnd = out + head.decodedSize;
  if (!DecodeWithMargins<copyLongRun>(in, inEnd, op, out, outEnd, head.escape) ||
      !DecodeCarefully(in, inEnd, op, out, outEnd, head.escape)) {
    return kArchiveDecodeFailed;
  }
  return head.decodedSize;
}

}  // namespace

std::vector<ArchiveDecoderVariant> ArchiveDecoderVariants() {
  std::vector<ArchiveDecoderVariant> variants = {{"portable", Decode<CopyLongRun>}};
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
      __builtin_cpu_supports("popcnt")) {
    variants.push_back({"avx512", Decode<CopyLongRunAvx512>});
  }
#endif
  return variants;
}

int64_t ArchiveDecompress(const uint8_t* block, size_t available, uint8_t* out, size_t capacity) {
  static const ArchiveDecodeFunction fastest = ArchiveDecoderVariants().back().decode;
  return fastest(block, available, out, capacity);
}

}  // namespace archive
