#include "package/archive_compress.h"

#include "package/archive_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace pkg {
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
constexpr uint32_t kKeyHashFactor = 0x9E3779B1u;              // 2^32 over the golden ratio
constexpr uint32_t kKeySlotsPerNode = 4;  // keyed heads stay at most half full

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

// The chains of earlier positions. Positions are inserted one after another from 0, so the ring of
// R nodes always holds the R newest positions and the node of position p is p mod R: a node needs
// only its older link, and a chain ends at the first position that has left the ring.
//
// When every prefix would own a second-level table (large inputs), every chain is keyed by its
// three bytes and the tables would be a direct index of 16M heads, 64 MiB touched at random. The
// heads are then kept instead in an open-addressed table of 4R slots, each holding the newest
// position of its key (the key is read back from the input). Only positions in the ring count, so
// when the table is half full it is rebuilt from the ring alone.
class Chains {
 public:
  static size_t MemoryFor(uint32_t size) {
    return sizeof(uint32_t) * (RingSizeFor(size) + kPrefixCount + HeadCountFor(size)) + kPrefixCount;
  }

  // `memory` holds MemoryFor(size) bytes, aligned for uint32_t.
  Chains(uint8_t* memory, const uint8_t* input, uint32_t size)
      : input_(input),
        ringMask_(RingSizeFor(size) - 1),
        tableCount_(TableCountFor(size)),
        keyed_(tableCount_ == kPrefixCount),
        slotMask_(HeadCountFor(size) - 1),
        older_(reinterpret_cast<uint32_t*>(memory)),
        heads_(older_ + ringMask_ + 1),
        ownsTable_(reinterpret_cast<uint8_t*>(heads_ + kPrefixCount + HeadCountFor(size))) {
    // Links are written before they are read, and second-level tables are cleared when handed
    // out, so a large input touches only what it uses.
    std::memset(heads_, 0, sizeof(uint32_t) * kPrefixCount);
    std::memset(ownsTable_, 0, kPrefixCount);
    if (keyed_) {
      ClearSlots();
    }
  }

  // The head of the chain for the three bytes at `at`, handing out a table when one is free.
  uint32_t HeadFor(const uint8_t* at) {
    if (keyed_) {
      if (keysHeld_ > slotMask_ / 2) {
        Rebuild();
      }
      return Claim(LoadKey(at));
    }
    uint32_t prefix = at[0] | (uint32_t{at[1]} << 8);
    if (ownsTable_[prefix] == 0) {
      if (tablesUsed_ == tableCount_) {
        return prefix;
      }
      ownsTable_[prefix] = 1;
      heads_[prefix] = tablesUsed_++;
      std::memset(heads_ + TableStart(heads_[prefix]), 0, sizeof(uint32_t) * kHeadsPerTable);
    }
    return TableStart(heads_[prefix]) + at[2];
  }

  // Where the chain head of a position ahead lies, to be prefetched: heads lie far apart.
  const uint32_t* HeadAddress(const uint8_t* at) const {
    if (keyed_) {
      return slots_ + SlotFor(LoadKey(at));
    }
    uint32_t prefix = at[0] | (uint32_t{at[1]} << 8);
    return heads_ + (ownsTable_[prefix] != 0 ? TableStart(heads_[prefix]) + at[2] : prefix);
  }

  static bool IsTwoByte(uint32_t head) { return head < kPrefixCount; }
  uint32_t Newest(uint32_t head) const { return heads_[head]; }
  uint32_t Older(uint32_t ref) const { return older_[(ref - 1) & ringMask_]; }

  // Links at or below this one stand for positions that have left the ring, searching at `position`.
  uint32_t Gone(uint32_t position) const { return position > ringMask_ ? position - ringMask_ - 1 : kNone; }

  void Insert(uint32_t head, uint32_t position) {
    older_[position & ringMask_] = heads_[head];
    heads_[head] = position + 1;
    inserted_ = position + 1;
  }

 private:
  static uint32_t HeadCountFor(uint32_t size) {
    uint32_t tables = TableCountFor(size);
    return tables == kPrefixCount ? kKeySlotsPerNode * RingSizeFor(size) : kHeadsPerTable * tables;
  }
  static size_t TableStart(uint32_t table) { return kPrefixCount + size_t{kHeadsPerTable} * table; }

  uint32_t SlotFor(uint32_t key) const { return (key * kKeyHashFactor) >> __builtin_clz(slotMask_); }

  // The head of `key`: its own slot, or the empty slot that it takes (counted at once, since its
  // position is inserted next).
  uint32_t Claim(uint32_t key) {
    for (uint32_t slot = SlotFor(key);; slot = (slot + 1) & slotMask_) {
      uint32_t ref = slots_[slot];
      if (ref == kNone) {
        ++keysHeld_;
        return kPrefixCount + slot;
      }
      if (LoadKey(input_ + ref - 1) == key) {
        return kPrefixCount + slot;
      }
    }
  }

  void ClearSlots() {
    std::memset(slots_, 0, sizeof(uint32_t) * (slotMask_ + 1));
    keysHeld_ = 0;
  }

  // Keys whose newest position has left the ring head empty chains; dropping them changes no walk.
  void Rebuild() {
    ClearSlots();
    for (uint32_t p = Gone(inserted_); p < inserted_; ++p) {
      heads_[Claim(LoadKey(input_ + p))] = p + 1;
    }
  }

  const uint8_t* const input_;
  const uint32_t ringMask_;
  const uint32_t tableCount_;
  const bool keyed_;
  const uint32_t slotMask_;
  uint32_t* const older_;  // by position mod R: the link to the next older node of its chain
  uint32_t* const heads_;  // first-level slots, then the second-level tables or the keyed slots
  uint32_t* const slots_ = heads_ + kPrefixCount;
  uint8_t* const ownsTable_;
  uint32_t tablesUsed_ = 0;
  uint32_t keysHeld_ = 0;
  uint32_t inserted_ = 0;  // positions inserted so far
};

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Walks the chain from its newest node; the first candidate with the highest score wins.
Match FindMatch(const Chains& chains, uint32_t head, const uint8_t* input, uint32_t i, uint32_t size) {
  Match best;
  int bestScore = -1;
  const uint32_t limit = std::min(kArchiveMaxMatch, size - i);
  const uint32_t gone = chains.Gone(i);
  uint32_t ref = chains.Newest(head);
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
    const size_t quadBytes = SeenQuads::MemoryFor(size);
    Workspace memory(quadBytes + Chains::MemoryFor(size));
    if (memory.Start() == nullptr) {
      return kArchiveCompressFailed;
    }
    SeenQuads seen(reinterpret_cast<uint64_t*>(memory.Start()), size);
    Chains chains(memory.Start() + quadBytes, input, size);
    auto insert = [&](uint32_t chain, uint32_t p) {
      chains.Insert(chain, p);
      if (Chains::IsTwoByte(chain) && p + sizeof(uint32_t) <= size) {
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
      uint32_t chain = chains.HeadFor(input + i);
      Match match;
      if (!Chains::IsTwoByte(chain) || seen.MayContain(LoadQuad(input + i))) {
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

}  // namespace pkg
