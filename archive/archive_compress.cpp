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
constexpr uint32_t kFilterBytesPerPosition = 2;  // few enough false alarms on data that never repeats
constexpr uint32_t kFullNodeFields = 3;  // older link, the link to the node, position: the ring these tables replace
constexpr uint32_t kCountLanes = 4;
constexpr uint32_t kPrefetchAhead = 16;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr uint64_t kQuadHashFactor = 0x9E3779B97F4A7C15ull;  // 2^64 over the golden ratio
constexpr size_t kCacheLine = 64;
constexpr int kFilterBitsPerString = 3;
constexpr uint32_t kFilterGrace = 16384;  // positions coded before a block's share is judged
constexpr uint64_t kMaskStepFactor = 6364136223846793005ull;  // a full-period step of 64-bit states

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

uint32_t LoadQuad(const uint8_t* at) {
  uint32_t quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

uint32_t LoadKey(const uint8_t* at) { return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16; }

// Bytes of each working table for an input of `size` bytes.
struct TableSizes {
  size_t heads = 0;    // the second-level tables, or the direct index
  size_t older = 0;    // the ring's links
  size_t slots = 0;    // first-level slots and the flags of the prefixes that own a table
  size_t filter = 0;   // the four-byte strings met, as hash bits
  size_t repeats = 0;  // one bit per position

  TableSizes() = default;
  explicit TableSizes(uint32_t size)
      : heads(sizeof(uint32_t) * size_t{kHeadsPerTable} * TableCountFor(size)),
        older(sizeof(uint32_t) * size_t{RingSizeFor(size)}),
        slots((sizeof(uint32_t) + sizeof(uint8_t)) * size_t{kPrefixCount}),
        repeats(sizeof(uint64_t) * (size_t{size} / 64 + 1)) {
    // The filter and the bits take no more than the ring's nodes would with all their fields.
    const size_t nodeFieldsSpared = older * (kFullNodeFields - 1);
    const size_t spare = nodeFieldsSpared > repeats ? nodeFieldsSpared - repeats : 0;
    filter = std::max(sizeof(uint64_t), std::min(size_t{kFilterBytesPerPosition} * size, spare) / sizeof(uint64_t) *
                                            sizeof(uint64_t));
  }
};

// The working memory of one thread, kept from call to call, so that a thread compressing file
// after file neither faults in fresh pages nor clears its chain heads for each file: a head holds
// its position plus one plus a base that grows with every call, so that every head left by an
// earlier call reads as empty. The memory only grows, to the largest input met; where it is large
// it is asked for as huge pages, since a table touched sparsely then costs few page faults.
class Workspace {
 public:
  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // False when the memory for `size` cannot be had.
  bool Prepare(uint32_t size) {
    const TableSizes need(size);
    if (need.heads > capacity_.heads || need.older > capacity_.older || need.filter > capacity_.filter ||
        need.repeats > capacity_.repeats) {
      TableSizes grown = capacity_;
      grown.heads = std::max(grown.heads, need.heads);
      grown.older = std::max(grown.older, need.older);
      grown.slots = need.slots;
      grown.filter = std::max(grown.filter, need.filter);
      grown.repeats = std::max(grown.repeats, need.repeats);
      if (!Map(grown)) {
        return false;
      }
    }
    if (nextBase_ + size >= uint64_t{UINT32_MAX}) {
      std::memset(heads_, 0, capacity_.heads);
      nextBase_ = 0;
    }
    base_ = static_cast<uint32_t>(nextBase_);
    nextBase_ += uint64_t{size} + 1;
    return true;
  }

  uint32_t* Heads() const { return reinterpret_cast<uint32_t*>(heads_); }
  uint32_t* Older() const { return reinterpret_cast<uint32_t*>(heads_ + capacity_.heads); }
  uint32_t* Slots() const { return reinterpret_cast<uint32_t*>(heads_ + capacity_.heads + capacity_.older); }
  uint8_t* OwnsTable() const { return reinterpret_cast<uint8_t*>(Slots() + kPrefixCount); }
  uint64_t* Filter() const { return reinterpret_cast<uint64_t*>(heads_ + FilterOffset()); }
  uint64_t* Repeats() const { return reinterpret_cast<uint64_t*>(heads_ + FilterOffset() + capacity_.filter); }
  uint32_t Base() const { return base_; }

 private:
  size_t FilterOffset() const {
    const size_t end = capacity_.heads + capacity_.older + capacity_.slots;
    return (end + kCacheLine - 1) / kCacheLine * kCacheLine;
  }

  // Every head of fresh memory empty, base 0.
  bool Map(const TableSizes& capacity) {
    block_.reset();
    capacity_ = capacity;
    const size_t bytes = FilterOffset() + capacity_.filter + capacity_.repeats;
    block_.reset(new (std::nothrow) uint8_t[bytes + kHugePage]);
    if (block_ == nullptr) {
      capacity_ = TableSizes();
      return false;
    }
    heads_ = block_.get() + (kHugePage - reinterpret_cast<uintptr_t>(block_.get()) % kHugePage) % kHugePage;
    madvise(heads_, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // only a hint
    std::memset(heads_, 0, capacity_.heads);
    nextBase_ = 0;
    return true;
  }

  std::unique_ptr<uint8_t[]> block_;
  uint8_t* heads_ = nullptr;  // the block's first huge page
  TableSizes capacity_;
  uint64_t nextBase_ = 0;
  uint32_t base_ = 0;
};

// The three bits that a string sets in its filter word, by hash: a table is cheaper than shifts.
constexpr uint32_t kFilterMasks = 1024;
struct FilterMasks {
  uint64_t masks[kFilterMasks] = {};
  constexpr FilterMasks() {
    uint64_t state = kQuadHashFactor;
    for (uint64_t& mask : masks) {
      while (__builtin_popcountll(mask) < kFilterBitsPerString) {
        state = state * kMaskStepFactor + kQuadHashFactor;
        mask |= uint64_t{1} << (state >> 58);
      }
    }
  }
};
constexpr FilterMasks kFilterBits;

// Which positions' four bytes may have occurred at an earlier position, found in one pass with a
// filter of hash bits (three bits of one word per string: one memory access). A clear bit proves
// that no earlier position matches there, so the search is skipped; and a position whose four
// strings that may hold it are all clear is covered by no match: it must become a literal, which
// makes a lower bound of the block's size. Until the pass runs, every position may repeat.
class Repeats {
 public:
  Repeats(const Workspace& memory, uint32_t size) : memory_(memory), bits_(memory.Repeats()), size_(size) {
    std::fill(bits_, bits_ + size / 64 + 1, ~uint64_t{0});
  }

  bool Filtered() const { return filtered_; }

  void Filter(const uint8_t* input) {
    filtered_ = true;
    const size_t words = TableSizes(size_).filter / sizeof(uint64_t);
    uint64_t* filter = memory_.Filter();
    std::memset(filter, 0, words * sizeof(uint64_t));
    const uint32_t strings = size_ - (sizeof(uint32_t) - 1);
    uint32_t previous = ~LoadQuad(input);
    uint32_t q = 0;
    for (uint32_t k = 0; k <= size_ / 64; ++k) {
      uint64_t word = 0;
      for (const uint32_t stop = std::min(strings, q + 64); q < stop; ++q) {
        // The filter's words lie far apart: the one of a string ahead is fetched early.
        if (q + kPrefetchAhead < strings) {
          __builtin_prefetch(WordOf(filter, words, LoadQuad(input + q + kPrefetchAhead)));
        }
        // A run repeats the string one byte back, which spares the filter: it holds that string.
        const uint32_t quad = LoadQuad(input + q);
        const bool seen = quad == previous || Seen(filter, words, quad);
        previous = quad;
        word |= uint64_t{seen} << (q % 64);
      }
      bits_[k] = word;
    }
  }

  bool MayRepeat(uint32_t p) const { return (bits_[p / 64] >> (p % 64) & 1) != 0; }

  // Whether a match may cover position p: one of the strings at p - 3 to p may repeat.
  bool MayBeCovered(uint32_t p) const {
    for (uint32_t q = p >= sizeof(uint32_t) - 1 ? p - (sizeof(uint32_t) - 1) : 0; q <= p; ++q) {
      if (MayRepeat(q)) {
        return true;
      }
    }
    return false;
  }

  // The positions from `from` on that no match can cover.
  uint32_t CountUncoverable(uint32_t from) const {
    uint32_t count = 0;
    uint64_t before = from >= 64 ? bits_[from / 64 - 1] : 0;
    for (uint32_t k = from / 64; k <= size_ / 64; ++k) {
      const uint64_t w = bits_[k];
      const uint64_t covered = w | (w << 1 | before >> 63) | (w << 2 | before >> 62) | (w << 3 | before >> 61);
      const uint32_t valid = std::min<uint32_t>(64, size_ - k * 64);
      uint64_t mask = valid == 64 ? ~uint64_t{0} : (uint64_t{1} << valid) - 1;
      if (k == from / 64) {
        mask &= ~uint64_t{0} << (from % 64);
      }
      count += static_cast<uint32_t>(__builtin_popcountll(~covered & mask));
      before = w;
    }
    return count;
  }

 private:
  static uint64_t* WordOf(uint64_t* filter, size_t words, uint32_t quad) {
    return filter + (((quad * kQuadHashFactor) >> 32) * words >> 32);
  }

  // Whether the string was added before; adds it.
  static bool Seen(uint64_t* filter, size_t words, uint32_t quad) {
    const uint64_t h = quad * kQuadHashFactor;
    uint64_t& at = *WordOf(filter, words, quad);
    const uint64_t b = kFilterBits.masks[(h ^ h >> 32) % kFilterMasks];
    const bool seen = (at & b) == b;
    at |= b;
    return seen;
  }

  const Workspace& memory_;
  uint64_t* const bits_;
  const uint32_t size_;
  bool filtered_ = false;
};

// The chains of earlier positions. Positions are inserted one after another from 0, so the ring of
// R nodes always holds the R newest positions and the node of position p is p mod R: a node needs
// only its older link, and a chain ends at the first position that has left the ring.
//
// When every prefix owns a second-level table (large inputs), which table a prefix got changes
// nothing, so the tables are one direct index by the three bytes.
class Chains {
 public:
  Chains(const Workspace& memory, uint32_t size)
      : ringMask_(RingSizeFor(size) - 1),
        tableCount_(TableCountFor(size)),
        direct_(tableCount_ == kPrefixCount),
        base_(memory.Base()),
        tables_(memory.Heads()),
        slots_(memory.Slots()),
        older_(memory.Older()),
        ownsTable_(memory.OwnsTable()) {
    // Links are written before they are read, and heads from earlier calls read as empty.
    if (!direct_) {
      std::memset(slots_, 0, sizeof(uint32_t) * kPrefixCount);
      std::memset(ownsTable_, 0, kPrefixCount);
    }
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
    }
    return Table(slots_[prefix]) + at[2];
  }

  // Whether every second-level table is handed out: from now on new prefixes chain on two bytes.
  bool TablesRunOut() const { return tablesUsed_ == tableCount_; }

  // Where the chain head of a position ahead lies, to be prefetched: heads lie far apart.
  const uint32_t* HeadAddress(const uint8_t* at) const {
    if (direct_) {
      return tables_ + LoadKey(at);
    }
    uint32_t prefix = at[0] | (uint32_t{at[1]} << 8);
    return ownsTable_[prefix] != 0 ? Table(slots_[prefix]) + at[2] : slots_ + prefix;
  }

  uint32_t PositionOf(uint32_t ref) const { return ref - base_ - 1; }
  uint32_t Older(uint32_t ref) const { return older_[PositionOf(ref) & ringMask_]; }

  // Links at or below this one stand for positions that have left the ring, searching at
  // `position`, or for earlier calls.
  uint32_t Gone(uint32_t position) const { return base_ + (position > ringMask_ ? position - ringMask_ - 1 : 0); }

  void Insert(uint32_t* head, uint32_t position) {
    older_[position & ringMask_] = *head;
    *head = base_ + position + 1;
  }

 private:
  uint32_t* Table(uint32_t table) const { return tables_ + size_t{kHeadsPerTable} * table; }

  const uint32_t ringMask_;
  const uint32_t tableCount_;
  const bool direct_;
  const uint32_t base_;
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
  // Older nodes are never nearer, so only a longer match can score higher: the four bytes that
  // end one byte past the best so far rule out most.
  uint32_t probe = 0;
  uint32_t wanted = LoadQuad(input + i);
  uint32_t ref = *head;
  for (uint32_t visited = 0, next; visited < kChainWalkLimit && ref > gone; ++visited, ref = next) {
    // The walk waits on each link: it is asked for before the compare, whichever way that goes.
    next = chains.Older(ref);
    const uint32_t position = chains.PositionOf(ref);
    const uint8_t* earlier = input + position;
    if (LoadQuad(earlier + probe) != wanted) {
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
      probe = length + 1 - sizeof(uint32_t);
      wanted = LoadQuad(input + i + probe);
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

}  // namespace

uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size, uint32_t limit) {
  ArchiveCompressedBlock head{size, 0, ChooseEscape(input, size)};
  TokenWriter tokens(output + kArchiveBlockHeadSize, head.escape);
  auto written = [&] { return static_cast<uint64_t>(tokens.End() - output); };
  uint32_t i = 0;
  if (size > kSearchTail) {
    static thread_local Workspace memory;
    if (!memory.Prepare(size)) {
      return kArchiveCompressFailed;
    }
    Chains chains(memory, size);
    const bool limited = limit < ArchiveCompressBound(size);
    Repeats repeats(memory, size);
    // Literals still to come at the positions that no match can cover, once the first pass has
    // run: the block is at least the bytes written and these.
    uint32_t literalsAhead = 0;
    while (i + kSearchTail < size) {
      if (i + kPrefetchAhead + kKeyBytes <= size) {
        // In this loop, not in a helper: GCC deems a helper that only prefetches free of effects
        // and drops its call.
        __builtin_prefetch(chains.HeadAddress(input + i + kPrefetchAhead));
      }
      uint32_t* chain = chains.HeadFor(input + i);
      // The first pass pays once chains keyed by two bytes, long on data that rarely repeats, are
      // walked, or once a block with a limit runs above its share of the input, to be given up
      // early; it would only slow the coding of data that compresses well.
      if (!repeats.Filtered() && (chains.TablesRunOut() || (limited && i >= kFilterGrace &&
                                                             written() * size > uint64_t{limit} * i))) {
        repeats.Filter(input);
        literalsAhead = limited ? repeats.CountUncoverable(i) : 0;
      }
      Match match;
      if (repeats.MayRepeat(i)) {
        match = FindMatch(chains, chain, input, i, size);
      }
      chains.Insert(chain, i);
      if (match.length == 0) {
        if (literalsAhead != 0 && !repeats.MayBeCovered(i)) {
          --literalsAhead;
        }
        tokens.Literal(input[i++]);
      } else {
        tokens.Match(match.length, match.distance);
        uint32_t end = i + match.length;
        // Positions inside the match join their chains too, while three bytes remain to key them.
        if (end < size) {
          for (uint32_t p = i + 1; p < end && p + kKeyBytes - 1 < size; ++p) {
            chains.Insert(chains.HeadFor(input + p), p);
          }
        }
        i = end;
      }
      if (written() + literalsAhead > limit) {
        return kArchiveCompressOverLimit;
      }
    }
  }
  for (; i < size; ++i) {
    tokens.Literal(input[i]);
  }
  if (written() > limit) {
    return kArchiveCompressOverLimit;
  }

  head.blockSize = static_cast<uint32_t>(written());
  StoreRecord(output, head);
  return head.blockSize;
}

}  // namespace archive
