// Arbitrary archive bytes through every reader: opened as a file, mapped, loaded whole (the
// load polled to its end) and as a caller's memory image; every directory listed, every entry
// located and read through entry streams in pieces, with seeks to the start, the end and past
// it, and asynchronously; then the path layer lists and opens the same archive. The input is
// taken as the unscrambled archive with the magic set and keyed by file offset, so the fuzzer
// spends its time on the header and the tables (wrong magics are a unit test's matter). The
// seeds in fuzz/seeds/archive_reader are small packages in that form (make_seeds.cpp).
//
// Every size the reader checks a compressed entry against is reached with little input: an input
// in the run form (archive_run.h) stands a run of one byte in for part of the archive, long
// enough for a block that may decode to the largest compressed entry, and no longer, so that each
// input stays cheap. The sanitizer's allocator answers an allocation above 256 MiB as memory
// exhausted (the readers' answer to that is theirs to get right).
//
// Built for speed with the same reach. The file modes read the input from memory through a
// plain file set of the target's own. The path layer maps and probes real files: it reads one
// file, written only when the layer runs, and its own mapped reader is read whole as the mapped
// reader. Each asynchronous read of a file runs on a thread of its own, which costs more than the
// rest of a run: for one input in kAsyncShare, chosen by its bytes, one compressed and one stored
// entry of the file are read asynchronously and the file is loaded whole (a load that always
// reads on a thread). Each mapping dropped flushes the address space, so an archive that the file
// reader refuses is mapped only in that share too.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_decoder.h"
#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "archive/archive_key.h"
#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_reader.h"
#include "archive/plain_files.h"
#include "fuzz/archive_run.h"
#include "fuzz/memory_file_set.h"
#include "system/files.h"

extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

namespace {

constexpr size_t kLargestPiece = 5000;
constexpr size_t kMostListings = 64;
constexpr uint32_t kAsyncShare = 64;
constexpr const char* kFastFolder = "/dev/shm";  // memory-backed where it exists
constexpr const char* kFolder = "/tmp";

char gPiece[kLargestPiece];

// The bytes of a zero-padded name field up to its first zero.
std::string FieldText(const uint8_t* field, size_t capacity) {
  std::string text(reinterpret_cast<const char*>(field), capacity);
  return text.substr(0, text.find('\0'));
}

// Whether this input runs the asynchronous reads: the same answer for the same bytes, so that a
// finding reproduces.
bool RunsAsync(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 16777619u;
  }
  return hash % kAsyncShare == 0;
}

// The one archive file on disk, of this process's own, removed at exit. It stands for the
// folder of its name, as close to the root as may be: every path that leads out of that folder
// probes each folder above it for an archive.
struct ArchiveFile {
  std::string folder;
  std::string path;
  int fd = -1;
  size_t size = 0;

