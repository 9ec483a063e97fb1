// The 12-byte key that scrambles every byte of a package archive by its file offset.
#pragma once
#include <cstddef>
#include <cstdint>

namespace archive {

constexpr size_t kArchiveKeySize = 12;

struct ArchiveKey {
  uint8_t bytes[kArchiveKeySize];

  // The key of a key string; null or empty gives the key of the default fill.
  // Only the first 12 bytes of a longer string take part.
  static ArchiveKey Make(const char* keyString);
  // The reader's fallback: twelve equal bytes, used without any transform.
  static ArchiveKey MakeSecondFixed();
  // XORs `size` bytes in place, byte i with bytes[(keyPosition + i) mod 12]; applying it twice
  // with the same position restores the data.
  static void Apply(void* data, size_t size, uint64_t keyPosition, const ArchiveKey& key);
};

}  // namespace archive
