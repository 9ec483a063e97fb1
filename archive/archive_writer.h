// Packs one folder of the file system into one package archive (see archive_format.h).
#pragma once
#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/ordered_work.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace archive {

constexpr uint32_t kArchiveTableCapacity = 16 * 1024 * 1024;  // each of the three tables
constexpr uint32_t kArchiveCopyChunk = 16 * 1024 * 1024;      // files stored unchanged go through this
constexpr double kArchiveCompressRatioLimit = 0.9;            // a block is kept up to this share of the file
// Files are tried for compression on several threads at once; these bound what they hold.
constexpr size_t kArchiveTrialMemory = size_t{256} << 20;
constexpr size_t kArchiveFilesInFlight = 64;
constexpr size_t kArchiveKeptFilterBytes = size_t{4} << 20;  // each worker keeps one this large

// Running sizes of one packing run, in this order.
struct ArchiveTableSizes {
  uint32_t dataSize;
  uint32_t nameTableSize;
  uint32_t directoryTableSize;
  uint32_t fileTableSize;
};

// Working state of one packing run; lives only inside ArchiveWriter::EncodeArchive.
struct ArchivePacking {
  explicit ArchivePacking(uint32_t workers)
      : filters(workers == 0 ? 1 : workers), files(workers, kArchiveTrialMemory, kArchiveFilesInFlight) {}

  std::FILE* archive = nullptr;
  ArchiveKey key{};
  uint8_t* copyBuffer = nullptr;
  uint8_t* nameTable = nullptr;
  uint8_t* fileTable = nullptr;
  uint8_t* directoryTable = nullptr;
  ArchiveTableSizes sizes{};
  std::vector<std::string> walk;  // real paths of the directories being packed, outermost first
  std::vector<std::vector<uint64_t>> filters;  // by worker: the working memory of its trials' bounds
  // The files met by the walk: tried on the workers, written to the data area in the walk's order.
  // Last, so that its workers end before anything they use.
  OrderedWork files;
};

// One thread per processor: the number of workers a packing run uses unless told otherwise.
uint32_t ArchiveWorkerCount();

// Every operation answers 0 for success and -1 for failure. A failed run leaves no archive file
// behind and the current folder as it was. `workers` threads try files for compression; the
// archive is the same byte for byte whatever their number, and so is the error of a failed run
// (errno): the first that one thread would meet.
class ArchiveWriter {
 public:
  // Packs the contents of `folder` (it gets no entry itself) into `archivePath`. -1 when the
  // folder does not exist (no archive is created) or packing fails.
  static int32_t EncodeFolder(const std::string& folder, const std::string& archivePath,
                              uint32_t workers = ArchiveWorkerCount());
  // Packs the given paths, in this order, as the root's entries.
  static int32_t EncodeArchive(const std::string& archivePath, const std::vector<std::string>& paths,
                               uint32_t workers = ArchiveWorkerCount());
  // Packs one directory (a name relative to the current folder, or a path) and all below it into
  // slot `index` of the block of `parent`.
  static int32_t EncodeDirectory(const std::string& directory, const ArchiveDirectoryEntry& parent,
                                 uint32_t index, bool compress, ArchivePacking& packing);
  // Writes the ArchiveNameEntry of a name in the archive's code page; returns its size.
  static uint32_t AddName(const std::string& name, uint8_t* destination);
};

// Scrambles `size` bytes at the archive's current offset, writes them and restores the buffer.
int32_t WriteKeyed(uint32_t size, uint8_t* buffer, std::FILE* archive, const ArchiveKey& key);

// Entries of `folder` ("" for the current folder) sorted by name, as the folder's prefix plus the
// entry's name, into `paths` when given. Returns the count, or -1 when a non-empty folder is no
// directory.
int32_t ListDirectory(const std::string& folder, std::vector<std::string>* paths);

// 0 when equal with ASCII letters compared without case and Shift-JIS characters exactly; else 1.
int32_t CompareNameNoCase(const char* name, const char* other);

// Deletes a folder and everything in it for good, never following symbolic links; 0 on success.
int32_t DeleteFolder(const std::string& path);

}  // namespace archive