  ArchiveFile() {
    folder = std::string(sys::FileExists(kFastFolder) ? kFastFolder : kFolder) +
             "/fuzz-archive-reader-" + std::to_string(getpid());
    path = folder + ".svp";
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  ~ArchiveFile() {
    close(fd);
    unlink(path.c_str());
  }
  // Truncating costs more than writing: the file is cut only when it shrinks.
  void Write(const std::string& bytes) {
    if ((bytes.size() < size && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ||
        pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      std::abort();  // the target itself could not run
    }
    size = bytes.size();
  }
};

// Reads an entry in pieces whose sizes follow the entry's own size, then seeks to the start,
// to the end and past it, and reads again at each place.
void ReadStream(archive::ArchiveEntryStream& stream, uint32_t size) {
  size_t piece = 1 + size % kLargestPiece;
  while (stream.Read(gPiece, piece) > 0) {
    piece = 1 + (piece * 7 + 3) % kLargestPiece;
  }
  stream.Eof();
  stream.Seek(0, kit::kSeekSet);
  stream.Read(gPiece, sizeof gPiece);
  stream.Seek(-1, kit::kSeekEnd);
  stream.Read(gPiece, sizeof gPiece);
  stream.Seek(int64_t{size} + 10, kit::kSeekSet);
  stream.Tell();
  stream.Read(gPiece, 1);
  stream.Eof();
}

void WaitFor(archive::ArchiveEntryStream& stream) {
  while (stream.Poll() == 0) {
    std::this_thread::yield();
  }
}

void ReadEntry(archive::ArchiveReader& reader, const std::string& name, uint32_t size,
               bool async) {
  uint64_t position = 0;
  uint32_t located = 0;
  reader.LocateEntry(name.c_str(), &position, &located);
  archive::ArchiveEntryStream waited;
  if (waited.Open(&reader, name.c_str(), 0) == 0) {
    ReadStream(waited, size);
  }
  if (!async) {
    return;
  }
  archive::ArchiveEntryStream later;
  if (later.Open(&reader, name.c_str(), 1) == 0) {
    WaitFor(later);
    later.Read(gPiece, sizeof gPiece);
    WaitFor(later);
    later.Seek(-1, kit::kSeekEnd);
    later.Read(gPiece, sizeof gPiece);
    later.Tell();
    later.Eof();
  }
}

// Which entries a walk also reads through asynchronous streams. Over a mapping or an image that
// takes no thread; over a file every read does, so a walk over a file in the asynchronous share
// takes one compressed entry (its block read pending) and one stored entry (a read pending).
struct AsyncReads {
  bool every = false;
  bool compressedLeft = false;
  bool storedLeft = false;

  bool Take(bool compressed) {
    bool& left = compressed ? compressedLeft : storedLeft;
    const bool take = every || left;
    left = false;
    return take;
  }
};
constexpr AsyncReads kEveryEntry{true, true, true};
constexpr AsyncReads kNoEntry{};
constexpr AsyncReads kOneOfEachKind{false, true, true};

enum class Entries { kStreamed, kDecodedInPlace };

// Lists every directory and reads (or decodes in place) every file entry, walking the tables.
void ReadEverything(archive::ArchiveReader& reader, Entries how, AsyncReads async = kEveryEntry) {
  std::vector<uint32_t> pending{archive::kRootDirectory};
  while (!pending.empty()) {
    const uint32_t directory = pending.back();
    pending.pop_back();
    reader.currentDirectory = directory;
    kit::FileInfo info;
    if (std::unique_ptr<archive::ArchiveFindState> find = reader.FindFirst("*", &info)) {
      while (find->NextMatch(&info) == 0) {
        ++find->nextIndex;
      }
    }
    archive::ArchiveDirectoryEntry listing = reader.DirectoryAt(directory);
    for (uint32_t i = 0; i < listing.entryCount; ++i) {
      archive::ArchiveFileEntry entry =
          reader.FileEntryAt(listing.firstEntryOffset + i * reader.EntryStride());
      if ((entry.attributes & archive::kAttributeDirectory) != 0) {
        pending.push_back(entry.dataOffset);
        continue;
      }
      archive::ArchiveNameView name = reader.NameAt(entry.nameOffset);
      std::string searchForm = FieldText(name.searchForm, size_t{4} * name.unitCount);
      reader.currentDirectory = directory;
      if (how != Entries::kDecodedInPlace) {
        ReadEntry(reader, searchForm, entry.size, async.Take(reader.IsCompressed(entry)));
      } else if (reader.IsCompressed(entry)) {
        // The open bounded the size by the largest compressed entry.
        std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[entry.size]);
        archive::ArchiveDecompress(reader.GetImage() + reader.BodyStart(entry),
                                   entry.compressedSize, out.get(), entry.size);
      }
    }
  }
  reader.currentDirectory = archive::kRootDirectory;
}

// The layer's own reader of the archive, which maps it, read whole as the other readers are.
void ReadTheMappedArchive(const std::string& pathInside) {
  using archive::ArchivePathLayer;
  archive::ArchivePathLayerState& layer = ArchivePathLayer::State();
  std::lock_guard<std::mutex> hold(layer.lock);
  int index = ArchivePathLayer::FindArchiveForPath(pathInside.c_str(), nullptr, nullptr);
  if (index >= 0) {
    ReadEverything(layer.cache.entries[index]->reader, Entries::kStreamed);
    layer.cache.Release(index);
  }
}

// The path layer over the archive of the folder: its mapped reader read whole (when the archive
// opens: the listing below tries a refused one again), then the root and each folder in it
// listed, and what the listing names read.
void ThroughThePathLayer(const std::string& folder, bool opens) {
  using archive::ArchivePathLayer;
  archive::SetArchiveExtension("svp");
  archive::SetArchiveKeyString(archive::kArchiveKeyString);
  ArchivePathLayer::Initialize();
  if (opens) {
    ReadTheMappedArchive(folder + "/*");
  }
  // Names may hold separators, "/" leading back to the root: the walk is cut off.
  std::vector<std::string> patterns{folder + "/*"};
  for (size_t p = 0; p < patterns.size() && p < kMostListings; ++p) {
    kit::FileInfo info;
    kit::FindHandle find = ArchivePathLayer::FindFirst(patterns[p].c_str(), &info);
    if (find == -1) {
      continue;
    }
    const std::string base = patterns[p].substr(0, patterns[p].size() - 1);
    do {
      const std::string name = info.name;
      if (name == "." || name == "..") {
        continue;
      }
      if (info.isDirectory != 0) {
        patterns.push_back(base + name + "/*");
        continue;
      }
      kit::StreamHandle file = ArchivePathLayer::Open((base + name).c_str(), 0, 1, 0);
      char buffer[4096];
      while (file != 0 && ArchivePathLayer::Read(buffer, 3, sizeof buffer / 3, file) > 0) {
      }
      ArchivePathLayer::Eof(file);
      ArchivePathLayer::Seek(file, -5, kit::kSeekEnd);
      ArchivePathLayer::Tell(file);
      ArchivePathLayer::IdleCheck(file);
      ArchivePathLayer::Read(buffer, 1, sizeof buffer, file);
      ArchivePathLayer::Close(file);
    } while (ArchivePathLayer::FindNext(find, &info) == 0);
    ArchivePathLayer::FindClose(find);
  }
  // Each input is a new archive in the same place: none may outlive its run in the cache.
  ArchivePathLayer::Terminate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ArchiveFile file;
  static const archive::ArchiveKey key = archive::ArchiveKey::Make(archive::kArchiveKeyString);
  archive::SetPlainFilesForTest(&fuzz::MemoryFileSet::Functions());
  std::string bytes = fuzz::ArchiveOfInput(data, size);
  bytes.replace(0, std::min<size_t>(2, bytes.size()), std::string("DX").substr(0, bytes.size()));
  archive::ArchiveKey::Apply(bytes.data(), bytes.size(), 0, key);
  fuzz::MemoryFileSet::Serve(file.path, bytes);
  const bool async = RunsAsync(data, size);

  archive::ArchiveReader fromFile;
  const bool opens = fromFile.OpenFromFile(file.path.c_str(), archive::kArchiveKeyString) == 0;
  if (opens) {
    ReadEverything(fromFile, Entries::kStreamed, async ? kOneOfEachKind : kNoEntry);
  }
  // The whole-file load reads on a thread, asked to or not.
  archive::ArchiveReader whole;
  if (async && whole.OpenFileIntoMemory(file.path.c_str(), archive::kArchiveKeyString, 1) == 0) {
    while (whole.PollOpen() == 0) {
      std::this_thread::yield();
    }
    if (whole.IsOpen()) {
      ReadEverything(whole, Entries::kStreamed);
    }
  }
  std::string image = bytes;
  archive::ArchiveReader inMemory;
  if (inMemory.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()),
                              archive::kArchiveKeyString) == 0) {
    ReadEverything(inMemory, Entries::kDecodedInPlace);
    inMemory.Close();
  }
  if (image != bytes) {
    std::abort();  // a caller's image must come back exactly
  }
  // The mapped reader takes or refuses the same bytes as the file reader does, and each mapping
  // it drops costs a flush of the address space: an archive refused above is mapped in the
  // asynchronous share only.
  if (opens || async) {
    file.Write(bytes);
    ThroughThePathLayer(file.folder, opens);
  }
  return 0;
}
