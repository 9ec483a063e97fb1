#include "archive/archive_compress.h"

#include "archive/archive_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <sys/mman.h>

namespace archive {
namespace {

constexpr uint32_t kPrefixCount = 65536;  // first-level slots, keyed by two bytes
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
constexpr uint32_t kLiveFilters = 2;  // the current ring's strings, and those of the ring before
constexpr uint32_t kDirectSegmentRings = 3;  // positions searched per sorting, in rings, where every prefix owns a table
constexpr uint32_t kKeyBits = 8 * kKeyBytes;
constexpr uint32_t kSmallWindowBits = 20;  // a window this small sorts by two digits of 12 bits
constexpr uint32_t kTwoByteKey = 0xFFFF;
constexpr uint32_t kThreeByteKey = 0xFFFFFF;
constexpr uint32_t kThirdBytes = 256;  // chain heads of a second-level table
constexpr uint32_t kLinkedInput = 16384;  // below, linking the chains beats sorting them (measured)
constexpr uint32_t kWalkedBitsPerPosition = 8;
constexpr uint32_t kMinWalkedBits = 4096;
constexpr uint32_t kMaxWalkedBits = 1u << 24;  // one bit per three-byte key
constexpr uint32_t kCountLanes = 4;
constexpr uint32_t kPrefetchAhead = 16;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr uint32_t kCacheLineNodes = 16;  // sorted positions in a cache line
constexpr uint32_t kMaxPeriod = 4;         // of the stretches that repeat themselves: one pixel, one sample
constexpr uint32_t kStretchMargin = kChainWalkLimit * kMaxPeriod + kSearchTail;
constexpr uint32_t kMinStretch = 4 * kStretchMargin;
constexpr uint32_t kStretchSampleStep = 256;  // a stretch of the least length spans several samples
constexpr uint32_t kStretchProbe = 16;        // bytes compared at a sample
constexpr uint32_t kPlaceBits = 22;  // a place in the sorted positions, or a position in the window
constexpr uint32_t kPlaceMask = (1u << kPlaceBits) - 1;
constexpr uint64_t kQuadHashFactor = 0x9E3779B97F4A7C15ull;  // 2^64 over the golden ratio
constexpr size_t kCacheLine = 64;
constexpr int kFilterBitsPerString = 3;
constexpr uint32_t kFilterGrace = 16384;  // positions coded before a block's share is judged
constexpr uint64_t kMaskStepFactor = 6364136223846793005ull;  // a full-period step of 64-bit states

// The ring keeps the newest R positions, which are always nearer than the farthest distance, so
// the rule that unlinks far nodes never fires and is left out.
static_assert(kMaxRingSize < kArchiveMaxDistance, "ring nodes always lie within reach");
static_assert(uint64_t{kChainWalkLimit} << kPlaceBits <= UINT32_MAX, "a place and its chain's depth share a word");
static_assert((kDirectSegmentRings + 1) * kMaxRingSize <= 1u << kPlaceBits, "every place of the largest window fits");
static_assert(kMediumInput <= (kDirectSegmentRings + 1) * kMaxRingSize, "a whole input sorted at once is no larger a window");
static_assert(kLinkedInput <= kSmallInput && kLinkedInput <= kMaxRingSize,
              "inputs with linked chains have one second-level table, and the ring holds them whole");
static_assert(kSmallWindowBits < kPlaceBits && kPlaceBits < 8 * sizeof(uint32_t), "a position and a digit share a word");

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

uint64_t LoadWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Equal bytes at a and b, at most `limit`, compared a word at a time.
uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t length = 0;
  while (length + 8 <= limit) {
    const uint64_t x = LoadWord(a + length);
    const uint64_t y = LoadWord(b + length);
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

// Positions from 0 on that are searched and keyed: the last four positions never are.
uint32_t SearchedCount(uint32_t size) { return size > kSearchTail ? size - kSearchTail : 0; }

// Positions searched per sorting of the chains: the whole input below the size where every prefix
// owns a table, which takes no more memory than the larger inputs' window; else a stretch of
// rings, each sorting also holding the ring before. A position is sorted once per window that
// holds it, so the fewer windows the better.
uint32_t SegmentFor(uint32_t size) {
  if (TableCountFor(size) != kLargeTableCount) return SearchedCount(size);
  return kDirectSegmentRings * kMaxRingSize;
}

// Positions that one sorting holds.
uint32_t WindowFor(uint32_t size) {
  const uint32_t segment = SegmentFor(size);
  const uint32_t searched = SearchedCount(size);
  return segment == searched ? searched : std::min(searched, segment + RingSizeFor(size));
}

// Positions whose strings one filter of strings met holds: all, when the ring holds them all,
// else a ring's.
uint32_t EpochFor(uint32_t size) { return size <= RingSizeFor(size) ? size + 1 : RingSizeFor(size); }

// Words of each filter of strings met.
size_t FilterWordsFor(uint32_t size) {
  return std::max(size_t{1}, size_t{kFilterBytesPerPosition} * std::min(size, EpochFor(size)) / sizeof(uint64_t));
}

// Filters of strings met that are in use at once.
uint32_t LiveFiltersFor(uint32_t size) {
  return std::min(kLiveFilters, size / EpochFor(size) + 1);
}

// Bits that mark the chains searches may walk: a power of two, about a byte a position.
uint32_t WalkedBitsFor(uint32_t size) {
  uint32_t bits = kMinWalkedBits;
  while (bits < uint64_t{size} * kWalkedBitsPerPosition && bits < kMaxWalkedBits) {
    bits *= 2;
  }
  return bits;
}

// Whether an input's chains are linked rather than sorted: a small input's sort costs digit tables
// larger than the input, where linking costs one pass.
bool LinksChains(uint32_t size) { return size < kLinkedInput; }

// Bytes of each working table for an input of `size` bytes.
struct TableSizes {
  size_t sorted = 0;   // each of three: the positions by chain key, the sort's scratch, and each
                       // position's place in the sorted positions
  size_t filter = 0;   // the four-byte strings met, as hash bits
  size_t repeats = 0;  // one bit per position
  size_t walked = 0;   // the chains that searches may walk, as hash bits
  size_t heads = 0;    // where chains are linked: the newest position of each chain

  TableSizes() = default;
  explicit TableSizes(uint32_t size)
      : sorted(sizeof(uint32_t) * size_t{WindowFor(size)}),
        filter(sizeof(uint64_t) * FilterWordsFor(size) * LiveFiltersFor(size)),
        repeats(sizeof(uint64_t) * (size_t{size} / 64 + 1)),
        walked(WalkedBitsFor(size) / 8),
        heads(LinksChains(size) ? sizeof(uint32_t) * (kPrefixCount + kThirdBytes) : 0) {}

  // All of them in one block, the filters starting on a cache line.
  size_t Bytes() const { return HeadsOffset() + heads; }
  size_t FilterOffset() const { return (3 * sorted + kCacheLine - 1) / kCacheLine * kCacheLine; }
  size_t HeadsOffset() const { return FilterOffset() + filter + repeats + walked; }

  bool Holds(const TableSizes& need) const {
    return need.sorted <= sorted && need.filter <= filter && need.repeats <= repeats && need.walked <= walked &&
           need.heads <= heads;
  }
};

// The working memory of one thread, kept from call to call, so that a thread compressing file
// after file does not fault in fresh pages for each file. It only grows, to the largest input
// met; where it is large it is asked for as huge pages, since its tables are read out of order.
class Workspace {
 public:
  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // False when the memory for `size` cannot be had.
  bool Prepare(uint32_t size) {
    const TableSizes need(size);
    if (capacity_.Holds(need)) {
      return true;
    }
    TableSizes grown = need;
    grown.sorted = std::max(capacity_.sorted, need.sorted);
    grown.filter = std::max(capacity_.filter, need.filter);
    grown.repeats = std::max(capacity_.repeats, need.repeats);
    grown.walked = std::max(capacity_.walked, need.walked);
    grown.heads = std::max(capacity_.heads, need.heads);
    block_.reset();
    capacity_ = TableSizes();
    const size_t bytes = grown.Bytes();
    block_.reset(new (std::nothrow) uint8_t[bytes + kHugePage]);
    if (block_ == nullptr) {
      return false;
    }
    capacity_ = grown;
    start_ = block_.get() + (kHugePage - reinterpret_cast<uintptr_t>(block_.get()) % kHugePage) % kHugePage;
    madvise(start_, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // only a hint
    std::memset(Heads(), 0, grown.heads);  // any value would do (see LinkedChains), but none is read unset
    return true;
  }

  uint32_t* Sorted() const { return reinterpret_cast<uint32_t*>(start_); }
  uint32_t* Scratch() const { return reinterpret_cast<uint32_t*>(start_ + capacity_.sorted); }
  uint32_t* Index() const { return reinterpret_cast<uint32_t*>(start_ + 2 * capacity_.sorted); }
  uint64_t* Filter() const { return reinterpret_cast<uint64_t*>(start_ + capacity_.FilterOffset()); }
  uint64_t* Repeats() const {
    return reinterpret_cast<uint64_t*>(start_ + capacity_.FilterOffset() + capacity_.filter);
  }
  uint64_t* Walked() const {
    return reinterpret_cast<uint64_t*>(start_ + capacity_.FilterOffset() + capacity_.filter + capacity_.repeats);
  }
  uint32_t* Heads() const { return reinterpret_cast<uint32_t*>(start_ + capacity_.HeadsOffset()); }

 private:
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* start_ = nullptr;  // the block's first huge page
  TableSizes capacity_;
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

  // A match comes from within the ring only, so a string counts as seen when it occurred less
  // than a ring back: each ring's length of positions adds its strings to a filter of its own, and
  // a string is looked up in its own and the one before. Data that repeats only farther back, as a
  // large file's parts may, is then skipped like data that never repeats.
  void Filter(const uint8_t* input) {
    filtered_ = true;
    const uint32_t epoch = EpochFor(size_);
    const size_t words = FilterWordsFor(size_);
    uint64_t* const filters = memory_.Filter();
    const uint32_t strings = size_ - (sizeof(uint32_t) - 1);
    uint32_t previous = ~LoadQuad(input);
    uint32_t span = UINT32_MAX;
    uint64_t* current = nullptr;
    const uint64_t* before = nullptr;
    for (uint32_t k = 0; k <= size_ / 64; ++k) {
      // Each ring of positions starts on a word of bits.
      if (k * 64 / epoch != span) {
        span = k * 64 / epoch;
        current = filters + span % kLiveFilters * words;
        before = span >= 1 ? filters + (span - 1) % kLiveFilters * words : nullptr;
        std::memset(current, 0, words * sizeof(uint64_t));  // its strings, if any, have left the ring
      }
      uint64_t word = 0;
      for (uint32_t q = k * 64, stop = std::min(strings, q + 64); q < stop; ++q) {
        // The filters' words lie far apart: the ones of a string ahead are fetched early.
        if (q + kPrefetchAhead < strings) {
          const uint32_t ahead = LoadQuad(input + q + kPrefetchAhead);
          __builtin_prefetch(WordOf(current, words, ahead));
          if (before != nullptr) __builtin_prefetch(WordOf(before, words, ahead));
        }
        // A run repeats the string one byte back, which spares the filters: they hold it.
        const uint32_t quad = LoadQuad(input + q);
        const bool seen =
            Add(current, words, quad) || quad == previous || (before != nullptr && Holds(before, words, quad));
        previous = quad;
        word |= uint64_t{seen} << (q % 64);
      }
      bits_[k] = word;
    }
  }

  bool MayRepeat(uint32_t p) const { return (bits_[p / 64] >> (p % 64) & 1) != 0; }

  // Calls `f` with each position below `end` that may repeat.
  template <class F>
  void ForEachMayRepeat(uint32_t end, F f) const {
    for (uint32_t k = 0; k * 64 < end; ++k) {
      for (uint64_t w = bits_[k]; w != 0; w &= w - 1) {
        const uint32_t p = k * 64 + static_cast<uint32_t>(__builtin_ctzll(w));
        if (p < end) {
          f(p);
        }
      }
    }
  }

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
  template <class Word>
  static Word* WordOf(Word* filter, size_t words, uint32_t quad) {
    return filter + (((quad * kQuadHashFactor) >> 32) * words >> 32);
  }

  static uint64_t MaskOf(uint32_t quad) {
    const uint64_t h = quad * kQuadHashFactor;
    return kFilterBits.masks[(h ^ h >> 32) % kFilterMasks];
  }

  static bool Holds(const uint64_t* filter, size_t words, uint32_t quad) {
    const uint64_t mask = MaskOf(quad);
    return (*WordOf(filter, words, quad) & mask) == mask;
  }

  // Whether the string was added before; adds it.
  static bool Add(uint64_t* filter, size_t words, uint32_t quad) {
    const uint64_t mask = MaskOf(quad);
    uint64_t& at = *WordOf(filter, words, quad);
    const bool held = (at & mask) == mask;
    at |= mask;
    return held;
  }

  const Workspace& memory_;
  uint64_t* const bits_;
  const uint32_t size_;
  bool filtered_ = false;
};

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// A walk's choice among the nodes of one chain, met newest first: the first candidate with the
// highest score. Older nodes are never nearer, so only a longer match can score higher: the four
// bytes that end one byte past the best so far rule out most.
class BestMatch {
 public:
  BestMatch(const uint8_t* input, uint32_t i, uint32_t size)
      : input_(input), i_(i), limit_(std::min(kArchiveMaxMatch, size - i)), wanted_(LoadQuad(input + i)) {}

  // Weighs the node at `position`; false once no node can do better.
  bool Weigh(uint32_t position) {
    const uint8_t* earlier = input_ + position;
    if (LoadQuad(earlier + probe_) != wanted_) {
      return true;
    }
    const uint32_t length = MatchLength(earlier, input_ + i_, limit_);
    const uint32_t distance = i_ - position;
    const int score = Score(length, distance);
    if (score > bestScore_) {
      bestScore_ = score;
      best_ = {length, distance};
      if (length == limit_) {
        return false;  // nothing further can be longer
      }
      probe_ = length + 1 - sizeof(uint32_t);
      wanted_ = LoadQuad(input_ + i_ + probe_);
    }
    return true;
  }

  Match Best() const { return best_; }

 private:
  const uint8_t* const input_;
  const uint32_t i_;
  const uint32_t limit_;
  uint32_t probe_ = 0;
  uint32_t wanted_;
  int bestScore_ = -1;
  Match best_;
};

// Stretches whose bytes repeat with a period of at most four: a run of one value, flat pixels,
// silence. Deep inside one, a walk meets the position one period back among its first four nodes,
// and the nodes before it, of other phases, match less than four bytes; that one and every node of
// its phase after it match up to where the period breaks, so the nearest wins: the walk's answer
// is known without walking. The positions there are then never walked to, so they need no
// sorting, which is most of the work on data that compresses this well.
class PeriodicStretches {
 public:
  struct Stretch {
    uint32_t start;
    uint32_t end;  // the first byte that breaks the period, or the input's end
    uint32_t period;
  };

  PeriodicStretches(const uint8_t* input, uint32_t size) {
    uint32_t from = 0;
    for (uint32_t p = kStretchSampleStep; p + kStretchProbe <= size; p += kStretchSampleStep) {
      if (p < from) {
        continue;
      }
      for (uint32_t period = 1; period <= kMaxPeriod; ++period) {
        if (std::memcmp(input + p, input + p - period, kStretchProbe) != 0) {
          continue;
        }
        uint32_t start = p;
        while (start >= from + sizeof(uint64_t) &&
               LoadWord(input + start - sizeof(uint64_t)) == LoadWord(input + start - sizeof(uint64_t) + period)) {
          start -= sizeof(uint64_t);
        }
        while (start > from && input[start - 1] == input[start - 1 + period]) {
          --start;
        }
        uint32_t end = p + kStretchProbe;
        while (end + sizeof(uint64_t) <= size && LoadWord(input + end) == LoadWord(input + end - period)) {
          end += sizeof(uint64_t);
        }
        while (end < size && input[end] == input[end - period]) {
          ++end;
        }
        if (end - start >= kMinStretch && LeastPeriod(input, start, period)) {
          stretches_.push_back({start, end, period});
          from = end;
          break;
        }
      }
    }
  }

  // Where the walk's answer is known: the stretch whose deep part holds a position, asked in
  // increasing order of positions.
  class Cursor {
   public:
    explicit Cursor(const PeriodicStretches& stretches) : stretches_(stretches.stretches_) { Next(); }

    const Stretch* DeepAt(uint32_t i) {
      while (i >= deepEnd_) {
        ++next_;
        Next();
      }
      return i >= deepStart_ ? &stretches_[next_] : nullptr;
    }

   private:
    void Next() {
      deepStart_ = deepEnd_ = UINT32_MAX;
      if (next_ < stretches_.size()) {
        deepStart_ = stretches_[next_].start + kStretchMargin;
        deepEnd_ = stretches_[next_].end - kStretchMargin;
      }
    }

    const std::vector<Stretch>& stretches_;
    size_t next_ = 0;
    uint32_t deepStart_ = 0;
    uint32_t deepEnd_ = 0;
  };

  // Calls `f` with each stretch of positions from `first` up to `end` that walks may reach.
  template <class F>
  void ForEachWalkable(uint32_t first, uint32_t end, F f) const {
    auto stretch = std::lower_bound(stretches_.begin(), stretches_.end(), first,
                                    [](const Stretch& s, uint32_t at) { return UnwalkedEnd(s) <= at; });
    for (; stretch != stretches_.end() && first < end; ++stretch) {
      const uint32_t skipFrom = std::min(end, std::max(first, stretch->start + kStretchMargin));
      f(first, skipFrom);
      first = std::max(first, UnwalkedEnd(*stretch));
    }
    if (first < end) {
      f(first, end);
    }
  }

  // In order of position; none overlap.
  const std::vector<Stretch>& All() const { return stretches_; }

  // The answer of the walk at i, deep in `stretch`.
  static Match DeepMatch(const Stretch& stretch, uint32_t i, uint32_t size) {
    return {std::min({kArchiveMaxMatch, size - i, stretch.end - i}), stretch.period};
  }

 private:
  // A walk from the stretch's tail or past it still reaches 64 nodes of each phase back.
  static uint32_t UnwalkedEnd(const Stretch& s) { return s.end - 2 * kStretchMargin; }

  // Whether `period` is the stretch's least: then its phases' four bytes differ, so a node of
  // another phase, even on the same chain, matches less than four bytes.
  static bool LeastPeriod(const uint8_t* input, uint32_t start, uint32_t period) {
    for (uint32_t a = 0; a < period; ++a) {
      for (uint32_t b = a + 1; b < period; ++b) {
        if (LoadQuad(input + start + a) == LoadQuad(input + start + b)) {
          return false;
        }
      }
    }
    return true;
  }

  std::vector<Stretch> stretches_;
};

// Which chain each position joins: the one of the three bytes at it while its two-byte prefix
// owns a second-level table, else the one of the prefix. A prefix is handed its table where it
// first occurs and keeps it, so one pass in position order tells which prefixes own one. Deep in
// a periodic stretch every prefix occurred one period back: the pass skips what walks skip.
class ChainKeys {
 public:
  ChainKeys(const uint8_t* input, uint32_t size, const PeriodicStretches& stretches) : input_(input) {
    const uint32_t tableCount = TableCountFor(size);
    if (tableCount == kPrefixCount) {
      return;
    }
    uint32_t used = 0;
    stretches.ForEachWalkable(0, SearchedCount(size), [&](uint32_t from, uint32_t to) {
      for (uint32_t p = from; p < to && used < tableCount; ++p) {
        const uint32_t prefix = LoadQuad(input + p) & kTwoByteKey;
        if (!Owns(prefix)) {
          owns_[prefix / 64] |= uint64_t{1} << (prefix % 64);
          if (++used == tableCount) {
            runOut_ = p;
          }
        }
      }
    });
    // Where the tables last, every prefix that occurs owns one.
    allOwn_ = runOut_ == UINT32_MAX;
  }

  // Whether every second-level table was handed out by position p: from there on new prefixes
  // chain on two bytes. Never where there is a table for every prefix.
  bool TablesRunOut(uint32_t p) const { return runOut_ <= p; }

  uint32_t KeyOf(uint32_t p) const {
    const uint32_t quad = LoadQuad(input_ + p);
    return quad & (allOwn_ || Owns(quad & kTwoByteKey) ? kThreeByteKey : kTwoByteKey);
  }

 private:
  bool Owns(uint32_t prefix) const { return (owns_[prefix / 64] >> (prefix % 64) & 1) != 0; }

  const uint8_t* const input_;
  bool allOwn_ = true;
  uint64_t owns_[kPrefixCount / 64] = {};
  uint32_t runOut_ = UINT32_MAX;
};

// The chains that searches may walk: those of the positions whose four bytes may repeat, as bits
// by a hash of the key. A chain of no search need not be sorted, and on data that rarely repeats
// that is most of them; a false alarm only sorts a chain that is never walked.
class WalkedChains {
 public:
  WalkedChains(const Workspace& memory, uint32_t size)
      : bits_(memory.Walked()), count_(WalkedBitsFor(size)), shift_(64 - __builtin_ctz(count_)) {}

  void Mark(const ChainKeys& keys, const Repeats& repeats, uint32_t searched) {
    std::fill(bits_, bits_ + count_ / 64, 0);
    repeats.ForEachMayRepeat(searched, [&](uint32_t p) {
      const uint32_t bit = BitOf(keys.KeyOf(p));
      bits_[bit / 64] |= uint64_t{1} << (bit % 64);
    });
  }

  bool Walked(uint32_t key) const {
    const uint32_t bit = BitOf(key);
    return (bits_[bit / 64] >> (bit % 64) & 1) != 0;
  }

 private:
  uint32_t BitOf(uint32_t key) const { return static_cast<uint32_t>((key * kQuadHashFactor) >> shift_); }

  uint64_t* const bits_;
  const uint32_t count_;
  const uint32_t shift_;
};

// The chains of a window of positions, each chain's positions side by side, oldest first: the
// window's positions sorted by key. A walk reads its chain from the searched position's own place
// backwards, so it waits on no link; and nothing is inserted as the coding goes, since the
// newest earlier positions of a chain are the ones just before a position's place.
class SortedChains {
 public:
  // Sorts the positions of walked chains only, when `walked` is given.
  SortedChains(const Workspace& memory, const ChainKeys& keys, const PeriodicStretches& stretches,
               const uint8_t* input, uint32_t size, const WalkedChains* walked)
      : keys_(keys),
        stretches_(stretches),
        walked_(walked),
        input_(input),
        size_(size),
        ring_(RingSizeFor(size)),
        sorted_(memory.Sorted()),
        scratch_(memory.Scratch()),
        index_(memory.Index()) {}

  // Sorts the next window once the search reaches its end: from a ring before i on.
  void Prepare(uint32_t i) {
    if (i >= end_) {
      Sort(i >= ring_ ? i - ring_ : 0, std::min(SearchedCount(size_), i + SegmentFor(size_)));
    }
  }

  // Fetches ahead where the chain of position i ends, with the line before it that the walk reads
  // next: a chain's place lies anywhere in the window.
  void FetchAhead(uint32_t i) const {
    if (i >= end_) {
      return;  // not sorted yet
    }
    const uint32_t place = index_[i - first_] & kPlaceMask;
    __builtin_prefetch(sorted_ + place);
    __builtin_prefetch(sorted_ + (place > kCacheLineNodes ? place - kCacheLineNodes : 0));
  }

  // Walks the chain of position i from its newest node: at most 64 nodes, within the ring. Out of
  // line, so that the coding loop's state does not push the walk's own out of registers.
  [[gnu::noinline]] Match Find(uint32_t i) const {
    BestMatch best(input_, i, size_);
    const uint32_t oldest = i >= ring_ ? i - ring_ : 0;
    const uint32_t place = index_[i - first_] & kPlaceMask;
    const uint32_t last = place - (index_[i - first_] >> kPlaceBits);
    for (uint32_t k = place; k-- > last;) {
      const uint32_t position = sorted_[k];
      if (position < oldest || !best.Weigh(position)) {
        break;  // the rest of the chain has left the ring, or can do no better
      }
    }
    return best.Best();
  }

 private:
  // Sorts the positions from `first` up to `end` that walks may reach, stably by key, in two
  // passes of one digit each, and notes for each its place and how many nodes of its chain lie
  // before it there.
  void Sort(uint32_t first, uint32_t end) {
    first_ = first;
    end_ = end;
    // The first pass carries each position's high digit beside it, so that the second reads no
    // input: the fewer bits a window's positions take, the more the high digit may, and the
    // fewer digit values two digits of a key make.
    const uint32_t positionBits = end - first <= 1u << kSmallWindowBits ? kSmallWindowBits : kPlaceBits;
    const uint32_t lowBits = kKeyBits - (8 * sizeof(uint32_t) - positionBits);
    const uint32_t lowMask = (1u << lowBits) - 1;
    const uint32_t positionMask = (1u << positionBits) - 1;
    // The positions to sort, with their keys, wait where the last pass alone writes.
    std::vector<uint32_t> low(size_t{1} << lowBits);
    std::vector<HighDigit> high(size_t{1} << (kKeyBits - lowBits));
    uint32_t count = 0;
    uint32_t* const keys = index_;
    stretches_.ForEachWalkable(first, end, [&](uint32_t from, uint32_t to) {
      for (uint32_t p = from; p < to; ++p) {
        const uint32_t key = keys_.KeyOf(p);
        if (walked_ == nullptr || walked_->Walked(key)) {
          sorted_[count] = p;
          keys[count++] = key;
          ++low[key & lowMask];
          ++high[key >> lowBits].next;
        }
      }
    });
    ToStarts(low, [](uint32_t& count) -> uint32_t& { return count; });
    ToStarts(high, [](HighDigit& digit) -> uint32_t& { return digit.next; });
    // After this pass each low digit's start has become where its positions end.
    for (uint32_t k = 0; k < count; ++k) {
      scratch_[low[keys[k] & lowMask]++] = (sorted_[k] - first) | (keys[k] >> lowBits) << positionBits;
    }
    // Within one high digit the positions come by low digit: a chain starts where that changes.
    uint32_t lowDigit = 0;
    for (uint32_t k = 0; k < count; ++k) {
      while (k >= low[lowDigit]) {
        ++lowDigit;
      }
      const uint32_t carried = scratch_[k];
      const uint32_t p = first + (carried & positionMask);
      HighDigit& digit = high[carried >> positionBits];
      const uint32_t place = digit.next++;
      if (digit.lastLow != lowDigit) {
        digit.lastLow = lowDigit;
        digit.chainStart = place;
      }
      sorted_[place] = p;
      index_[p - first] = place | std::min(place - digit.chainStart, kChainWalkLimit) << kPlaceBits;
    }
  }

  struct HighDigit {
    uint32_t next = 0;  // a count, then the place of the next position
    uint32_t lastLow = UINT32_MAX;  // none yet
    uint32_t chainStart = 0;
  };

  // Counts by digit value become the first place of each value.
  template <class Digit, class CountOf>
  static void ToStarts(std::vector<Digit>& digits, CountOf countOf) {
    uint32_t sum = 0;
    for (Digit& digit : digits) {
      uint32_t& count = countOf(digit);
      const uint32_t next = sum + count;
      count = sum;
      sum = next;
    }
  }

  const ChainKeys& keys_;
  const PeriodicStretches& stretches_;
  const WalkedChains* const walked_;
  const uint8_t* const input_;
  const uint32_t size_;
  const uint32_t ring_;
  uint32_t* const sorted_;
  uint32_t* const scratch_;
  uint32_t* const index_;  // by position less `first_`: its place in `sorted_`, and the nodes before it (at most 64)
  uint32_t first_ = 0;
  uint32_t end_ = 0;  // the positions from here on are not sorted yet
};

// The chains of an input that the ring holds whole and that has a single second-level table:
// each position linked to the newest earlier one of its chain, in one pass. A chain's head is
// kept by its key (two bytes, or the third byte after the one prefix that owns the table) and
// never cleared from call to call: a head counts when it names an earlier position with the same
// key, which no head left by an earlier input can, since every such position has replaced it.
class LinkedChains {
 public:
  LinkedChains(const Workspace& memory, const ChainKeys& keys, const uint8_t* input, uint32_t size)
      : input_(input), size_(size), links_(memory.Sorted()) {
    uint32_t* const heads = memory.Heads();
    for (uint32_t p = 0, searched = SearchedCount(size); p < searched; ++p) {
      const uint32_t key = keys.KeyOf(p);
      // The owning prefix chains on three bytes only, so its own two-byte head serves its third
      // byte 0.
      uint32_t& head = heads[key <= kTwoByteKey ? key : kPrefixCount + (key >> 16)];
      links_[p] = head < p && keys.KeyOf(head) == key ? head : kNoNode;
      head = p;
    }
  }

  void Prepare(uint32_t) const {}
  void FetchAhead(uint32_t) const {}

  // Walks the chain of position i from its newest node: at most 64 nodes.
  Match Find(uint32_t i) const {
    BestMatch best(input_, i, size_);
    uint32_t node = links_[i];
    for (uint32_t visited = 0; visited < kChainWalkLimit && node != kNoNode && best.Weigh(node); ++visited) {
      node = links_[node];
    }
    return best.Best();
  }

 private:
  static constexpr uint32_t kNoNode = UINT32_MAX;

  const uint8_t* const input_;
  const uint32_t size_;
  uint32_t* const links_;  // by position: the newest earlier position of its chain
};

// One call's input and output.
struct Block {
  uint8_t* output;
  const uint8_t* input;
  uint32_t size;
  uint32_t limit;
};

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

// Counts the bytes from `from` up to `end` in four sets of counters, so that a run of one value
// does not wait on its own last increment.
void CountBytes(uint32_t (&counts)[kCountLanes][256], const uint8_t* input, uint32_t from, uint32_t end) {
  uint32_t i = from;
  for (; i + kCountLanes <= end; i += kCountLanes) {
    for (uint32_t lane = 0; lane < kCountLanes; ++lane) {
      ++counts[lane][input[i + lane]];
    }
  }
  for (; i < end; ++i) {
    ++counts[0][input[i]];
  }
}

// The rarest byte value, the highest among equals. A periodic stretch's bytes are counted a phase
// at a time, each phase's byte recurring every period.
uint8_t ChooseEscape(const uint8_t* input, uint32_t size, const PeriodicStretches& stretches) {
  uint32_t counts[kCountLanes][256] = {};
  uint32_t from = 0;
  for (const PeriodicStretches::Stretch& stretch : stretches.All()) {
    CountBytes(counts, input, from, stretch.start);
    const uint32_t length = stretch.end - stretch.start;
    for (uint32_t phase = 0; phase < stretch.period; ++phase) {
      counts[0][input[stretch.start + phase]] += (length - phase + stretch.period - 1) / stretch.period;
    }
    from = stretch.end;
  }
  CountBytes(counts, input, from, size);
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

// Codes the positions from 0 that are searched, each by its chain's walk unless a periodic
// stretch or the filter tells the answer first. Returns the next position to code, or nothing
// when the block is given up.
template <class Chains>
std::optional<uint32_t> CodeSearched(const Block& block, Chains& chains, Repeats& repeats,
                                     const PeriodicStretches& stretches, TokenWriter& tokens) {
  const uint8_t* const input = block.input;
  const uint32_t size = block.size;
  const uint32_t limit = block.limit;
  auto written = [&] { return static_cast<uint64_t>(tokens.End() - block.output); };
  const bool limited = limit < ArchiveCompressBound(size);
  // Literals still to come at the positions that no match can cover, once the first pass has
  // run with a limit: the block is at least the bytes written and these.
  uint32_t literalsAhead = limited && repeats.Filtered() ? repeats.CountUncoverable(0) : 0;
  PeriodicStretches::Cursor cursor(stretches);
  PeriodicStretches::Cursor aheadCursor(stretches);
  const uint32_t searched = SearchedCount(size);
  uint32_t i = 0;
  while (i < searched) {
    chains.Prepare(i);
    if (!repeats.Filtered() && limited && i >= kFilterGrace && written() * size > uint64_t{limit} * i) {
      repeats.Filter(input);
      literalsAhead = repeats.CountUncoverable(i);
    }
    const uint32_t ahead = i + kPrefetchAhead;
    if (ahead < searched && repeats.MayRepeat(ahead) && aheadCursor.DeepAt(ahead) == nullptr) {
      chains.FetchAhead(ahead);
    }
    // Deep in a periodic stretch the four bytes at i always repeat: the filter agrees.
    Match match;
    if (const PeriodicStretches::Stretch* stretch = cursor.DeepAt(i)) {
      match = PeriodicStretches::DeepMatch(*stretch, i, size);
    } else if (repeats.MayRepeat(i)) {
      match = chains.Find(i);
    }
    if (match.length == 0) {
      if (literalsAhead != 0 && !repeats.MayBeCovered(i)) {
        --literalsAhead;
      }
      tokens.Literal(input[i++]);
    } else {
      tokens.Match(match.length, match.distance);
      i += match.length;
    }
    if (written() + literalsAhead > limit) {
      return std::nullopt;
    }
  }
  return i;
}

}  // namespace

size_t ArchiveCompressTableBytes(uint32_t size) { return TableSizes(size).Bytes(); }

uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size, uint32_t limit) {
  const PeriodicStretches stretches(input, size);
  ArchiveCompressedBlock head{size, 0, ChooseEscape(input, size, stretches)};
  TokenWriter tokens(output + kArchiveBlockHeadSize, head.escape);
  const Block block{output, input, size, limit};
  std::optional<uint32_t> next = 0;
  const uint32_t searched = SearchedCount(size);
  if (searched != 0) {
    static thread_local Workspace memory;
    if (!memory.Prepare(size)) {
      return kArchiveCompressFailed;
    }
    const ChainKeys keys(input, size, stretches);
    Repeats repeats(memory, size);
    if (LinksChains(size)) {
      LinkedChains chains(memory, keys, input, size);
      next = CodeSearched(block, chains, repeats, stretches, tokens);
    } else {
      // On data that meets every second-level table, and on large inputs, the first pass pays:
      // chains keyed by two bytes are long, and large files' parts repeat each other beyond the
      // ring or not at all, so most positions are neither searched nor their chains sorted. Else
      // it runs once a block with a limit runs above its share of the input, to be given up
      // early; before, it would only slow the coding of data that compresses well.
      WalkedChains walked(memory, size);
      const bool sortWalkedOnly = keys.TablesRunOut(searched - 1) || TableCountFor(size) == kLargeTableCount;
      if (sortWalkedOnly) {
        repeats.Filter(input);
        walked.Mark(keys, repeats, searched);
      }
      SortedChains chains(memory, keys, stretches, input, size, sortWalkedOnly ? &walked : nullptr);
      next = CodeSearched(block, chains, repeats, stretches, tokens);
    }
    if (!next) {
      return kArchiveCompressOverLimit;
    }
  }
  for (uint32_t i = *next; i < size; ++i) {
    tokens.Literal(input[i]);
  }
  const uint64_t written = tokens.End() - output;
  if (written > limit) {
    return kArchiveCompressOverLimit;
  }

  head.blockSize = static_cast<uint32_t>(written);
  StoreRecord(output, head);
  return head.blockSize;
}

}  // namespace archive
