// The archives that the path layer has opened, each mapped once: it stays open, shared by every
// file and listing that uses it, until nothing uses it and the table fills, the layer ends or
// its file on disk is found replaced.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "archive/archive_reader.h"

namespace archive {

constexpr int kArchiveCacheCapacity = 4096;

struct ArchiveCacheEntry {
  int32_t refCount = 0;  // open files and listings using the archive
  ArchiveReader reader;
  std::string path;  // as the archive was opened
};

struct ArchiveCache {
  std::array<std::unique_ptr<ArchiveCacheEntry>, kArchiveCacheCapacity> entries;
  int count = 0;

  // The index of the archive at path, reused or opened with keyString (null: the default key),
  // with its refCount raised; -1 when it cannot be opened. `index` is a guess to try first.
  // An archive that nothing uses is opened afresh when its path names another file by now.
  int Open(int index, const std::string& path, const char* keyString, int inMemory, int async);
  // Gives back one reference taken by Open.
  void Release(int index);
  void ReleaseUnused();
};

// Paths compare without regard to ASCII case, as the folder they stand for does. Both hold at
// least `length` characters.
bool SamePathIgnoringCase(const std::string& a, const std::string& b, size_t length);

}  // namespace archive
