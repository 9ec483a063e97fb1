// One open package archive on the reading side: the unscrambled header and table block in
// memory, the lookup of entry paths, and the ways of opening (file, mapped file, whole file, a
// caller's memory image). Texts given to it are in the archive's code page. Every failure is a
// result value; the reader shows and logs nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_charset.h"
#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_mapping.h"
#include "archive/background_read.h"
#include "kit/kit.h"

namespace archive {

constexpr uint16_t kLastReadableVersion = 5;
constexpr uint16_t kFirstVersionWithCodePage = 4;
constexpr uint16_t kFirstVersionWithCompression = 2;
constexpr uint16_t kVersionKeyedBySize = 5;
constexpr uint32_t kShortHeaderSize = 24;     // below version 4: no codePage
constexpr uint32_t kShortFileEntrySize = 40;  // below version 2: no compressedSize
constexpr uint32_t kMagicSize = 8;            // magic, version and tableBlockSize: read first
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kRootDirectory = 0;        // offset of the root's record in the directory table
constexpr size_t kSearchFormCapacity = 1024;

// The search form of one path component, compared directly with an ArchiveNameEntry.
struct ArchiveSearchName {
  uint8_t searchForm[kSearchFormCapacity];  // zero-padded to whole units; bytes past them unused
  uint16_t parity;
  uint16_t unitCount;  // 0 when the component does not fit: it then matches nothing
};

// An ArchiveNameEntry as it lies in the name table.
struct ArchiveNameView {
  uint16_t unitCount;
  uint16_t parity;
  const uint8_t* searchForm;  // 4 * unitCount bytes
  const uint8_t* diskName;    // 4 * unitCount bytes
};

struct ArchiveFindState;

struct ArchiveReader {
  ArchiveReader() = default;
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  ArchiveHeader header{};
  ArchiveCharset charset = kCharsetDefault;
  kit::StreamHandle file = 0;  // file mode only
  std::unique_ptr<ArchiveMapping> mapping;  // mapped mode only
  uint8_t* image = nullptr;    // the two memory modes
  uint8_t* tableBlock = nullptr;
  const uint8_t* nameTable = nullptr;
  const uint8_t* fileTable = nullptr;
  const uint8_t* directoryTable = nullptr;
  uint32_t currentDirectory = kRootDirectory;  // offset in the directory table
  std::string path;
  ArchiveKey key{};
  int32_t inMemory = 0;
  int32_t callerImage = 0;
  uint32_t imageSize = 0;
  int32_t loadPending = 0;
  kit::StreamHandle loadFile = 0;
  uint64_t archiveSize = 0;

  // The storage behind tableBlock and image when the reader owns it.
  std::unique_ptr<uint8_t[]> ownedTableBlock;
  std::unique_ptr<uint8_t[]> ownedImage;
  std::unique_ptr<BackgroundRead> load;

  // Opening and closing. keyString may be null (the default key).
  int OpenFromFile(const char* archivePath, const char* keyString);
  // As file mode, but every body is read from one mapping of the archive file: entries cost no
  // system call and no file of their own.
  int OpenMapped(const char* archivePath, const char* keyString);
  int OpenFileIntoMemory(const char* archivePath, const char* keyString, int async);
  // 1 when no load is pending, 0 while the read runs, -1 when the load failed (the reader is
  // closed then).
  int PollOpen();
  int OpenFromMemory(void* callerBytes, uint32_t size, const char* keyString);
  int Close();
  bool IsOpen() const { return file != 0 || image != nullptr || mapping != nullptr; }
  uint8_t* GetImage();

  // Lookups, relative to the current directory unless a path starts with a separator.
  int LocateEntry(const char* entryPath, uint64_t* position, uint32_t* size);
  // Returns the component's byte length; fills searchName.
  size_t MakeSearchName(const char* component, ArchiveSearchName* searchName) const;
  int EnterSubdirectory(const ArchiveSearchName& searchName);
  int ChangeDirectory(const char* directoryPath, int restoreOnFailure,
                      ArchiveSearchName* lastName);
  std::optional<ArchiveFileEntry> FindFile(const char* entryPath);
  // Applies the key to every stored body of a memory image (version 5 keys bodies apart).
  int UnscrambleEntries();

  // Listing (archive_find.cpp).
  std::unique_ptr<ArchiveFindState> FindFirst(const char* pathPattern, kit::FileInfo* info);
  void SplitPath(std::string_view pathPattern, std::string* fileName,
                 std::string* directoryPart) const;
  // The archive's rule: byte by byte ('?' takes one byte), a lead byte of the code page taking its
  // trail byte along; after '*' the first occurrence of the next byte is taken, never given back.
  // Plain files keep the file system's rule (kit::MatchFileNameGlob).
  int MatchWildcard(std::string_view name, std::string_view pattern) const;

  // The tables (archive_tables.cpp); offsets are those of a validated archive.
  uint32_t EntryStride() const;
  ArchiveFileEntry FileEntryAt(uint32_t offset) const;
  ArchiveDirectoryEntry DirectoryAt(uint32_t offset) const;
  ArchiveNameView NameAt(uint32_t offset) const;
  bool IsCompressed(const ArchiveFileEntry& entry) const;
  uint64_t BodyStart(const ArchiveFileEntry& entry) const;
  uint64_t BodyKeyPosition(const ArchiveFileEntry& entry, uint64_t offsetInBody) const;
  // Finishes a pending whole-file load before the tables or the image are used.
  void FinishLoad();

 private:
  // Raw bytes of the archive file at an offset; answers how many it placed.
  using ReadAt = std::function<size_t(uint64_t offset, void* buffer, size_t size)>;
  int LoadHeaderAndTables(uint64_t fileSize, const ReadAt& readAt, const char* keyString);
  int LoadHeaderAndTables(kit::StreamHandle archiveFile, const char* keyString);
  bool ReadHeader(const ReadAt& readAt);
  bool SetTables(uint8_t* block);
  bool ValidateTables() const;
  bool BodyFits(const ArchiveFileEntry& entry) const;
  uint64_t StoredSize(const ArchiveFileEntry& entry) const;  // bytes of its body in the data area
  bool NameFits(uint32_t nameOffset) const;
  bool SameName(uint32_t nameOffset, const ArchiveSearchName& searchName) const;
  std::optional<ArchiveFileEntry> FindInCurrent(const ArchiveSearchName& searchName,
                                                      bool directories) const;
  int CompleteLoad();
  void ScrambleCallerImageBack();
  void Release();
};

// Reads `size` bytes at the file's position and unscrambles them from `keyPosition`.
// Answers the bytes read.
size_t ReadKeyed(uint64_t keyPosition, kit::StreamHandle file, void* buffer, size_t size,
                 const ArchiveKey& key);

}  // namespace archive
