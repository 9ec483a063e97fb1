#include "archive/archive_compress.h"

#include "archive/archive_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace archive {
namespace {

constexpr uint32_t kPrefixCount = 65536;  // first-level slots, keyed by two bytes
constexpr uint32_t kHeadsPerTable = 256;  // second-level heads, keyed by the third byte
constexpr uint32_t kSmallInput = 102400;
constexpr uint32_t kMediumInput = 0x300000;
constexpr uint32_t kSmallTableCount = 1;
constexpr uint32_t kMediumTableCount = 21845;
constexpr uint32_t kLargeTableCount = 65536;
constexpr uint32_t kMinRingSize = 512;
constexpr uint32_t kMaxRingSize = 1048576;
constexpr uint32_t kChainWalkLimit = 64;
constexpr uint32_t kSearchTail = 4;  // the last four positions are never searched
constexpr uint32_t kKeyBytes = 3;
constexpr uint32_t kNear = 256;      // distances below: class 0
constexpr uint32_t kMiddle = 65536;  // below: class 1; else class 2
constexpr uint32_t kBaseTokenSize = 3;
constexpr uint32_t kNone = 0;  // heads and links hold a position plus one
constexpr uint32_t kQuadBitsPerPosition = 16;  // few enough false alarms on data that never repeats
constexpr uint32_t kMinQuadWordBits = 6;  // the filter holds 2^bits words of 64 bits
constexpr uint32_t kMaxQuadWordBits = 20;
constexpr uint32_t kCountLanes = 4;
constexpr uint32_t kPrefetchAhead = 16;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr uint64_t kQuadHashFactor = 0x9E3779B97F4A7C15ull;  // 2^64 over the golden ratio

// The ring keeps the newest R positions, which are always nearer than the farthest distance, so
// the rule that unlinks far nodes never fires and is left out.
static_assert(kMaxRingSize < kArchiveMaxDistance, "ring nodes always lie within reach");

uint32_t TableCountFor(uint32_t size) {
  if (size < kSmallInput) return kSmallTableCount;
  if (size < kMediumInput) return kMediumTableCount;
  return kLargeTableCount;
}

uint32_t RingSizeFor(uint32_t size) {
  uint32_t ring = kMinRingSize;
  while (ring <= size && ring < kMaxRingSize) {
    ring *= 2;
  }
  return ring;
}

uint32_t DistanceClass(uint32_t distance) {
  if (distance < kNear) return 0;
  if (distance < kMiddle) return 1;
  return 2;
}

bool IsLong(uint32_t length) { return length - kArchiveMinMatch >= kArchiveShortLengthSpan; }

int Score(uint32_t length, uint32_t distance) {
  uint32_t tokenSize = kBaseTokenSize + (IsLong(length) ? 1 : 0) + DistanceClass(distance);
  return static_cast<int>(length) - static_cast<int>(tokenSize);
}

// Equal bytes at a and b, at most `limit`, compared a word at a time.
uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t length = 0;
  while (length + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) {
      return length + static_cast<uint32_t>(__builtin_ctzll(x ^ y) / 8);
    }
    length += 8;
  }
  while (length < limit && a[length] == b[length]) {
    ++length;
  }
  return length;
}

// The four-byte strings met so far at positions on two-byte chains, kept as hash bits: a clear bit
// proves that no node of such a chain can make a candidate. Two-byte chains are long on data that
// rarely repeats, and this spares almost every walk of them. Each string sets three bits of one
// word: one memory access, and a false alarm (a walk for nothing) on about one string in a hundred.
class SeenQuads {
 public:
  static size_t MemoryFor(uint32_t size) { return sizeof(uint64_t) << WordBitsFor(size); }

  SeenQuads(uint64_t* memory, uint32_t size) : wordBits_(WordBitsFor(size)), words_(memory) {
    std::memset(words_, 0, MemoryFor(size));
  }

  void Add(uint32_t quad) {
    uint64_t h = Hash(quad);
    words_[Word(h)] |= Bits(h);
  }
  bool MayContain(uint32_t quad) const {
    uint64_t h = Hash(quad);
    return (words_[Word(h)] & Bits(h)) == Bits(h);
  }
  const uint64_t* WordAddress(uint32_t quad) const { return words_ + Word(Hash(quad)); }

