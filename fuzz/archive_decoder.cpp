// Feeds arbitrary bytes to the block decoder as one ArchiveCompressedBlock.
#include "package/archive_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
constexpr int64_t kLargestOutput = 1 << 20;  // keeps each run quick; sizes above are skipped
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t decodedSize = pkg::ArchiveDecompress(data, size, nullptr, 0);
  if (decodedSize < 0 || decodedSize > kLargestOutput) {
    return 0;
  }
  // Exactly as large as the block asks for, so any write past it is caught.
  std::unique_ptr<uint8_t[]> out(new uint8_t[decodedSize == 0 ? 1 : decodedSize]);
  pkg::ArchiveDecompress(data, size, out.get(), static_cast<size_t>(decodedSize));
  return 0;
}
