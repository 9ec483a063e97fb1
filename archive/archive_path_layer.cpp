/*
 * Implements the kit's stream functions on one process-wide state. Open fills the first free slot
 * of a fixed table with a record that either reads an entry through an ArchiveEntryStream on a
 * cached reader or holds a plain file handle. The returned handle is the slot number with a tag,
 * and every other call finds its record from it and forwards to one side or the other. Each cache
 * index that FindArchiveForPath returns here is given back with one cache.Release, on a failed
 * open or find or at Close or FindClose. Open, Close, Initialize, Terminate and the archive side
 * of FindFirst and FindClose hold the state's mutex.
 */
#include "archive/archive_path_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "archive/plain_files.h"
#include "system/files.h"

namespace archive {
namespace {

// Only the low bits pick the slot; an out-of-range or empty slot gives null, which callers report
// as -1.
OpenFileRecord* RecordOf(kit::StreamHandle handle) {
  kit::StreamHandle slot = handle & kHandleSlotMask;
  if (slot >= static_cast<kit::StreamHandle>(kOpenFileCapacity)) {
    return nullptr;
  }
  return ArchivePathLayer::State().openFiles.records[slot].get();
}

// Call under the lock.
void InitializeLocked(ArchivePathLayerState& layer) {
  layer.cache.ReleaseUnused();
  layer.initialized = 1;
}

}  // namespace

ArchivePathLayerState& ArchivePathLayer::State() {
  static ArchivePathLayerState state;
  return state;
}

// The order must match the positional slots of kit::StreamFunctions.
const kit::StreamFunctions& ArchivePathLayer::Functions() {
  static constexpr kit::StreamFunctions functions = {
      Open,  Close,     Tell,            Seek,         Read,      Eof,
      IdleCheck, ChangeDirectory, GetDirectory, FindFirst, FindNext, FindClose,
  };
  return functions;
}

kit::StreamHandle ArchivePathLayer::Open(const char* path, int useCache, int /*blockRead*/,
                                         int async) {
  ArchivePathLayerState& layer = State();
  std::lock_guard<std::mutex> hold(layer.lock);
  // The layer initialises itself on the first open if the kit did not call Initialize.
  if (layer.initialized == 0) {
    InitializeLocked(layer);
  }
  OpenFileTable& table = layer.openFiles;
  // A count below capacity guarantees that the slot scan below finds a free entry before the end.
  if (table.count == kOpenFileCapacity) {
    return 0;
  }
  int slot = 0;
  while (table.records[slot]) {
    ++slot;
  }
  auto record = std::make_unique<OpenFileRecord>();
  std::string entryPath;
  int index = FindArchiveForPath(path, nullptr, &entryPath);
  if (index >= 0) {
    // The folder has its archive: the entry is read from it or not at all.
    record->inArchive = 1;
    record->archiveIndex = index;
    ArchiveReader& reader = layer.cache.entries[index]->reader;
    std::string archiveText;
    if (!ToArchiveText(reader.charset, entryPath, archiveText) ||
        record->stream.Open(&reader, archiveText.c_str(), async) != 0) {
      layer.cache.Release(index);
      return 0;
    }
  } else {
    // The plain set receives the absolute path, with 1 in place of the kit's block-read flag.
    record->plainFile = PlainFiles().Open(MakeFullPath(path).c_str(), useCache, 1, async);
    if (record->plainFile == 0) {
      return 0;
    }
  }
  table.records[slot] = std::move(record);
  ++table.count;
  // The tag keeps every handle nonzero, since 0 reports failure; slot 0 becomes 0xF0000000.
  return static_cast<kit::StreamHandle>(slot) | kHandleTag;
}

int ArchivePathLayer::Close(kit::StreamHandle handle) {
  ArchivePathLayerState& layer = State();
  std::lock_guard<std::mutex> hold(layer.lock);
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return -1;
  }
  if (record->inArchive != 0) {
    record->stream.Close();
    layer.cache.Release(record->archiveIndex);
  } else {
    PlainFiles().Close(record->plainFile);
  }
  layer.openFiles.records[handle & kHandleSlotMask].reset();
  --layer.openFiles.count;
  return 0;
}

