// Arbitrary archive bytes through every reader: opened from a file, mapped, loaded whole (the
// load polled to its end) and as a caller's memory image; every directory listed, every entry
// located and read through entry streams in pieces, with seeks to the start, the end and past
// it, and asynchronously; then the path layer lists and opens the same archive. The input is
// taken as the unscrambled archive with the magic set and keyed by file offset, so the fuzzer
// spends its time on the header and the tables (wrong magics are a unit test's matter). The
// seeds in fuzz/seeds/archive_reader are small packages in that form (make_seeds.cpp).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_reader.h"
#include "package/archive_decoder.h"
#include "package/archive_key.h"
#include "package/archive_key_string.h"
#include "system/files.h"

namespace {

constexpr size_t kLargestPiece = 5000;
constexpr size_t kMostListings = 64;

// The bytes of a zero-padded name field up to its first zero.
std::string FieldText(const uint8_t* field, size_t capacity) {
  std::string text(reinterpret_cast<const char*>(field), capacity);
  return text.substr(0, text.find('\0'));
}

// Reads an entry in pieces whose sizes follow the entry's own size, then seeks to the start,
// to the end and past it, and reads again at each place.
void ReadStream(archive::ArchiveEntryStream& stream, uint32_t size) {
  std::vector<char> buffer(kLargestPiece);
  size_t piece = 1 + size % kLargestPiece;
  while (stream.Read(buffer.data(), piece) > 0) {
    piece = 1 + (piece * 7 + 3) % kLargestPiece;
  }
  stream.Eof();
  stream.Seek(0, kit::kSeekSet);
  stream.Read(buffer.data(), buffer.size());
  stream.Seek(-1, kit::kSeekEnd);
  stream.Read(buffer.data(), buffer.size());
  stream.Seek(int64_t{size} + 10, kit::kSeekSet);
  stream.Tell();
  stream.Read(buffer.data(), 1);
  stream.Eof();
}

void ReadEntry(archive::ArchiveReader& reader, const std::string& name, uint32_t size) {
  uint64_t position = 0;
  uint32_t located = 0;
  reader.LocateEntry(name.c_str(), &position, &located);
  archive::ArchiveEntryStream waited;
  if (waited.Open(&reader, name.c_str(), 0) == 0) {
    ReadStream(waited, size);
  }
  // Each asynchronous read of a file runs on a thread of its own: a few of them, not a loop.
  archive::ArchiveEntryStream later;
  if (later.Open(&reader, name.c_str(), 1) == 0) {
    while (later.Poll() == 0) {
    }
    std::vector<char> buffer(kLargestPiece);
    later.Read(buffer.data(), buffer.size());
    while (later.Poll() == 0) {
    }
    later.Seek(-1, kit::kSeekEnd);
    later.Read(buffer.data(), buffer.size());
    later.Tell();
    later.Eof();
  }
}

// Lists every directory and reads (or decodes in place) every file entry, walking the tables.
void ReadEverything(archive::ArchiveReader& reader, bool viaStreams) {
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
    pkg::ArchiveDirectoryEntry listing = reader.DirectoryAt(directory);
    for (uint32_t i = 0; i < listing.entryCount; ++i) {
      pkg::ArchiveFileEntry entry =
          reader.FileEntryAt(listing.firstEntryOffset + i * reader.EntryStride());
      if ((entry.attributes & archive::kAttributeDirectory) != 0) {
        pending.push_back(entry.dataOffset);
        continue;
      }
      archive::ArchiveNameView name = reader.NameAt(entry.nameOffset);
      std::string searchForm = FieldText(name.searchForm, size_t{4} * name.unitCount);
      reader.currentDirectory = directory;
      if (viaStreams) {
        ReadEntry(reader, searchForm, entry.size);
      } else if (reader.IsCompressed(entry) && entry.size <= (1u << 24)) {
        std::vector<uint8_t> out(entry.size);
        pkg::ArchiveDecompress(reader.GetImage() + reader.BodyStart(entry), entry.compressedSize,
                               out.data(), out.size());
      }
    }
  }
  reader.currentDirectory = archive::kRootDirectory;
}

// The path layer over the archive at folder/P.svp: list the root and each folder in it, and
// read what the listing names.
void ThroughThePathLayer(const std::string& folder) {
  using archive::ArchivePathLayer;
  archive::SetArchiveExtension("svp");
  archive::SetArchiveKeyString(pkg::kArchiveKeyString);
  ArchivePathLayer::Initialize();
  // Names may hold separators, "/" leading back to the root: the walk is cut off.
  std::vector<std::string> patterns{folder + "/P/*"};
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
  static const std::string folder = "/tmp/fuzz-archive-reader-" + std::to_string(getpid());
  static const bool made = sys::CreateFolder(folder) || sys::FileExists(folder);
  static const std::string path = folder + "/P.svp";
  (void)made;
  const pkg::ArchiveKey key = pkg::ArchiveKey::Make(pkg::kArchiveKeyString);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.replace(0, std::min<size_t>(2, bytes.size()), std::string("DX").substr(0, bytes.size()));
  pkg::ArchiveKey::Apply(bytes.data(), bytes.size(), 0, key);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  archive::ArchiveReader fromFile;
  if (fromFile.OpenFromFile(path.c_str(), pkg::kArchiveKeyString) == 0) {
    ReadEverything(fromFile, true);
  }
  archive::ArchiveReader mapped;
  if (mapped.OpenMapped(path.c_str(), pkg::kArchiveKeyString) == 0) {
    ReadEverything(mapped, true);
  }
  archive::ArchiveReader whole;
  if (whole.OpenFileIntoMemory(path.c_str(), pkg::kArchiveKeyString, 1) == 0) {
    while (whole.PollOpen() == 0) {
    }
    if (whole.IsOpen()) {
      ReadEverything(whole, true);
    }
  }
  std::string image = bytes;
  archive::ArchiveReader inMemory;
  if (inMemory.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()),
                              pkg::kArchiveKeyString) == 0) {
    ReadEverything(inMemory, false);
    inMemory.Close();
  }
  if (image != bytes) {
    std::abort();  // a caller's image must come back exactly
  }
  ThroughThePathLayer(folder);
  return 0;
}
