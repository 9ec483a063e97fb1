#include "archive/archive_entry_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "archive/archive_decoder.h"
#include "archive/plain_files.h"

namespace archive {
namespace {

// Keeps seek arithmetic far from overflow; bodies are at most 4 GiB.
constexpr int64_t kSeekLimit = int64_t{1} << 40;

}  // namespace

ArchiveEntryStream::~ArchiveEntryStream() {
  Close();
}

int ArchiveEntryStream::Open(ArchiveReader* archive, const char* entryPath, int asyncFlag) {
  Close();
  std::optional<ArchiveFileEntry> found = archive->FindFile(entryPath);
  if (!found) {
    return -1;
  }
  // A mapped archive serves every entry itself; otherwise the stream reads a file of its own.
  kit::StreamHandle own = 0;
  if (!archive->mapping) {
    own = OpenPlainForReading(archive->path.c_str());
    if (own == 0) {
      return -1;
    }
  }
  reader = archive;
  entry = *found;
  file = own;
  async = asyncFlag;
  if (!reader->IsCompressed(entry)) {
    return 0;
  }

  // A block shorter than its head is damage, such as the zeroed record of a file that vanished
  // while its archive was written. The tables' check at open bounded the size by what the block
  // can decode to: up to 4 GiB.
  if (entry.compressedSize < kArchiveBlockHeadSize) {
    Close();
    return -1;
  }
  decoded.reset(new (std::nothrow) uint8_t[entry.size]);
  if (!decoded) {
    Close();
    return -1;
  }
  if (reader->inMemory != 0) {
    if (!DecodeBlock(reader->image + reader->BodyStart(entry))) {
      Close();
      return -1;
    }
    return 0;
  }
  pendingBlock.reset(new (std::nothrow) uint8_t[entry.compressedSize]);
  if (!pendingBlock) {
    Close();
    return -1;
  }
  readPosition = reader->BodyStart(entry);
  if (async != 0 && !reader->mapping) {
    pendingRead = std::make_unique<BackgroundRead>(file, readPosition, pendingBlock.get(),
                                                   entry.compressedSize);
    asyncState = kAsyncBlockPending;
    return 0;
  }
  bool ok = reader->mapping
                ? reader->mapping->Copy(readPosition, pendingBlock.get(), entry.compressedSize)
                : PlainFiles().Seek(file, readPosition, kit::kSeekSet) == 0 &&
                      ReadPlainBytes(file, pendingBlock.get(), entry.compressedSize) ==
                          entry.compressedSize;
  if (ok) {
    ArchiveKey::Apply(pendingBlock.get(), entry.compressedSize,
                      reader->BodyKeyPosition(entry, 0), reader->key);
    ok = DecodeBlock(pendingBlock.get());
  }
  pendingBlock.reset();
  if (!ok) {
    Close();
    return -1;
  }
  return 0;
}

bool ArchiveEntryStream::DecodeBlock(const uint8_t* block) {
  return ArchiveDecompress(block, entry.compressedSize, decoded.get(), entry.size) ==
         int64_t{entry.size};
}

// A block that turns out damaged only after an asynchronous open leaves a stream that holds
// no bytes: the open has already answered, and garbage must not pass for the entry.
void ArchiveEntryStream::FinishPending() {
  size_t got = pendingRead->Finish();
  pendingRead.reset();
  if (asyncState == kAsyncBlockPending) {
    bool ok = got == entry.compressedSize;
    if (ok) {
      ArchiveKey::Apply(pendingBlock.get(), got, reader->BodyKeyPosition(entry, 0),
                        reader->key);
      ok = DecodeBlock(pendingBlock.get());
    }
    if (!ok) {
      entry.size = 0;
      position = 0;
    }
    pendingBlock.reset();
  } else {
    uint64_t offsetInBody = readPosition - reader->BodyStart(entry);
    ArchiveKey::Apply(pendingBuffer, got, reader->BodyKeyPosition(entry, offsetInBody),
                      reader->key);
    std::memset(pendingBuffer + got, 0, pendingSize - got);
    filePosition = static_cast<int64_t>(readPosition + got);
    pendingBuffer = nullptr;
    pendingSize = 0;
  }
  asyncState = kAsyncNothingPending;
}

int ArchiveEntryStream::Poll() {
  if (asyncState == kAsyncNothingPending) {
    return 1;
  }
  if (!pendingRead->Done()) {
    return 0;
  }
  FinishPending();
  return 1;
}

size_t ArchiveEntryStream::Read(void* buffer, size_t size) {
  if (asyncState != kAsyncNothingPending) {
    FinishPending();
  }
  if (reader == nullptr || eof != 0) {
    return 0;
  }
  if (position == entry.size) {
    eof = 1;
    return 0;
  }
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(size, entry.size - position));
  auto* out = static_cast<uint8_t*>(buffer);
  if (decoded) {
    std::memcpy(out, decoded.get() + position, n);
  } else if (reader->inMemory != 0) {
    std::memcpy(out, reader->image + reader->BodyStart(entry) + position, n);
  } else if (reader->mapping) {
    // A file cut short under the mapping gives no bytes, as a short read of it would.
    if (reader->mapping->Copy(reader->BodyStart(entry) + position, out, n)) {
      ArchiveKey::Apply(out, n, reader->BodyKeyPosition(entry, position), reader->key);
    } else {
      n = 0;
    }
  } else {
    readPosition = reader->BodyStart(entry) + position;
    if (async != 0) {
      pendingBuffer = out;
      pendingSize = n;
      pendingRead = std::make_unique<BackgroundRead>(file, readPosition, out, n);
      asyncState = kAsyncReadPending;
    } else {
      bool there = filePosition == static_cast<int64_t>(readPosition) ||
                   PlainFiles().Seek(file, readPosition, kit::kSeekSet) == 0;
      size_t got = there ? ReadKeyed(reader->BodyKeyPosition(entry, position), file, out, n,
                                     reader->key)
                         : 0;
      filePosition = there ? static_cast<int64_t>(readPosition + got) : -1;
      n = static_cast<uint32_t>(got);
    }
  }
  position += n;
  eof = 0;
  return n;
}

int ArchiveEntryStream::Seek(int64_t offset, int origin) {
  if (asyncState != kAsyncNothingPending) {
    FinishPending();
  }
  int64_t target = std::clamp(offset, -kSeekLimit, kSeekLimit);
  if (origin == kit::kSeekCurrent) {
    target += position;
  } else if (origin == kit::kSeekEnd) {
    target += entry.size;
  }
  position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, entry.size));
  eof = 0;
  return 0;
}

int64_t ArchiveEntryStream::Tell() {
  if (asyncState != kAsyncNothingPending) {
    FinishPending();
  }
  return position;
}

int ArchiveEntryStream::Eof() {
  if (asyncState != kAsyncNothingPending) {
    FinishPending();
  }
  return eof != 0 ? -1 : 0;
}

int ArchiveEntryStream::Close() {
  if (asyncState != kAsyncNothingPending) {
    FinishPending();
  }
  if (file != 0) {
    PlainFiles().Close(file);
  }
  reader = nullptr;
  entry = {};
  decoded.reset();
  pendingBlock.reset();
  file = 0;
  eof = 0;
  position = 0;
  async = 0;
  readPosition = 0;
  filePosition = -1;
  return 0;
}

}  // namespace archive
