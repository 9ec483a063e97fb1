#include "package/archive_compress.h"

#include "package/archive_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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
constexpr uint32_t kEmpty = 0;  // heads and links hold an index plus one

// A ring node stands for one earlier position. `link` names what points to it: a head (below
// headCount) or the `next` of another node (headCount + node); plus one, 0 when the node is free.
struct Node {
  uint32_t next;
  uint32_t link;
  uint32_t position;
};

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

class Chains {
 public:
  static size_t MemoryFor(uint32_t size) {
    return sizeof(Node) * RingSizeFor(size) +
           sizeof(uint32_t) * (kPrefixCount + size_t{kHeadsPerTable} * TableCountFor(size)) + kPrefixCount;
  }

  // `memory` holds MemoryFor(size) bytes, aligned for Node.
  Chains(uint8_t* memory, uint32_t size)
      : ringSize_(RingSizeFor(size)),
        tableCount_(TableCountFor(size)),
        headCount_(kPrefixCount + kHeadsPerTable * tableCount_),
        nodes_(reinterpret_cast<Node*>(memory)),
        heads_(reinterpret_cast<uint32_t*>(nodes_ + ringSize_)),
        ownsTable_(reinterpret_cast<uint8_t*>(heads_ + headCount_)) {
    for (uint32_t n = 0; n < ringSize_; ++n) {
      nodes_[n].link = kEmpty;
    }
    // Second-level tables are cleared when handed out, so a large input touches only those it uses.
    std::memset(heads_, 0, sizeof(uint32_t) * kPrefixCount);
    std::memset(ownsTable_, 0, kPrefixCount);
  }

  // The head of the chain for the three bytes at `at`, handing out a table when one is free.
  uint32_t HeadFor(const uint8_t* at) {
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

  uint32_t Newest(uint32_t head) const { return heads_[head]; }
  const Node& At(uint32_t ref) const { return nodes_[ref - 1]; }

  void Insert(uint32_t head, uint32_t position) {
    uint32_t n = ringIndex_;
    if (nodes_[n].link != kEmpty) {
      Unlink(n + 1);
    }
    Node& node = nodes_[n];
    node.next = heads_[head];
    node.position = position;
    node.link = head + 1;
    if (node.next != kEmpty) {
      nodes_[node.next - 1].link = headCount_ + n + 1;
    }
    heads_[head] = n + 1;
    ringIndex_ = (n + 1) & (ringSize_ - 1);
  }

  void Unlink(uint32_t ref) {
    Node& node = nodes_[ref - 1];
    uint32_t link = node.link - 1;
    if (link < headCount_) {
      heads_[link] = node.next;
    } else {
      nodes_[link - headCount_].next = node.next;
    }
    if (node.next != kEmpty) {
      nodes_[node.next - 1].link = node.link;
    }
    node.link = kEmpty;
  }

 private:
  uint32_t TableStart(uint32_t table) const { return kPrefixCount + kHeadsPerTable * table; }

  const uint32_t ringSize_;
  const uint32_t tableCount_;
  const uint32_t headCount_;
  Node* const nodes_;
  uint32_t* const heads_;  // first-level slots, then the second-level tables
  uint8_t* const ownsTable_;
  uint32_t tablesUsed_ = 0;
  uint32_t ringIndex_ = 0;
};

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Walks the chain from its newest node; the first candidate with the highest score wins.
Match FindMatch(Chains& chains, uint32_t head, const uint8_t* input, uint32_t i, uint32_t size) {
  Match best;
  int bestScore = -1;
  const uint32_t limit = std::min(kArchiveMaxMatch, size - i);
  uint32_t ref = chains.Newest(head);
  for (uint32_t visited = 0; visited < kChainWalkLimit && ref != kEmpty; ++visited) {
    const Node& node = chains.At(ref);
    uint32_t current = ref;
    ref = node.next;
    uint32_t distance = i - node.position;
    if (distance >= kArchiveMaxDistance) {
      chains.Unlink(current);
      continue;
    }
    const uint8_t* earlier = input + node.position;
    // Older nodes are never nearer, so only a longer match can score higher: one byte rules out most.
    if (best.length != 0 && earlier[best.length] != input[i + best.length]) {
      continue;
    }
    uint32_t length = MatchLength(earlier, input + i, limit);
    if (length < kArchiveMinMatch) {
      continue;
    }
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
  uint32_t counts[256] = {};
  for (uint32_t i = 0; i < size; ++i) {
    ++counts[input[i]];
  }
  uint32_t escape = 0;
  for (uint32_t value = 1; value < 256; ++value) {
    if (counts[value] <= counts[escape]) {
      escape = value;  // ties go to the highest value
    }
  }
  return static_cast<uint8_t>(escape);
}

}  // namespace

uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size) {
  std::unique_ptr<uint8_t[]> memory;
  if (size > kSearchTail) {
    memory.reset(new (std::nothrow) uint8_t[Chains::MemoryFor(size)]);
    if (memory == nullptr) {
      return kArchiveCompressFailed;
    }
  }
  ArchiveCompressedBlock head{size, 0, ChooseEscape(input, size)};
  TokenWriter tokens(output + kArchiveBlockHeadSize, head.escape);
  uint32_t i = 0;
  if (memory != nullptr) {
    Chains chains(memory.get(), size);
    while (i + kSearchTail < size) {
      uint32_t chain = chains.HeadFor(input + i);
      Match match = FindMatch(chains, chain, input, i, size);
      chains.Insert(chain, i);
      if (match.length == 0) {
        tokens.Literal(input[i++]);
        continue;
      }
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
  }
  for (; i < size; ++i) {
    tokens.Literal(input[i]);
  }

  head.blockSize = static_cast<uint32_t>(tokens.End() - output);
  StoreRecord(output, head);
  return head.blockSize;
}

}  // namespace pkg
