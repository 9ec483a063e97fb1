#include "archive/archive_block_bound.h"

#include <cstring>
#include <new>

#include "archive/archive_format.h"

namespace archive {
namespace {

constexpr uint32_t kBitsPerPosition = 16;  // few enough false alarms to keep the bound near
constexpr uint32_t kMinBitsLog2 = 6;
constexpr uint32_t kMaxBitsLog2 = 28;  // 32 MB: larger inputs get a looser bound
constexpr uint32_t kQuadHashFactor = 0x9E3779B1u;  // 2^32 over the golden ratio

uint32_t LoadQuad(const uint8_t* at) {
  uint32_t quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

}  // namespace

// A match of length L saves at most L - 3 bytes (its token takes 3 or more), and each of the L - 3 positions from its start
// begins four bytes that occurred before. Matches never overlap, so the bytes saved are at most
// the positions whose four bytes occurred before; a filter of the quads seen counts them, some
// more through its false alarms, which only lowers the bound. Literals and escapes cost a byte or
// more each.
uint32_t ArchiveBlockSizeAtLeast(const uint8_t* input, uint32_t size, std::vector<uint64_t>& filter) {
  static_assert(kArchiveMinMatch == sizeof(uint32_t), "positions are told by their four bytes");
  uint32_t bitsLog2 = kMinBitsLog2;
  while (bitsLog2 < kMaxBitsLog2 && (uint64_t{1} << bitsLog2) < uint64_t{size} * kBitsPerPosition) {
    ++bitsLog2;
  }
  const size_t words = (size_t{1} << bitsLog2) / 64;
  try {
    filter.assign(words, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  uint64_t* seen = filter.data();
  uint32_t repeated = 0;
  for (uint32_t i = 0; i + sizeof(uint32_t) <= size; ++i) {
    uint32_t bit = (LoadQuad(input + i) * kQuadHashFactor) >> (32 - bitsLog2);
    uint64_t mask = uint64_t{1} << (bit % 64);
    uint64_t& word = seen[bit / 64];
    repeated += (word & mask) != 0;
    word |= mask;
  }
  return kArchiveBlockHeadSize + size - repeated;
}

}  // namespace archive
