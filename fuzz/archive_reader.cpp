// Arbitrary archive bytes through the reader: opened from a file, loaded whole and as a
// caller's memory image; every directory listed and every entry read to its end. The input is
// taken as the unscrambled archive with the magic set, and keyed by file offset, so the fuzzer
// spends its time on the header and the tables (wrong magics are a unit test's matter).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "archive/archive_reader.h"
#include "package/archive_decoder.h"
#include "package/archive_key.h"

namespace {

const char* kKeyString = "fuzzingkeystring";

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
      std::string searchForm(reinterpret_cast<const char*>(name.searchForm),
                             size_t{4} * name.unitCount);
      searchForm.resize(searchForm.find('\0') == std::string::npos ? searchForm.size()
                                                                   : searchForm.find('\0'));
      reader.currentDirectory = directory;
      if (viaStreams) {
        archive::ArchiveEntryStream stream;
        if (stream.Open(&reader, searchForm.c_str(), 0) == 0) {
          char buffer[4096];
          while (stream.Read(buffer, sizeof buffer) > 0) {
          }
        }
      } else if (reader.IsCompressed(entry) && entry.size <= (1u << 24)) {
        std::vector<uint8_t> out(entry.size);
        pkg::ArchiveDecompress(reader.GetImage() + reader.BodyStart(entry), entry.compressedSize,
                               out.data(), out.size());
      }
    }
  }
  reader.currentDirectory = archive::kRootDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz-archive-reader-" + std::to_string(getpid()) + ".svp";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.replace(0, std::min<size_t>(2, bytes.size()), std::string("DX").substr(0, bytes.size()));
  pkg::ArchiveKey::Apply(bytes.data(), bytes.size(), 0, pkg::ArchiveKey::Make(kKeyString));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  archive::ArchiveReader fromFile;
  if (fromFile.OpenFromFile(path.c_str(), kKeyString) == 0) {
    ReadEverything(fromFile, true);
  }
  archive::ArchiveReader whole;
  if (whole.OpenFileIntoMemory(path.c_str(), kKeyString, 0) == 0) {
    ReadEverything(whole, true);
  }
  std::string image = bytes;
  archive::ArchiveReader inMemory;
  if (inMemory.OpenFromMemory(image.data(), static_cast<uint32_t>(image.size()), kKeyString) ==
      0) {
    ReadEverything(inMemory, false);
    inMemory.Close();
  }
  if (image != bytes) {
    std::abort();  // a caller's image must come back exactly
  }
  return 0;
}
