// How small a compressed block can be at best, found far faster than compressing: files that can
// never pay, such as pictures and sounds packed already, are stored without a trial.
#pragma once
#include <cstdint>
#include <vector>

namespace archive {

// A lower bound of the blockSize that ArchiveCompress gives for `size` bytes of `input`, or 0 when
// its working memory cannot be had. `filter` is its working memory, kept by the caller for the
// next call.
uint32_t ArchiveBlockSizeAtLeast(const uint8_t* input, uint32_t size, std::vector<uint64_t>& filter);

}  // namespace archive
