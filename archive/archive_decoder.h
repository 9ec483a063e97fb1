// The one decoder of ArchiveCompressedBlock, used by the archive reader and by the writer's tests.
#pragma once
#include <cstddef>
#include <cstdint>

#include "archive/archive_format.h"

namespace archive {

constexpr int64_t kArchiveDecodeFailed = -1;
// A long match token takes 4 bytes and yields at most kArchiveMaxMatch.
constexpr uint64_t kArchiveMostDecodedPerByte = kArchiveMaxMatch / 4 + 1;

// The most bytes that a block of `blockSize` bytes can decode to; a block shorter than its head
// decodes to nothing. A larger claimed size is damage, refused before anything of that size is
// allocated.
constexpr uint64_t ArchiveMostDecodedSize(uint64_t blockSize) {
  return blockSize < kArchiveBlockHeadSize
             ? 0
             : (blockSize - kArchiveBlockHeadSize) * kArchiveMostDecodedPerByte;
}

// Decodes the block at `block`, of which `available` bytes may be read, into `out`, which holds
// `capacity` bytes. Returns the block's decodedSize. With `out` null, only the head is read.
// A damaged block (a size that does not add up, a block ending inside a token, distance class 3,
// a match reaching before the output or past decodedSize, decodedSize above `capacity`) gives
// kArchiveDecodeFailed; nothing outside the two buffers is read or written.
int64_t ArchiveDecompress(const uint8_t* block, size_t available, uint8_t* out, size_t capacity);

}  // namespace archive
