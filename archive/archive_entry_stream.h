// One file entry of an open ArchiveReader read as a file of its own: unscrambled, decoded when
// compressed, with read, seek, tell and end-of-file. Each stream reads through a plain file of
// its own, or from its archive's mapping, so streams over one archive may run on different
// threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive/background_read.h"

namespace archive {

constexpr int kAsyncNothingPending = 0;
constexpr int kAsyncBlockPending = 1;
constexpr int kAsyncReadPending = 2;

struct ArchiveEntryStream {
  ArchiveEntryStream() = default;
  ~ArchiveEntryStream();
  ArchiveEntryStream(const ArchiveEntryStream&) = delete;
  ArchiveEntryStream& operator=(const ArchiveEntryStream&) = delete;

  ArchiveReader* reader = nullptr;
  ArchiveFileEntry entry{};
  std::unique_ptr<uint8_t[]> decoded;       // the whole body of a compressed entry
  std::unique_ptr<uint8_t[]> pendingBlock;  // a compressed block read but not yet decoded
  kit::StreamHandle file = 0;
  int32_t eof = 0;
  uint32_t position = 0;
  int32_t async = 0;
  int32_t asyncState = kAsyncNothingPending;
  uint64_t readPosition = 0;  // file position of the last read
  uint8_t* pendingBuffer = nullptr;
  uint32_t pendingSize = 0;
  std::unique_ptr<BackgroundRead> pendingRead;
  int64_t filePosition = -1;  // where `file` stands after our last read; -1 unknown

  // 0, or -1 when the path names no file of the archive, the stream's file cannot be opened
  // or a compressed body cannot be decoded.
  int Open(ArchiveReader* archive, const char* entryPath, int asyncFlag);
  size_t Read(void* buffer, size_t size);
  int Seek(int64_t offset, int origin);
  int64_t Tell();
  int Eof();  // -1 at the end, else 0
  int Poll();  // 1 when nothing is pending, 0 while a read runs
  int Close();

 private:
  bool DecodeBlock(const uint8_t* block);
  void FinishPending();
};

}  // namespace archive
