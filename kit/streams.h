// The kit's table of twelve file-stream operations. Every file the kit opens (pictures,
// sounds) goes through the table installed here; the plain file set is the one built in.
// This part of the kit needs no display, so the archive reader can build on it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kit {

using StreamHandle = uintptr_t;  // 0 = failure
using FindHandle = intptr_t;     // -1 = failure

struct LocalDateTime {
  uint16_t year, month, day, hour, minute, second, milliseconds;
};

// The kit's find record.
struct FileInfo {
  char name[260];  // UTF-8
  int isDirectory;
  int64_t size;
  LocalDateTime creationTime;
  LocalDateTime lastWriteTime;
};

constexpr int kSeekSet = 0;
constexpr int kSeekCurrent = 1;
constexpr int kSeekEnd = 2;
constexpr int kDirectoryBufferSize = 256;
// What Read answers for a handle that names no open file.
constexpr size_t kReadFailed = static_cast<size_t>(-1);

struct StreamFunctions {
  StreamHandle (*Open)(const char* path, int useCache, int blockRead, int async);
  int (*Close)(StreamHandle handle);
  int64_t (*Tell)(StreamHandle handle);
  int (*Seek)(StreamHandle handle, int64_t offset, int origin);
  size_t (*Read)(void* buffer, size_t elementSize, size_t count, StreamHandle handle);
  int (*Eof)(StreamHandle handle);
  int (*IdleCheck)(StreamHandle handle);
  int (*ChangeDirectory)(const char* path);
  int (*GetDirectory)(char* buffer);  // kDirectoryBufferSize bytes
  FindHandle (*FindFirst)(const char* pathPattern, FileInfo* info);
  int (*FindNext)(FindHandle find, FileInfo* info);
  int (*FindClose)(FindHandle find);
};

// The set that reads plain files from disk.
const StreamFunctions& PlainFileSet();

// The table as installed now.
const StreamFunctions& CurrentStreamFunctions();
// Installs a caller's set; nullptr installs the default set of the present state.
void SetStreamFunctions(const StreamFunctions* set);

// The archive layer registers its set and its life-cycle hooks here; while archive reading is
// on, that set is the default. Both hooks answer 0 on success.
struct ArchiveStreamSet {
  const StreamFunctions* set;
  int (*initialize)();
  int (*terminate)();
};
// A set of nullptr takes the registration back.
void RegisterArchiveStreamSet(const ArchiveStreamSet& archive);

// Archive reading on (1) or off (0); changes the installed set only while it is a default set.
int SetUseArchive(int flag);

// Called by the kit while it starts and ends.
void StartStreams();
void EndStreams();

}  // namespace kit
