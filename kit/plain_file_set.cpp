// The plain file set: files on disk through the C library's streams, folders through the system
// layer's listing.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kit/internal/file_name_glob.h"
#include "kit/kit.h"
#include "system/files.h"

namespace kit {
namespace {

// A file time counts 100-nanosecond units from 1601, so after whole seconds are taken from it this
// gap is subtracted to reach Unix seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;
constexpr uint64_t kFileTimeUnitsPerMillisecond = 10000;
constexpr int kMillisecondsPerSecond = 1000;

// A handle is the FILE pointer itself, and 0 stands for no stream, which every function below
// refuses.
FILE* FileOf(StreamHandle handle) {
  return reinterpret_cast<FILE*>(handle);
}

// The cache, block-read and async flags are ignored; a null path or a failed open gives handle 0.
StreamHandle PlainOpen(const char* path, int /*useCache*/, int /*blockRead*/, int /*async*/) {
  if (path == nullptr) {
    return 0;
  }
  FILE* file = sys::OpenRegularStream(path);
  return file == nullptr ? 0 : reinterpret_cast<StreamHandle>(file);
}

int PlainClose(StreamHandle handle) {
  if (handle == 0) {
    return -1;
  }
  std::fclose(FileOf(handle));
  return 0;
}

int64_t PlainTell(StreamHandle handle) {
  if (handle == 0) {
    return -1;
  }
  return ftello(FileOf(handle));
}

// An unknown origin leaves SEEK_SET and zeroes the offset, so origin 7 with offset 100 rewinds to
// the start.
int PlainSeek(StreamHandle handle, int64_t offset, int origin) {
  if (handle == 0) {
    return -1;
  }
  int whence = SEEK_SET;
  if (origin == kSeekCurrent) {
    whence = SEEK_CUR;
  } else if (origin == kSeekEnd) {
    whence = SEEK_END;
  } else if (origin != kSeekSet) {
    offset = 0;
  }
  return fseeko(FileOf(handle), offset, whence) == 0 ? 0 : -1;
}

// A zero size or count returns 0 without touching the stream, while a null handle gives
// kReadFailed instead.
size_t PlainRead(void* buffer, size_t elementSize, size_t count, StreamHandle handle) {
  if (handle == 0) {
    return kReadFailed;
  }
  if (elementSize == 0 || count == 0) {
    return 0;
  }
  return std::fread(buffer, elementSize, count, FileOf(handle));
}

// At end of file this gives -1, the same value as a null handle; otherwise 0.
int PlainEof(StreamHandle handle) {
  if (handle == 0) {
    return -1;
  }
  return std::feof(FileOf(handle)) ? -1 : 0;
}

// Plain files have nothing to poll, so every open handle reports 1.
int PlainIdleCheck(StreamHandle handle) {
  return handle == 0 ? -1 : 1;
}

int PlainChangeDirectory(const char* path) {
  return path != nullptr && chdir(path) == 0 ? 0 : -1;
}

// The buffer must hold kDirectoryBufferSize bytes; on failure it is emptied so callers read an
// empty string.
int PlainGetDirectory(char* buffer) {
  if (getcwd(buffer, kDirectoryBufferSize) == nullptr) {
    buffer[0] = '\0';
    return -1;
  }
  return 0;
}

// The whole folder listing is taken at the first find; `next` indexes the first entry not yet
// matched against `pattern`.
struct PlainFind {
  std::vector<sys::FolderEntry> entries;
  std::string pattern;
  size_t next = 0;
};

// Example: 116444736012345678 gives 11644473601 seconds, one after the Unix epoch in local time,
// and 11644473601234 milliseconds, of which 234 are kept.
LocalDateTime LocalDateTimeOf(uint64_t fileTime) {
  time_t seconds = static_cast<time_t>(static_cast<int64_t>(fileTime / kFileTimeUnitsPerSecond) -
                                       kSecondsFrom1601To1970);
  struct tm local = {};
  localtime_r(&seconds, &local);
  LocalDateTime result;
  result.year = static_cast<uint16_t>(local.tm_year + 1900);
  result.month = static_cast<uint16_t>(local.tm_mon + 1);
  result.day = static_cast<uint16_t>(local.tm_mday);
  result.hour = static_cast<uint16_t>(local.tm_hour);
  result.minute = static_cast<uint16_t>(local.tm_min);
  result.second = static_cast<uint16_t>(local.tm_sec);
  result.milliseconds =
      static_cast<uint16_t>(fileTime / kFileTimeUnitsPerMillisecond % kMillisecondsPerSecond);
  return result;
}

// snprintf cuts a long name to fit and still terminates it; a null `info` fills nothing.
void FillFileInfo(const sys::FolderEntry& entry, FileInfo* info) {
  if (info == nullptr) {
    return;
  }
  std::snprintf(info->name, sizeof info->name, "%s", entry.name.c_str());
  info->isDirectory = (entry.attributes & sys::kAttributeDirectory) != 0 ? 1 : 0;
  info->size = static_cast<int64_t>(entry.size);
  info->creationTime = LocalDateTimeOf(entry.creationTime);
  info->lastWriteTime = LocalDateTimeOf(entry.lastWriteTime);
}

// Moves `next` past the following match and fills `info` with it; false when none is left.
bool TakeNextMatch(PlainFind& find, FileInfo* info) {
  while (find.next < find.entries.size()) {
    const sys::FolderEntry& entry = find.entries[find.next++];
    if (MatchFileNameGlob(entry.name, find.pattern)) {
      FillFileInfo(entry, info);
      return true;
    }
  }
  return false;
}

// Both 0 and -1 mean no search, since a failed first find returns -1.
PlainFind* FindOf(FindHandle find) {
  return find == -1 || find == 0 ? nullptr : reinterpret_cast<PlainFind*>(find);
}

FindHandle PlainFindFirst(const char* pathPattern, FileInfo* info) {
  if (pathPattern == nullptr) {
    return -1;
  }
  std::string path = pathPattern;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  auto find = new PlainFind;
  find->pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!sys::ListFolder(folder, find->entries) || !TakeNextMatch(*find, info)) {
    delete find;
    return -1;
  }
  return reinterpret_cast<FindHandle>(find);
}

int PlainFindNext(FindHandle find, FileInfo* info) {
  PlainFind* state = FindOf(find);
  return state != nullptr && TakeNextMatch(*state, info) ? 0 : -1;
}

// The handle must not be used after this.
int PlainFindClose(FindHandle find) {
  PlainFind* state = FindOf(find);
  if (state == nullptr) {
    return -1;
  }
  delete state;
  return 0;
}

}  // namespace

// Built once on first call; the entries follow the order of StreamFunctions' fields.
const StreamFunctions& PlainFileSet() {
  static const StreamFunctions set = {
      PlainOpen,       PlainClose,        PlainTell,         PlainSeek,
      PlainRead,       PlainEof,          PlainIdleCheck,    PlainChangeDirectory,
      PlainGetDirectory, PlainFindFirst,  PlainFindNext,     PlainFindClose,
  };
  return set;
}

}  // namespace kit
