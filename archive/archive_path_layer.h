// The kit's file-stream set that reads through package archives: for each path it asks whether
// an archive stands for one of the path's folders (the folder's path, '.', the extension, whose
// letters may differ in case) and opens the matching entry inside it; a path that no archive
// covers opens as a plain file.
// Paths are UTF-8 Linux paths in which '\' and '/' both separate; entry paths are converted
// into the archive's code page before the look-up.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "archive/archive_cache.h"
#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "kit/kit.h"

namespace archive {

constexpr int kOpenFileCapacity = 0x8000;
constexpr kit::StreamHandle kHandleTag = 0xF0000000;
constexpr kit::StreamHandle kHandleSlotMask = 0x0FFFFFFF;
constexpr size_t kExtensionCapacity = 64;  // with its terminator
constexpr size_t kKeyStringKept = 12;      // the key uses no more
constexpr const char* kDefaultArchiveExtension = "DXA";

struct OpenFileRecord {
  int32_t inArchive = 0;
  kit::StreamHandle plainFile = 0;
  int32_t archiveIndex = -1;
  ArchiveEntryStream stream;
};

struct OpenFileTable {
  std::array<std::unique_ptr<OpenFileRecord>, kOpenFileCapacity> records;
  int count = 0;
};

struct StreamFindHandle {
  int32_t inArchive = 0;
  int32_t archiveIndex = -1;
  std::unique_ptr<ArchiveFindState> find;  // in an archive
  kit::FindHandle plainFind = -1;          // otherwise
};

struct ArchivePathLayerState {
  int32_t initialized = 0;
  std::mutex lock;  // serialises Open, Close and the find operations that touch the cache
  ArchiveCache cache;
  OpenFileTable openFiles;
  std::string extension;  // empty: kDefaultArchiveExtension
  int32_t keySet = 0;
  std::string keyString;
  int32_t lastArchiveIndex = -1;
  std::string lastArchivePath;
  size_t lastFolderLength = 0;  // 0 while no archive was found
};

struct ArchivePathLayer {
  // The process's one layer.
  static ArchivePathLayerState& State();
  // The twelve slots of the kit's table.
  static const kit::StreamFunctions& Functions();

  static kit::StreamHandle Open(const char* path, int useCache, int blockRead, int async);
  static int Close(kit::StreamHandle handle);
  static int64_t Tell(kit::StreamHandle handle);
  static int Seek(kit::StreamHandle handle, int64_t offset, int origin);
  static size_t Read(void* buffer, size_t elementSize, size_t count, kit::StreamHandle handle);
  static int Eof(kit::StreamHandle handle);
  static int IdleCheck(kit::StreamHandle handle);
  static int ChangeDirectory(const char* path);
  static int GetDirectory(char* buffer);
  static kit::FindHandle FindFirst(const char* pathPattern, kit::FileInfo* info);
  static int FindNext(kit::FindHandle find, kit::FileInfo* info);
  static int FindClose(kit::FindHandle find);

  static int Initialize();
  static int Terminate();
  static int SetExtension(const char* text);
  static int SetKeyString(const char* text);

  // The absolute form of a path: the current folder before a relative path, '/' between
  // components, '.' and '..' resolved except in the last component; letters keep their case.
  static std::string MakeFullPath(const char* path);
  // The cache index of the archive that covers the path, or -1. Call under the lock.
  static int FindArchiveForPath(const char* path, std::string* archivePath,
                                std::string* entryPath);
};

int SetArchiveExtension(const char* text);
int SetArchiveKeyString(const char* text);

// Hands the layer to the kit as its archive set; the programs call it before the kit starts.
void RegisterArchivePathLayer();

// Registers the layer, switches the kit's archive reading on and sets the layer's extension
// and key string (null: the defaults, "DXA" and the default key). Before the kit starts.
void UseArchivePathLayer(const char* extension, const char* keyString);

}  // namespace archive