int64_t ArchivePathLayer::Tell(kit::StreamHandle handle) {
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return -1;
  }
  return record->inArchive != 0 ? record->stream.Tell() : PlainFiles().Tell(record->plainFile);
}

int ArchivePathLayer::Seek(kit::StreamHandle handle, int64_t offset, int origin) {
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return -1;
  }
  return record->inArchive != 0 ? record->stream.Seek(offset, origin)
                                : PlainFiles().Seek(record->plainFile, offset, origin);
}

// In an archive the whole byte count is read and a trailing part of an element is consumed
// without being counted.
size_t ArchivePathLayer::Read(void* buffer, size_t elementSize, size_t count,
                              kit::StreamHandle handle) {
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return static_cast<size_t>(-1);
  }
  if (record->inArchive == 0) {
    return PlainFiles().Read(buffer, elementSize, count, record->plainFile);
  }
  // A zero element size returns 0 before the division below.
  if (elementSize == 0) {
    return 0;
  }
  // Caps the count so the byte total cannot overflow size_t; elementSize 4 with 10 bytes delivered
  // returns 2.
  size_t elements = std::min(count, SIZE_MAX / elementSize);
  return record->stream.Read(buffer, elements * elementSize) / elementSize;
}

int ArchivePathLayer::Eof(kit::StreamHandle handle) {
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return -1;
  }
  return record->inArchive != 0 ? record->stream.Eof() : PlainFiles().Eof(record->plainFile);
}

int ArchivePathLayer::IdleCheck(kit::StreamHandle handle) {
  OpenFileRecord* record = RecordOf(handle);
  if (record == nullptr) {
    return -1;
  }
  return record->inArchive != 0 ? record->stream.Poll()
                                : PlainFiles().IdleCheck(record->plainFile);
}

// An archive is never made the current folder. No path at all is refused as the plain set
// refuses it; a folder that cannot be entered is ignored.
int ArchivePathLayer::ChangeDirectory(const char* path) {
  if (path == nullptr) {
    return -1;
  }
  sys::SetCurrentFolder(path);
  return 0;
}

// A folder that does not fit the kit's buffer is not cut short, which would name another
// folder: the buffer is left empty and the call fails.
int ArchivePathLayer::GetDirectory(char* buffer) {
  std::string current = sys::GetCurrentFolder();
  // The terminator needs one byte, so a folder exactly as long as the buffer is refused as well.
  if (current.size() >= static_cast<size_t>(kit::kDirectoryBufferSize)) {
    buffer[0] = 0;
    return -1;
  }
  std::memcpy(buffer, current.c_str(), current.size() + 1);
  return 0;
}

kit::FindHandle ArchivePathLayer::FindFirst(const char* pathPattern, kit::FileInfo* info) {
  ArchivePathLayerState& layer = State();
  auto handle = std::make_unique<StreamFindHandle>();
  {
    // Only the archive look-up holds the lock; a plain search runs after it is dropped.
    std::lock_guard<std::mutex> hold(layer.lock);
    std::string entryPattern;
    int index = FindArchiveForPath(pathPattern, nullptr, &entryPattern);
    if (index >= 0) {
      handle->inArchive = 1;
      handle->archiveIndex = index;
      ArchiveReader& reader = layer.cache.entries[index]->reader;
      std::string archiveText;
      if (ToArchiveText(reader.charset, entryPattern, archiveText)) {
        handle->find = reader.FindFirst(archiveText.c_str(), info);
      }
      // A failed code-page conversion also leaves find null and gives the cache index back.
      if (!handle->find) {
        layer.cache.Release(index);
        return -1;
      }
      // The handle is the heap record's address; FindNext and FindClose cast it back, and
      // FindClose frees it.
      return reinterpret_cast<kit::FindHandle>(handle.release());
    }
  }
  handle->plainFind = PlainFiles().FindFirst(MakeFullPath(pathPattern).c_str(), info);
  if (handle->plainFind == -1) {
    return -1;
  }
  return reinterpret_cast<kit::FindHandle>(handle.release());
}

