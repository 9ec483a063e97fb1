// The compressor that turns one file's bytes into one ArchiveCompressedBlock.
#pragma once
#include <cstddef>
#include <cstdint>

namespace archive {

constexpr uint32_t kArchiveCompressFailed = 0;  // its working memory could not be allocated

// Bytes the output needs for `size` input bytes: the head, every literal once, and the escape
// byte (the rarest value, so at most size / 256 of them) doubled; a match never costs more than
// the bytes it covers.
constexpr size_t ArchiveCompressBound(size_t size) { return 9 + size + size / 256; }

// Writes the block for `size` bytes of `input` to `output` and returns its blockSize, or
// kArchiveCompressFailed. Greedy LZ77 with an escape byte; the output is fully determined by the
// input (writer and tests rely on its exact bytes).
uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size);

}  // namespace archive
