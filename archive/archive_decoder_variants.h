// The decoder's processor variants, so that the tests and the fuzz target run each one; they give
// the same results as ArchiveDecompress, which uses the last.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace archive {

using ArchiveDecodeFunction = int64_t (*)(const uint8_t* block, size_t available, uint8_t* out, size_t capacity);

struct ArchiveDecoderVariant {
  const char* name;
  ArchiveDecodeFunction decode;
};

// The variants this processor can run, the portable one first and the fastest last.
std::vector<ArchiveDecoderVariant> ArchiveDecoderVariants();

}  // namespace archive
