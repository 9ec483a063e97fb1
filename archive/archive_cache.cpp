#include "archive/archive_cache.h"

namespace archive {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A cached archive that nothing has open is reused only while its path still names the file it
// was opened from: another program may have replaced or rewritten it since.
bool StillOnDisk(const ArchiveCacheEntry& entry) {
  if (!entry.reader.mapping) {
    return true;
  }
  FileIdentity now;
  return IdentifyFile(entry.path.c_str(), &now) && now == entry.reader.mapping->Identity();
}

}  // namespace

bool SamePathIgnoringCase(const std::string& a, const std::string& b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

int ArchiveCache::Open(int index, const std::string& path, const char* keyString, int inMemory,
                       int async) {
  auto holds = [&](int slot) {
    const std::unique_ptr<ArchiveCacheEntry>& entry = entries[slot];
    return entry && entry->path.size() == path.size() &&
           SamePathIgnoringCase(entry->path, path, path.size());
  };
  int found = index >= 0 && index < kArchiveCacheCapacity && holds(index) ? index : -1;
  // The look-up stops once it has seen every archive in use.
  for (int slot = 0, seen = 0; found < 0 && seen < count; ++slot) {
    if (entries[slot]) {
      ++seen;
      found = holds(slot) ? slot : -1;
    }
  }
  if (found >= 0 && entries[found]->refCount <= 0 && !StillOnDisk(*entries[found])) {
    entries[found].reset();
    --count;
    found = -1;
  }
  if (found >= 0) {
    ++entries[found]->refCount;
    return found;
  }

  if (count == kArchiveCacheCapacity) {
    ReleaseUnused();
    if (count == kArchiveCacheCapacity) {
      return -1;
    }
  }
  auto entry = std::make_unique<ArchiveCacheEntry>();
  int opened = inMemory != 0 ? entry->reader.OpenFileIntoMemory(path.c_str(), keyString, async)
                             : entry->reader.OpenMapped(path.c_str(), keyString);
  if (opened != 0) {
    return -1;
  }
  int slot = 0;
  while (entries[slot]) {
    ++slot;
  }
  entry->refCount = 1;
  entry->path = path;
  entries[slot] = std::move(entry);
  ++count;
  return slot;
}

void ArchiveCache::Release(int index) {
  if (index >= 0 && index < kArchiveCacheCapacity && entries[index] &&
      entries[index]->refCount > 0) {
    --entries[index]->refCount;
  }
}

void ArchiveCache::ReleaseUnused() {
  // The walk stops once it has seen every archive in the table.
  for (int slot = 0, seen = 0, held = count; seen < held; ++slot) {
    std::unique_ptr<ArchiveCacheEntry>& entry = entries[slot];
    if (!entry) {
      continue;
    }
    ++seen;
    if (entry->refCount <= 0) {
      entry.reset();
      --count;
    }
  }
}

}  // namespace archive
