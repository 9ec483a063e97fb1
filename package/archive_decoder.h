// The one decoder of ArchiveCompressedBlock, used by the archive reader and by the writer's tests.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pkg {

constexpr int64_t kArchiveDecodeFailed = -1;

// Decodes the block at `block`, of which `available` bytes may be read, into `out`, which holds
// `capacity` bytes. Returns the block's decodedSize. With `out` null, only the head is read.
// A damaged block (a size that does not add up, a block ending inside a token, distance class 3,
// a match reaching before the output or past decodedSize, decodedSize above `capacity`) gives
// kArchiveDecodeFailed; nothing outside the two buffers is read or written.
int64_t ArchiveDecompress(const uint8_t* block, size_t available, uint8_t* out, size_t capacity);

}  // namespace pkg