 private:
  static uint32_t WordBitsFor(uint32_t size) {
    uint32_t bits = kMinQuadWordBits;
    if (TableCountFor(size) == kPrefixCount) {
      return bits;  // every prefix gets a table, so no chain is keyed by two bytes
    }
    while (bits < kMaxQuadWordBits && (uint64_t{64} << bits) < uint64_t{kQuadBitsPerPosition} * size) {
      ++bits;
    }
    return bits;
  }
  static uint64_t Hash(uint32_t quad) { return quad * kQuadHashFactor; }
  size_t Word(uint64_t h) const { return h >> (64 - wordBits_); }
  static uint64_t Bits(uint64_t h) {
    return uint64_t{1} << (h & 63) | uint64_t{1} << (h >> 6 & 63) | uint64_t{1} << (h >> 12 & 63);
  }

  const uint32_t wordBits_;
  uint64_t* const words_;
};

uint32_t LoadQuad(const uint8_t* at) {
  uint32_t quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

uint32_t LoadKey(const uint8_t* at) { return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16; }

// Zeroes `bytes` at `at`, which starts a huge page. Whole huge pages are handed back to the system
// instead, where it allows: heap memory is private and anonymous, so they read as zero when next
// touched (still as huge pages), and a table touched sparsely then costs only the pages it uses.
void ZeroPages(uint8_t* at, size_t bytes) {
  const size_t whole = bytes / kHugePage * kHugePage;
  if (whole == 0 || madvise(at, whole, MADV_DONTNEED) != 0) {
    std::memset(at, 0, bytes);
    return;
  }
  std::memset(at + whole, 0, bytes - whole);
}

// The chains of earlier positions. Positions are inserted one after another from 0, so the ring of
// R nodes always holds the R newest positions and the node of position p is p mod R: a node needs
// only its older link, and a chain ends at the first position that has left the ring.
//
// When every prefix owns a second-level table (large inputs), which table a prefix got changes
// nothing, so the tables are one direct index by the three bytes, zeroed at once; otherwise a table
// is cleared when it is handed out, and small inputs touch only what they use.
class Chains {
 public:
  // The tables come first, where the memory starts a huge page.
  static size_t MemoryFor(uint32_t size) {
    return sizeof(uint32_t) * (size_t{kHeadsPerTable} * TableCountFor(size) + kPrefixCount + RingSizeFor(size)) +
           kPrefixCount;
  }

  // `memory` holds MemoryFor(size) bytes and starts a huge page when they fill one.
  Chains(uint8_t* memory, uint32_t size)
      : ringMask_(RingSizeFor(size) - 1),
        tableCount_(TableCountFor(size)),
        direct_(tableCount_ == kPrefixCount),
        tables_(reinterpret_cast<uint32_t*>(memory)),
        slots_(tables_ + size_t{kHeadsPerTable} * tableCount_),
        older_(slots_ + kPrefixCount),
        ownsTable_(reinterpret_cast<uint8_t*>(older_ + ringMask_ + 1)) {
    // Links are written before they are read.
    if (direct_) {
      ZeroPages(memory, sizeof(uint32_t) * kHeadsPerTable * tableCount_);
      return;
    }
    std::memset(slots_, 0, sizeof(uint32_t) * kPrefixCount);
    std::memset(ownsTable_, 0, kPrefixCount);
  }

  // The head of the chain for the three bytes at `at`, handing out a table when one is free.
  uint32_t* HeadFor(const uint8_t* at) {
    if (direct_) {
      return tables_ + LoadKey(at);
    }
    uint32_t prefix = at[0] | (uint32_t{at[1]} << 8);
    if (ownsTable_[prefix] == 0) {
      if (tablesUsed_ == tableCount_) {
        return slots_ + prefix;
      }
      ownsTable_[prefix] = 1;
      slots_[prefix] = tablesUsed_++;
      std::memset(Table(slots_[prefix]), 0, sizeof(uint32_t) * kHeadsPerTable);
    }
    return Table(slots_[prefix]) + at[2];
  }

  // Where the chain head of a position ahead lies, to be prefetched: heads lie far apart.
  const uint32_t* HeadAddress(const uint8_t* at) const {
    if (direct_) {
      return tables_ + LoadKey(at);
    }
    uint32_t prefix = at[0] | (uint32_t{at[1]} << 8);
    return ownsTable_[prefix] != 0 ? Table(slots_[prefix]) + at[2] : slots_ + prefix;
  }

  // Whether `head` is a first-level slot: the chain of every position with its two bytes.
  bool IsTwoByte(const uint32_t* head) const { return head >= slots_ && head < slots_ + kPrefixCount; }
  uint32_t Older(uint32_t ref) const { return older_[(ref - 1) & ringMask_]; }

  // Links at or below this one stand for positions that have left the ring, searching at `position`.
  uint32_t Gone(uint32_t position) const { return position > ringMask_ ? position - ringMask_ - 1 : kNone; }

  void Insert(uint32_t* head, uint32_t position) {
    older_[position & ringMask_] = *head;
    *head = position + 1;
  }

 private:
  uint32_t* Table(uint32_t table) const { return tables_ + size_t{kHeadsPerTable} * table; }

  const uint32_t ringMask_;
  const uint32_t tableCount_;
  const bool direct_;
  uint32_t* const tables_;  // the second-level tables, or the direct index
  uint32_t* const slots_;   // first-level slots: a table's number, or the head of a two-byte chain
  uint32_t* const older_;   // by position mod R: the link to the next older node of its chain
  uint8_t* const ownsTable_;
  uint32_t tablesUsed_ = 0;
};

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Walks the chain from its newest node; the first candidate with the highest score wins.
Match FindMatch(const Chains& chains, const uint32_t* head, const uint8_t* input, uint32_t i, uint32_t size) {
  Match best;
  int bestScore = -1;
  const uint32_t limit = std::min(kArchiveMaxMatch, size - i);
  const uint32_t gone = chains.Gone(i);
  uint32_t ref = *head;
  for (uint32_t visited = 0; visited < kChainWalkLimit && ref > gone; ++visited, ref = chains.Older(ref)) {
    const uint32_t position = ref - 1;
    const uint8_t* earlier = input + position;
    // Older nodes are never nearer, so only a longer match can score higher: the four bytes that
    // end one byte past the best so far rule out most.
    const uint32_t probe = best.length < kArchiveMinMatch ? 0 : best.length + 1 - sizeof(uint32_t);
    if (LoadQuad(earlier + probe) != LoadQuad(input + i + probe)) {
      continue;
    }
    uint32_t length = MatchLength(earlier, input + i, limit);
    if (length < kArchiveMinMatch) {
      continue;
    }
    uint32_t distance = i - position;
    int score = Score(length, distance);
    if (score > bestScore) {
      bestScore = score;
      best = {length, distance};
      if (length == limit) {
        break;  // nothing further can be longer
      }
    }
  }
  return best;
}

class TokenWriter {
 public:
  TokenWriter(uint8_t* out, uint8_t escape) : out_(out), escape_(escape) {}

  void Literal(uint8_t byte) {
    *out_++ = byte;
    if (byte == escape_) {
      *out_++ = escape_;
    }
  }

  void Match(uint32_t length, uint32_t distance) {
    uint32_t extra = length - kArchiveMinMatch;
    bool isLong = IsLong(length);
    uint32_t distanceClass = DistanceClass(distance);
    uint32_t packed = (extra % kArchiveShortLengthSpan) << kArchiveLengthShift |
                      (isLong ? kArchiveLongFlag : 0) | distanceClass;
    *out_++ = escape_;
    *out_++ = static_cast<uint8_t>(packed >= escape_ ? packed + 1 : packed);
    if (isLong) {
      *out_++ = static_cast<uint8_t>(extra / kArchiveShortLengthSpan);
    }
    uint32_t stored = distance - 1;
    for (uint32_t k = 0; k <= distanceClass; ++k) {
      *out_++ = static_cast<uint8_t>(stored >> (8 * k));
    }
  }

  uint8_t* End() const { return out_; }

 private:
  uint8_t* out_;
  const uint8_t escape_;
};

uint8_t ChooseEscape(const uint8_t* input, uint32_t size) {
  // Four sets of counters, so that a run of one value does not wait on its own last increment.
  uint32_t counts[kCountLanes][256] = {};
  uint32_t i = 0;
  for (; i + kCountLanes <= size; i += kCountLanes) {
    for (uint32_t lane = 0; lane < kCountLanes; ++lane) {
      ++counts[lane][input[i + lane]];
    }
  }
  for (; i < size; ++i) {
    ++counts[0][input[i]];
  }
  uint32_t escape = 0;
  uint32_t fewest = UINT32_MAX;
  for (uint32_t value = 0; value < 256; ++value) {
    uint32_t count = counts[0][value] + counts[1][value] + counts[2][value] + counts[3][value];
    if (count <= fewest) {
      fewest = count;
      escape = value;  // ties go to the highest value
    }
  }
  return static_cast<uint8_t>(escape);
}

// Working sets of megabytes are touched sparsely, and where a fresh page is costly to touch (as in
// some virtual machines) that cost dominates; huge pages cut the number of pages 512-fold.
class Workspace {
 public:
  explicit Workspace(size_t bytes) {
    const bool huge = bytes >= kHugePage;
    block_.reset(new (std::nothrow) uint8_t[bytes + (huge ? kHugePage : 0)]);
    start_ = block_.get();
    if (huge && start_ != nullptr) {
      start_ += (kHugePage - reinterpret_cast<uintptr_t>(start_) % kHugePage) % kHugePage;
      madvise(start_, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // only a hint
    }
  }
  uint8_t* Start() const { return start_; }

 private:
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* start_ = nullptr;
};

}  // namespace

uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size) {
  ArchiveCompressedBlock head{size, 0, ChooseEscape(input, size)};
  TokenWriter tokens(output + kArchiveBlockHeadSize, head.escape);
  uint32_t i = 0;
  if (size > kSearchTail) {
    const size_t chainBytes = Chains::MemoryFor(size);
    Workspace memory(chainBytes + SeenQuads::MemoryFor(size));
    if (memory.Start() == nullptr) {
      return kArchiveCompressFailed;
    }
    Chains chains(memory.Start(), size);
    SeenQuads seen(reinterpret_cast<uint64_t*>(memory.Start() + chainBytes), size);
    auto insert = [&](uint32_t* chain, uint32_t p) {
      chains.Insert(chain, p);
      if (chains.IsTwoByte(chain) && p + sizeof(uint32_t) <= size) {
        seen.Add(LoadQuad(input + p));
      }
    };
    while (i + kSearchTail < size) {
      if (i + kPrefetchAhead + sizeof(uint32_t) <= size) {
        // In this loop, not in a helper: GCC deems a helper that only prefetches free of effects
        // and drops its call.
        __builtin_prefetch(chains.HeadAddress(input + i + kPrefetchAhead));
        __builtin_prefetch(seen.WordAddress(LoadQuad(input + i + kPrefetchAhead)));
      }
      uint32_t* chain = chains.HeadFor(input + i);
      Match match;
      if (!chains.IsTwoByte(chain) || seen.MayContain(LoadQuad(input + i))) {
        match = FindMatch(chains, chain, input, i, size);
      }
      insert(chain, i);
      if (match.length == 0) {
        tokens.Literal(input[i++]);
        continue;
      }
      tokens.Match(match.length, match.distance);
      uint32_t end = i + match.length;
      // Positions inside the match join their chains too, while three bytes remain to key them.
      if (end < size) {
        for (uint32_t p = i + 1; p < end && p + kKeyBytes - 1 < size; ++p) {
          insert(chains.HeadFor(input + p), p);
        }
      }
      i = end;
    }
  }
  for (; i < size; ++i) {
    tokens.Literal(input[i]);
  }

  head.blockSize = static_cast<uint32_t>(tokens.End() - output);
  StoreRecord(output, head);
  return head.blockSize;
}

}  // namespace archive
