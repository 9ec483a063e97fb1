// The package archive layout ("DX", version 4), shared by the writer and the reader.
//
// File order: ArchiveHeader at 0; the data area from dataStart (each stored form padded to a
// multiple of 4); then the table block: name table, file table, directory table, no gaps.
// Every byte of the file is XORed with the ArchiveKey by its file offset.
// All numbers are little-endian; the records below are byte images of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "archive records are stored as in-memory images; a big-endian host needs byte swaps");

namespace archive {

constexpr uint16_t kArchiveMagic = 0x5844;  // the bytes "DX"
constexpr uint16_t kArchiveVersion = 4;
constexpr uint32_t kArchiveCodePage = 932;  // Shift-JIS
constexpr uint32_t kArchiveUnset = 0xFFFFFFFF;  // not compressed; the root's parent; placeholder
constexpr uint32_t kArchiveAlignment = 4;  // stored forms and name units
// Files of this size or more are stored unchanged, so a compressed entry this large is damage:
// the reader refuses it before decoding gigabytes that no package holds.
constexpr uint32_t kArchiveCompressLimit = 0xA00000;

#pragma pack(push, 1)

struct ArchiveHeader {
  uint16_t magic;
  uint16_t version;
  uint32_t tableBlockSize;       // name + file + directory tables
  uint32_t dataStart;            // file offset of the data area
  uint32_t nameTableStart;       // file offset of the table block
  uint32_t fileTableStart;       // from nameTableStart
  uint32_t directoryTableStart;  // from nameTableStart
  uint32_t codePage;
};

// Followed by searchForm and diskName, 4 * unitCount bytes each, zero-padded.
struct ArchiveNameEntry {
  uint16_t unitCount;  // (length + 4) / 4: room for the name and at least one zero byte
  uint16_t parity;     // byte sum of searchForm, modulo 65536
};

struct ArchiveFileEntry {
  uint32_t nameOffset;  // into the name table
  uint32_t attributes;  // Windows attribute bits; 0x10 marks a directory
  uint64_t creationTime;  // FILETIME
  uint64_t lastAccessTime;
  uint64_t lastWriteTime;
  uint32_t dataOffset;      // file: from dataStart; directory: into the directory table
  uint32_t size;            // file: decoded size; directory: 0
  uint32_t compressedSize;  // block size with its head, or kArchiveUnset when stored unchanged
};

struct ArchiveDirectoryEntry {
  uint32_t fileEntryOffset;   // its own ArchiveFileEntry; the root's is 0
  uint32_t parentOffset;      // the parent's ArchiveDirectoryEntry; kArchiveUnset for the root
  uint32_t entryCount;        // files and directories directly inside
  uint32_t firstEntryOffset;  // file-table offset of the first of entryCount consecutive entries
};

// Head of a compressed stored form; the tokens follow.
struct ArchiveCompressedBlock {
  uint32_t decodedSize;
  uint32_t blockSize;  // head included
  uint8_t escape;
};

#pragma pack(pop)

static_assert(sizeof(ArchiveHeader) == 28, "header size");
static_assert(offsetof(ArchiveHeader, tableBlockSize) == 4, "header layout");
static_assert(offsetof(ArchiveHeader, dataStart) == 8, "header layout");
static_assert(offsetof(ArchiveHeader, nameTableStart) == 12, "header layout");
static_assert(offsetof(ArchiveHeader, fileTableStart) == 16, "header layout");
static_assert(offsetof(ArchiveHeader, directoryTableStart) == 20, "header layout");
static_assert(offsetof(ArchiveHeader, codePage) == 24, "header layout");
static_assert(sizeof(ArchiveNameEntry) == 4, "name entry head size");
static_assert(sizeof(ArchiveFileEntry) == 44, "file entry size");
static_assert(offsetof(ArchiveFileEntry, creationTime) == 8, "file entry layout");
static_assert(offsetof(ArchiveFileEntry, lastAccessTime) == 16, "file entry layout");
static_assert(offsetof(ArchiveFileEntry, lastWriteTime) == 24, "file entry layout");
static_assert(offsetof(ArchiveFileEntry, dataOffset) == 32, "file entry layout");
static_assert(offsetof(ArchiveFileEntry, size) == 36, "file entry layout");
static_assert(offsetof(ArchiveFileEntry, compressedSize) == 40, "file entry layout");
static_assert(sizeof(ArchiveDirectoryEntry) == 16, "directory entry size");
static_assert(offsetof(ArchiveDirectoryEntry, entryCount) == 8, "directory entry layout");
static_assert(sizeof(ArchiveCompressedBlock) == 9, "block head size");
static_assert(offsetof(ArchiveCompressedBlock, escape) == 8, "block head layout");

constexpr uint32_t kArchiveHeaderSize = sizeof(ArchiveHeader);
constexpr uint32_t kArchiveFileEntrySize = sizeof(ArchiveFileEntry);
constexpr uint32_t kArchiveDirectoryEntrySize = sizeof(ArchiveDirectoryEntry);
constexpr uint32_t kArchiveBlockHeadSize = sizeof(ArchiveCompressedBlock);
constexpr uint32_t kArchiveRootNameSize = 4;  // the empty name: 4 zero bytes

// Token rules of a compressed block.
constexpr uint32_t kArchiveMinMatch = 4;
constexpr uint32_t kArchiveMaxMatch = 8195;           // 4 + 31 + 32 * 255
constexpr uint32_t kArchiveMaxDistance = 0x1000000;   // three distance bytes, plus one
constexpr uint32_t kArchiveShortLengthSpan = 32;      // lengths held by the code byte alone
constexpr uint8_t kArchiveLongFlag = 0x04;
constexpr uint8_t kArchiveDistanceClassMask = 0x03;
constexpr uint32_t kArchiveLengthShift = 3;

// Shift-JIS lead byte: it and the byte after it form one character and are never case-mapped.
constexpr bool IsArchiveLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr uint32_t RoundUpToArchiveAlignment(uint32_t size) {
  return (size + kArchiveAlignment - 1) & ~(kArchiveAlignment - 1);
}

// Records live unaligned inside byte buffers; these copy them in and out.
template <typename Record>
Record LoadRecord(const uint8_t* at) {
  Record record;
  std::memcpy(&record, at, sizeof record);
  return record;
}

template <typename Record>
void StoreRecord(uint8_t* at, const Record& record) {
  std::memcpy(at, &record, sizeof record);
}

}  // namespace archive
