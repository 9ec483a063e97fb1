/*
 * Builds the archive's 12-byte XOR key and applies it to data. Make repeats the key string across
 * the slots, using a fixed fill when the string is null or empty, and passes each byte through a
 * fixed invertible operation chosen by its slot. Apply XORs bytes with the slot given by their
 * file position, so any slice can be unscrambled on its own, and applying the key twice restores
 * the data.
 */
#include "archive/archive_key.h"

#include <cstring>

namespace archive {
namespace {

constexpr uint8_t kDefaultFill = 0x5B;
constexpr uint8_t kSecondFixedFill = 0xC7;

constexpr uint8_t Invert(uint8_t b) { return static_cast<uint8_t>(~b); }
constexpr uint8_t SwapNibbles(uint8_t b) { return static_cast<uint8_t>((b << 4) | (b >> 4)); }
constexpr uint8_t RotateLeft(uint8_t b, int bits) {
  return static_cast<uint8_t>((b << bits) | (b >> (8 - bits)));
}

// One fixed invertible operation per key position; reader and writer must agree on all twelve.
uint8_t TransformAt(size_t position, uint8_t b) {
  switch (position) {
    case 0: return Invert(b);
    case 1: return SwapNibbles(b);
    case 2: return RotateLeft(b, 3);
    case 3: return b ^ 0xA5;
    case 4: return RotateLeft(Invert(b), 1);
    case 5: return SwapNibbles(b) ^ 0x3C;
    case 6: return RotateLeft(b, 5);
    case 7: return b ^ 0x5A;
    case 8: return SwapNibbles(Invert(b));
    case 9: return RotateLeft(b, 2) ^ 0x96;
    case 10: return SwapNibbles(b);
    default: return Invert(RotateLeft(b, 7));
  }
}

}  // namespace

ArchiveKey ArchiveKey::Make(const char* keyString) {
  ArchiveKey key;
  size_t length = keyString == nullptr ? 0 : std::strlen(keyString);
  for (size_t i = 0; i < kArchiveKeySize; ++i) {
    // For example, the key string "ab" fills the slots a, b, a, b, and so on before each one is
    // transformed.
    uint8_t fill = length == 0 ? kDefaultFill : static_cast<uint8_t>(keyString[i % length]);
    key.bytes[i] = TransformAt(i, fill);
  }
  return key;
}

// Every byte is the same fill, with no per-slot transform.
ArchiveKey ArchiveKey::MakeSecondFixed() {
  ArchiveKey key;
  std::memset(key.bytes, kSecondFixedFill, kArchiveKeySize);
  return key;
}

void ArchiveKey::Apply(void* data, size_t size, uint64_t keyPosition, const ArchiveKey& key) {
  auto* bytes = static_cast<uint8_t*>(data);
  size_t i = 0;
  // For example, keyPosition 10 and size 30: bytes 0 and 1 use slots 10 and 11, bytes 2 to 25 go
  // as two 12-byte chunks, and bytes 26 to 29 use slots 0 to 3.
  size_t slot = keyPosition % kArchiveKeySize;
  for (; i < size && slot != 0; ++i) {
    bytes[i] ^= key.bytes[slot];
    slot = (slot + 1) % kArchiveKeySize;
  }
  // From a multiple of 12 on, the key is three whole words.
  uint32_t words[3];
  std::memcpy(words, key.bytes, kArchiveKeySize);
  for (; i + kArchiveKeySize <= size; i += kArchiveKeySize) {
    uint32_t chunk[3];
    std::memcpy(chunk, bytes + i, kArchiveKeySize);
    chunk[0] ^= words[0];
    chunk[1] ^= words[1];
    chunk[2] ^= words[2];
    std::memcpy(bytes + i, chunk, kArchiveKeySize);
  }
  // The tail always starts at slot 0 because the earlier loops end on a key boundary.
  for (size_t k = 0; i < size; ++i, ++k) {
    bytes[i] ^= key.bytes[k];
  }
}

}  // namespace archive
