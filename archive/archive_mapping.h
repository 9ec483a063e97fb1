// An archive file mapped once, read-only. The path layer reads every entry of a cached archive
// from here: no system call per entry, and a reader keeps seeing the one file it opened even
// after another file is renamed over its path.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace archive {

// What tells one file from another behind the same path.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  bool operator==(const FileIdentity& other) const;
};

// False when the path names no file that can be examined.
bool IdentifyFile(const char* path, FileIdentity* identity);

class ArchiveMapping {
 public:
  // Null when the path names no regular file that can be read.
  static std::unique_ptr<ArchiveMapping> Map(const char* path);
  ~ArchiveMapping();
  ArchiveMapping(const ArchiveMapping&) = delete;
  ArchiveMapping& operator=(const ArchiveMapping&) = delete;

  uint64_t Size() const { return size_; }
  const FileIdentity& Identity() const { return identity_; }
  // Copies `size` bytes from `offset`. False when they lie past the end, or when another
  // program cut the file short under the mapping (its pages are gone then).
  bool Copy(uint64_t offset, void* out, size_t size) const;

 private:
  ArchiveMapping() = default;

  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  FileIdentity identity_;
};

}  // namespace archive
