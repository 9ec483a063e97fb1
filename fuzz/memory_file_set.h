// A plain file set that serves one path from bytes in memory, so that the archive reader's file
// modes and their entry streams read a fuzz input without a system call. Every other path is
// missing, as the folders that the fuzz targets make up are; listings go to the disk.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace fuzz {

class MemoryFileSet {
 public:
  // From now on `path` holds `bytes`, which must outlive every handle opened on them.
  static void Serve(const std::string& path, std::string_view bytes) {
    Served().path = path;
    Served().bytes = bytes;
  }

  static const kit::StreamFunctions& Functions() {
    static const kit::StreamFunctions set = [] {
      kit::StreamFunctions functions = kit::PlainFileSet();
      functions.Open = Open;
      functions.Close = Close;
      functions.Tell = Tell;
      functions.Seek = Seek;
      functions.Read = Read;
      functions.Eof = Eof;
      return functions;
    }();
    return set;
  }

 private:
  struct File {
    std::string_view bytes;
    uint64_t position = 0;
    bool atEnd = false;  // a read came up short, as feof tells
  };

  struct Contents {
    std::string path;
    std::string_view bytes;
  };

  static Contents& Served() {
    static Contents contents;
    return contents;
  }

  static File* FileOf(kit::StreamHandle handle) { return reinterpret_cast<File*>(handle); }

  static kit::StreamHandle Open(const char* path, int, int, int) {
    if (path == nullptr || Served().path != path) {
      return 0;
    }
    return reinterpret_cast<kit::StreamHandle>(new File{Served().bytes});
  }

  static int Close(kit::StreamHandle handle) {
    if (handle == 0) {
      return -1;
    }
    delete FileOf(handle);
    return 0;
  }

  static int64_t Tell(kit::StreamHandle handle) {
    return handle == 0 ? -1 : static_cast<int64_t>(FileOf(handle)->position);
  }

  static int Seek(kit::StreamHandle handle, int64_t offset, int origin) {
    if (handle == 0) {
      return -1;
    }
    File& file = *FileOf(handle);
    int64_t base = origin == kit::kSeekCurrent ? static_cast<int64_t>(file.position)
                   : origin == kit::kSeekEnd   ? static_cast<int64_t>(file.bytes.size())
                                               : 0;
    if (offset < -base) {
      return -1;
    }
    file.position = static_cast<uint64_t>(base + offset);
    file.atEnd = false;
    return 0;
  }

  static size_t Read(void* buffer, size_t elementSize, size_t count, kit::StreamHandle handle) {
    if (handle == 0) {
      return kit::kReadFailed;
    }
    if (elementSize == 0 || count == 0) {
      return 0;
    }
    File& file = *FileOf(handle);
    uint64_t left = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    size_t elements = static_cast<size_t>(std::min<uint64_t>(count, left / elementSize));
    std::memcpy(buffer, file.bytes.data() + std::min<uint64_t>(file.position, file.bytes.size()),
                elements * elementSize);
    file.position += elements * elementSize;
    file.atEnd = elements < count;
    return elements;
  }

  static int Eof(kit::StreamHandle handle) {
    return handle == 0 ? -1 : FileOf(handle)->atEnd ? -1 : 0;
  }
};

}  // namespace fuzz
