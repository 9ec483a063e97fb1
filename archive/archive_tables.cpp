// Access to the three tables, and the one check at open that makes every later access safe.
#include <cstring>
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

// Walks the tree from the root and accepts it only when it is a tree whose records all lie
// inside their tables: every directory reached once, its parent being the directory that lists
// it, no file-table record listed twice, every name inside the name table and every stored body
// inside the data area, before the table block (which a memory image holds in place), and every
// compressed body's size one that its block can decode to. Lookups, listings, decoding and the
// unscrambling of bodies can then trust the tables, and the walk stays linear in the size of the
// tables whatever the bytes say.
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
      const bool compressed = IsCompressed(entry);
      uint64_t stored = compressed ? entry.compressedSize : entry.size;
      if (BodyStart(entry) + stored > header.nameTableStart ||
          (compressed && entry.size > ArchiveMostDecodedSize(entry.compressedSize))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace archive
