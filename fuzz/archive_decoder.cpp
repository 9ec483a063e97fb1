// Feeds arbitrary bytes to the block decoder as one ArchiveCompressedBlock, through each processor
// variant of it that this machine runs: they must agree on the result and on the bytes.
#include "archive/archive_decoder.h"
#include "archive/archive_decoder_variants.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr int64_t kLargestOutput = 1 << 20;  // keeps each run quick; sizes above are skipped
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<archive::ArchiveDecoderVariant> variants =
      archive::ArchiveDecoderVariants();
  int64_t decodedSize = archive::ArchiveDecompress(data, size, nullptr, 0);
  if (decodedSize < 0 || decodedSize > kLargestOutput) {
    return 0;
  }
  // Exactly as large as the block asks for, so any write past it is caught.
  const size_t capacity = static_cast<size_t>(decodedSize);
  std::unique_ptr<uint8_t[]> first(new uint8_t[capacity == 0 ? 1 : capacity]);
  std::unique_ptr<uint8_t[]> other(new uint8_t[capacity == 0 ? 1 : capacity]);
  const int64_t result = variants.front().decode(data, size, first.get(), capacity);
  for (size_t k = 1; k < variants.size(); ++k) {
    if (variants[k].decode(data, size, other.get(), capacity) != result ||
        (result >= 0 && std::memcmp(first.get(), other.get(), capacity) != 0)) {
      __builtin_trap();
    }
  }
  return 0;
}
