// Access to the three tables, and the one check at open that makes every later access safe.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "archive/archive_decoder.h"
#include "archive/archive_reader.h"

namespace archive {

uint32_t ArchiveReader::EntryStride() const {
  return header.version < kFirstVersionWithCompression ? kShortFileEntrySize
                                                       : kArchiveFileEntrySize;
}

ArchiveFileEntry ArchiveReader::FileEntryAt(uint32_t offset) const {
  ArchiveFileEntry entry{};
  std::memcpy(&entry, fileTable + offset, EntryStride());
  if (header.version < kFirstVersionWithCompression) {
    entry.compressedSize = kArchiveUnset;
  }
  return entry;
}

ArchiveDirectoryEntry ArchiveReader::DirectoryAt(uint32_t offset) const {
  return LoadRecord<ArchiveDirectoryEntry>(directoryTable + offset);
}

ArchiveNameView ArchiveReader::NameAt(uint32_t offset) const {
  auto head = LoadRecord<ArchiveNameEntry>(nameTable + offset);
  const uint8_t* searchForm = nameTable + offset + sizeof(ArchiveNameEntry);
  return {head.unitCount, head.parity, searchForm,
          searchForm + size_t{kArchiveAlignment} * head.unitCount};
}

bool ArchiveReader::IsCompressed(const ArchiveFileEntry& entry) const {
  return header.version >= kFirstVersionWithCompression &&
         entry.compressedSize != kArchiveUnset;
}

uint64_t ArchiveReader::BodyStart(const ArchiveFileEntry& entry) const {
  return uint64_t{header.dataStart} + entry.dataOffset;
}

uint64_t ArchiveReader::BodyKeyPosition(const ArchiveFileEntry& entry,
                                        uint64_t offsetInBody) const {
  return header.version == kVersionKeyedBySize ? entry.size + offsetInBody
                                               : BodyStart(entry) + offsetInBody;
}

bool ArchiveReader::NameFits(uint32_t nameOffset) const {
  uint64_t nameTableSize = header.fileTableStart;
  if (uint64_t{nameOffset} + sizeof(ArchiveNameEntry) > nameTableSize) {
    return false;
  }
  uint16_t units = LoadRecord<ArchiveNameEntry>(nameTable + nameOffset).unitCount;
  return uint64_t{nameOffset} + sizeof(ArchiveNameEntry) +
             2 * uint64_t{kArchiveAlignment} * units <=
         nameTableSize;
}

// Whether a file's stored body lies inside the data area, before the table block (which a memory
// image holds in place), and a compressed body claims a size that the writer compresses and that
// its block can decode to.
bool ArchiveReader::BodyFits(const ArchiveFileEntry& entry) const {
  if (BodyStart(entry) + StoredSize(entry) > header.nameTableStart) {
    return false;
  }
  return !IsCompressed(entry) || (entry.size < kArchiveCompressLimit &&
                                  entry.size <= ArchiveMostDecodedSize(entry.compressedSize));
}

uint64_t ArchiveReader::StoredSize(const ArchiveFileEntry& entry) const {
  return IsCompressed(entry) ? entry.compressedSize : entry.size;
}

namespace {

// The writer gives every file a body of its own: bodies that share bytes would let a small
// package decode one block many times over. Empty bodies take no bytes, and the writer puts an
// empty file at the offset of the next body.
bool BodiesApart(std::vector<std::pair<uint64_t, uint64_t>>& bodies) {
  std::sort(bodies.begin(), bodies.end());
  for (size_t i = 1; i < bodies.size(); ++i) {
    if (bodies[i].first < bodies[i - 1].second) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Walks the tree from the root and accepts it only when it is a tree whose records all lie
// inside their tables: every directory reached once, its parent being the directory that lists
// it, no file-table record listed twice, every name inside the name table, and every stored body
// fitting (BodyFits) and apart from the others. Lookups, listings, decoding and the unscrambling
// of bodies can then trust the tables, and the check costs no more than a sort of the entries
// whatever the bytes say.
bool ArchiveReader::ValidateTables() const {
  const uint64_t fileTableSize = header.directoryTableStart - header.fileTableStart;
  const uint64_t directoryTableSize = header.tableBlockSize - header.directoryTableStart;
  if (directoryTableSize < kArchiveDirectoryEntrySize ||
      DirectoryAt(kRootDirectory).parentOffset != kArchiveUnset) {
    return false;
  }
  std::vector<bool> directoryReached(directoryTableSize);
  std::vector<bool> recordListed(fileTableSize);
  std::vector<uint32_t> pending{kRootDirectory};
  std::vector<std::pair<uint64_t, uint64_t>> bodies;  // [start, end) of each non-empty body
  directoryReached[kRootDirectory] = true;
  while (!pending.empty()) {
    uint32_t directory = pending.back();
    pending.pop_back();
    ArchiveDirectoryEntry listing = DirectoryAt(directory);
    if (uint64_t{listing.firstEntryOffset} + uint64_t{listing.entryCount} * EntryStride() >
        fileTableSize) {
      return false;
    }
    for (uint32_t i = 0; i < listing.entryCount; ++i) {
      uint32_t offset = listing.firstEntryOffset + i * EntryStride();
      if (recordListed[offset]) {
        return false;
      }
      recordListed[offset] = true;
      ArchiveFileEntry entry = FileEntryAt(offset);
      if (!NameFits(entry.nameOffset)) {
        return false;
      }
      if ((entry.attributes & kAttributeDirectory) != 0) {
        uint32_t child = entry.dataOffset;
        if (uint64_t{child} + kArchiveDirectoryEntrySize > directoryTableSize ||
            directoryReached[child] || DirectoryAt(child).parentOffset != directory) {
          return false;
        }
        directoryReached[child] = true;
        pending.push_back(child);
        continue;
      }
      if (!BodyFits(entry)) {
        return false;
      }
      if (StoredSize(entry) != 0) {
        bodies.emplace_back(BodyStart(entry), BodyStart(entry) + StoredSize(entry));
      }
    }
  }
  return BodiesApart(bodies);
}

}  // namespace archive