int ArchivePathLayer::FindNext(kit::FindHandle find, kit::FileInfo* info) {
  // -1 is FindFirst's failure return; it and 0 are refused.
  if (find == -1 || find == 0) {
    return -1;
  }
  auto* handle = reinterpret_cast<StreamFindHandle*>(find);
  if (handle->inArchive == 0) {
    return PlainFiles().FindNext(handle->plainFind, info);
  }
  if (handle->find->NextMatch(info) != 0) {
    return -1;
  }
  // The index advances only after a match was delivered.
  ++handle->find->nextIndex;
  return 0;
}

int ArchivePathLayer::FindClose(kit::FindHandle find) {
  if (find == -1 || find == 0) {
    return -1;
  }
  // Owning the record here frees it on every return path.
  std::unique_ptr<StreamFindHandle> handle(reinterpret_cast<StreamFindHandle*>(find));
  if (handle->inArchive == 0) {
    PlainFiles().FindClose(handle->plainFind);
    return 0;
  }
  ArchivePathLayerState& layer = State();
  std::lock_guard<std::mutex> hold(layer.lock);
  // The find state goes before its archive is released, under the same lock as the cache.
  handle->find.reset();
  layer.cache.Release(handle->archiveIndex);
  return 0;
}

int ArchivePathLayer::Initialize() {
  ArchivePathLayerState& layer = State();
  std::lock_guard<std::mutex> hold(layer.lock);
  // Open may already have initialised the layer, in which case this returns -1.
  if (layer.initialized != 0) {
    return -1;
  }
  InitializeLocked(layer);
  return 0;
}

int ArchivePathLayer::Terminate() {
  ArchivePathLayerState& layer = State();
  std::lock_guard<std::mutex> hold(layer.lock);
  if (layer.initialized == 0) {
    return -1;
  }
  // Open files are left as they are; the next Open initialises again.
  layer.cache.ReleaseUnused();
  layer.initialized = 0;
  return 0;
}

int ArchivePathLayer::SetExtension(const char* text) {
  ArchivePathLayerState& layer = State();
  // Text of 64 bytes or more, or empty text, falls back to the default extension rather than being
  // cut short.
  if (text != nullptr && text[0] != 0 && std::strlen(text) < kExtensionCapacity) {
    layer.extension = text;
  } else {
    layer.extension.clear();
  }
  return 0;
}

int ArchivePathLayer::SetKeyString(const char* text) {
  ArchivePathLayerState& layer = State();
  // keySet records whether a string was given at all, empty included; longer strings keep their
  // first 12 characters.
  layer.keySet = text != nullptr ? 1 : 0;
  layer.keyString = text != nullptr ? std::string(text).substr(0, kKeyStringKept) : "";
  return 0;
}

int SetArchiveExtension(const char* text) {
  return ArchivePathLayer::SetExtension(text);
}

int SetArchiveKeyString(const char* text) {
  return ArchivePathLayer::SetKeyString(text);
}

void RegisterArchivePathLayer() {
  // The kit receives the function table together with Initialize and Terminate.
  kit::RegisterArchiveStreamSet(
      {&ArchivePathLayer::Functions(), ArchivePathLayer::Initialize, ArchivePathLayer::Terminate});
}

void UseArchivePathLayer(const char* extension, const char* keyString) {
  RegisterArchivePathLayer();
  kit::SetUseArchive(true);
  SetArchiveExtension(extension);
  SetArchiveKeyString(keyString);
}

}  // namespace archive
