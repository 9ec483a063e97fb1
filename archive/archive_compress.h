// The compressor that turns one file's bytes into one ArchiveCompressedBlock.
#pragma once
#include <cstddef>
#include <cstdint>

namespace archive {

constexpr uint32_t kArchiveCompressFailed = 0;             // its working memory could not be allocated
constexpr uint32_t kArchiveCompressOverLimit = UINT32_MAX;  // the block would be larger than the limit
constexpr uint32_t kArchiveNoBlockLimit = UINT32_MAX;

// Bytes the output needs for `size` input bytes: the head, every literal once, and the escape
// byte (the rarest value, so at most size / 256 of them) doubled; a match never costs more than
// the bytes it covers.
constexpr size_t ArchiveCompressBound(size_t size) { return 9 + size + size / 256; }

// Writes the block for `size` bytes of `input` to `output` and returns its blockSize, or
// kArchiveCompressFailed. Greedy LZ77 with an escape byte; the output is fully determined by the
// input (writer and tests rely on its exact bytes). A block that would be larger than `limit` is
// given up once the bytes written and the literals that must still follow pass it: the answer is
// then kArchiveCompressOverLimit and the output holds nothing of use.
//
// Safe to call from several threads at once: each thread keeps its own working tables for its
// next call until it ends. They grow with the largest input met, to 56 MiB at the writer's 10 MiB:
// no more than the chain heads and ring of the documented layout take with 4-byte fields.
uint32_t ArchiveCompress(uint8_t* output, const uint8_t* input, uint32_t size,
                         uint32_t limit = kArchiveNoBlockLimit);

// Bytes of the working tables that a call for `size` input bytes needs.
size_t ArchiveCompressTableBytes(uint32_t size);

}  // namespace archive
