/*
 * Opens a package archive from a plain file handle, a mapping, a whole-file memory image loaded
 * now or in the background, or a caller's buffer unscrambled in place. Every path parses the
 * header the same way, trying the given key and then the second fixed key on the magic, and
 * validates a table block of names, files and directories. The version keyed by size scrambles the
 * table block from position 0 and each body on its own, undone for memory images by
 * UnscrambleEntries; other versions key each byte by its file offset. Release empties the reader,
 * and Close first restores a caller's buffer to its scrambled bytes.
 */
#include "archive/archive_reader.h"

#include <cstring>
#include <new>

#include "archive/plain_files.h"

namespace archive {
namespace {

uint32_t HeaderSize(uint16_t version) {
  return version < kFirstVersionWithCodePage ? kShortHeaderSize : kArchiveHeaderSize;
}

// The magic under `key`, read from the first bytes of a header image.
bool MagicMatches(const uint8_t* scrambled, const ArchiveKey& key) {
  uint8_t head[kMagicSize];
  // Works on a copy, so a caller's image is not changed by a failed test.
  std::memcpy(head, scrambled, kMagicSize);
  ArchiveKey::Apply(head, kMagicSize, 0, key);
  return LoadRecord<uint16_t>(head) == kArchiveMagic;
}

int64_t PlainSize(kit::StreamHandle archiveFile) {
  const kit::StreamFunctions& plain = PlainFiles();
  if (plain.Seek(archiveFile, 0, kit::kSeekEnd) != 0) {
    return -1;
  }
  int64_t size = plain.Tell(archiveFile);
  return plain.Seek(archiveFile, 0, kit::kSeekSet) == 0 ? size : -1;
}

}  // namespace

// Only the bytes actually read are unscrambled, keyed from keyPosition onward.
size_t ReadKeyed(uint64_t keyPosition, kit::StreamHandle file, void* buffer, size_t size,
                 const ArchiveKey& key) {
  size_t got = ReadPlainBytes(file, buffer, size);
  ArchiveKey::Apply(buffer, got, keyPosition, key);
  return got;
}

ArchiveReader::~ArchiveReader() {
  Close();
}

// Reads and checks the header: the given key first, then the second fixed key.
bool ArchiveReader::ReadHeader(const ReadAt& readAt) {
  // Zeroed at full size, so a short header's missing fields read as 0 when the record is loaded.
  uint8_t scrambled[kArchiveHeaderSize] = {};
  if (readAt(0, scrambled, kMagicSize) != kMagicSize) {
    return false;
  }
  if (!MagicMatches(scrambled, key)) {
    // The fallback replaces the member key, so it is also the key used for the tables and bodies.
    key = ArchiveKey::MakeSecondFixed();
    if (!MagicMatches(scrambled, key)) {
      return false;
    }
  }
  ArchiveKey::Apply(scrambled, kMagicSize, 0, key);
  uint16_t version = LoadRecord<uint16_t>(scrambled + sizeof(uint16_t));
  if (version > kLastReadableVersion) {
    return false;
  }
  // The rest is keyed from position kMagicSize, continuing where the magic's bytes left off in the
  // file.
  uint32_t rest = HeaderSize(version) - kMagicSize;
  if (readAt(kMagicSize, scrambled + kMagicSize, rest) != rest) {
    return false;
  }
  ArchiveKey::Apply(scrambled + kMagicSize, rest, kMagicSize, key);
  header = LoadRecord<ArchiveHeader>(scrambled);
  if (version < kFirstVersionWithCodePage) {
    header.codePage = 0;
  }
  charset = CharsetFromCodePage(header.codePage);
  return true;
}

// The table block's place must lie inside the archive and its three tables in their order.
bool ArchiveReader::SetTables(uint8_t* block) {
  // The sum is taken in 64 bits, so a large start plus size cannot wrap past the check.
  if (uint64_t{header.nameTableStart} + header.tableBlockSize > archiveSize ||
      header.fileTableStart > header.directoryTableStart ||
      header.directoryTableStart > header.tableBlockSize) {
    return false;
  }
  tableBlock = block;
  nameTable = block;
  fileTable = block + header.fileTableStart;
  directoryTable = block + header.directoryTableStart;
  currentDirectory = kRootDirectory;
  return true;
}

int ArchiveReader::LoadHeaderAndTables(uint64_t fileSize, const ReadAt& readAt,
                                       const char* keyString) {
  archiveSize = fileSize;
  key = ArchiveKey::Make(keyString);
  if (!ReadHeader(readAt)) {
    return -1;
  }
  // Checked before the allocation, so a damaged size cannot ask for more than the archive holds.
  if (uint64_t{header.nameTableStart} + header.tableBlockSize > archiveSize) {
    return -1;
  }
  ownedTableBlock.reset(new (std::nothrow) uint8_t[header.tableBlockSize]);
  if (!ownedTableBlock || !SetTables(ownedTableBlock.get()) ||
      readAt(header.nameTableStart, tableBlock, header.tableBlockSize) != header.tableBlockSize) {
    return -1;
  }
  // The keyed-by-size version keys the table block from 0; the others key it by its file offset,
  // nameTableStart.
  uint64_t keyPosition = header.version == kVersionKeyedBySize ? 0 : header.nameTableStart;
  ArchiveKey::Apply(tableBlock, header.tableBlockSize, keyPosition, key);
  return ValidateTables() ? 0 : -1;
}

int ArchiveReader::LoadHeaderAndTables(kit::StreamHandle archiveFile, const char* keyString) {
  int64_t size = PlainSize(archiveFile);
  if (size < 0) {
    return -1;
  }
  auto readAt = [archiveFile](uint64_t offset, void* buffer, size_t count) -> size_t {
    return PlainFiles().Seek(archiveFile, static_cast<int64_t>(offset), kit::kSeekSet) == 0
               ? ReadPlainBytes(archiveFile, buffer, count)
               : 0;
  };
  return LoadHeaderAndTables(static_cast<uint64_t>(size), readAt, keyString);
}

int ArchiveReader::OpenFromFile(const char* archivePath, const char* keyString) {
  if (IsOpen()) {
    return -1;
  }
  kit::StreamHandle archiveFile = OpenPlainForReading(archivePath);
  if (archiveFile == 0) {
    return -1;
  }
  if (LoadHeaderAndTables(archiveFile, keyString) != 0) {
    PlainFiles().Close(archiveFile);
    Release();
    return -1;
  }
  file = archiveFile;
  path = archivePath;
  return 0;
}

int ArchiveReader::OpenMapped(const char* archivePath, const char* keyString) {
  if (IsOpen()) {
    return -1;
  }
  std::unique_ptr<ArchiveMapping> mapped = ArchiveMapping::Map(archivePath);
  if (!mapped) {
    return -1;
  }
  // Captured by reference, since the lambda is used only during the load below; Copy is
  // all-or-nothing, so a short count means failure.
  auto readAt = [&mapped](uint64_t offset, void* buffer, size_t count) -> size_t {
    return mapped->Copy(offset, buffer, count) ? count : 0;
  };
  if (LoadHeaderAndTables(mapped->Size(), readAt, keyString) != 0) {
    Release();
    return -1;
  }
  // The mapping is kept only on success; on failure the unique_ptr unmaps it.
  mapping = std::move(mapped);
  path = archivePath;
  return 0;
}

int ArchiveReader::OpenFileIntoMemory(const char* archivePath, const char* keyString,
                                      int async) {
  if (IsOpen()) {
    return -1;
  }
  kit::StreamHandle archiveFile = OpenPlainForReading(archivePath);
  if (archiveFile == 0) {
    return -1;
  }
  // imageSize is 32 bits, so larger archives cannot be loaded into memory.
  if (LoadHeaderAndTables(archiveFile, keyString) != 0 || archiveSize > UINT32_MAX) {
    PlainFiles().Close(archiveFile);
    Release();
    return -1;
  }
  ownedImage.reset(new (std::nothrow) uint8_t[archiveSize + 1]);
  if (!ownedImage) {
    PlainFiles().Close(archiveFile);
    Release();
    return -1;
  }
  // The tables already sit unscrambled in ownedTableBlock; the image fills in the background and
  // stays scrambled until CompleteLoad.
  image = ownedImage.get();
  imageSize = static_cast<uint32_t>(archiveSize);
  inMemory = 1;
  path = archivePath;
  loadFile = archiveFile;
  loadPending = 1;
  load = std::make_unique<BackgroundRead>(loadFile, 0, image, imageSize);
  if (async == 0) {
    FinishLoad();
    return IsOpen() ? 0 : -1;
  }
  return 0;
}

// Returns 1 when no load is pending, 0 while it runs, and otherwise CompleteLoad's result: 1, or
// -1 after a short read.
int ArchiveReader::PollOpen() {
  if (loadPending == 0) {
    return 1;
  }
  if (!load->Done()) {
    return 0;
  }
  return CompleteLoad();
}

void ArchiveReader::FinishLoad() {
  if (loadPending != 0) {
    CompleteLoad();
  }
}

// The raw image is in: unscramble it as its version asks. A file that came up short (it
// changed since the open) closes the reader rather than leaving bytes that are not the archive.
int ArchiveReader::CompleteLoad() {
  size_t got = load->Finish();
  load.reset();
  // The load file is closed before the size check, so both outcomes give the handle back.
  PlainFiles().Close(loadFile);
  loadFile = 0;
  loadPending = 0;
  if (got != imageSize) {
    Release();
    return -1;
  }
  if (header.version == kVersionKeyedBySize) {
    UnscrambleEntries();
  } else {
    // Keying the whole image from 0 gives each byte its file offset as its key position.
    ArchiveKey::Apply(image, imageSize, 0, key);
  }
  return 1;
}

int ArchiveReader::OpenFromMemory(void* callerBytes, uint32_t size, const char* keyString) {
  if (IsOpen() || callerBytes == nullptr || size < kShortHeaderSize) {
    return -1;
  }
  auto* bytes = static_cast<uint8_t*>(callerBytes);
  key = ArchiveKey::Make(keyString);
  if (!MagicMatches(bytes, key)) {
    key = ArchiveKey::MakeSecondFixed();
    if (!MagicMatches(bytes, key)) {
      return -1;
    }
  }
  // Version and size are checked on a copy, so a refused image is never touched.
  uint8_t copy[kArchiveHeaderSize] = {};
  std::memcpy(copy, bytes, kShortHeaderSize);
  ArchiveKey::Apply(copy, kShortHeaderSize, 0, key);
  header = LoadRecord<ArchiveHeader>(copy);
  // Clearing the header leaves no trace of a refused image.
  if (header.version > kLastReadableVersion || size < HeaderSize(header.version)) {
    header = {};
    return -1;
  }
  if (header.version >= kFirstVersionWithCodePage) {
    std::memcpy(copy, bytes, kArchiveHeaderSize);
    ArchiveKey::Apply(copy, kArchiveHeaderSize, 0, key);
    header = LoadRecord<ArchiveHeader>(copy);
  } else {
    header.codePage = 0;
  }
  charset = CharsetFromCodePage(header.codePage);
  archiveSize = size;
  if (!SetTables(bytes + header.nameTableStart)) {
    Release();
    return -1;
  }
  image = bytes;
  imageSize = size;
  inMemory = 1;
  callerImage = 1;
  // For the keyed-by-size version only the tables are unscrambled here; UnscrambleEntries below
  // does the bodies.
  if (header.version == kVersionKeyedBySize) {
    ArchiveKey::Apply(tableBlock, header.tableBlockSize, 0, key);
  } else {
    ArchiveKey::Apply(image, imageSize, 0, key);
  }
  if (!ValidateTables()) {
    // The buffer is scrambled back before release, so a refused caller gets its bytes unchanged.
    ScrambleCallerImageBack();
    Release();
    return -1;
  }
  UnscrambleEntries();
  return 0;
}

// Undoes the in-place unscrambling of the header and tables (the bodies are the caller's).
void ArchiveReader::ScrambleCallerImageBack() {
  if (header.version == kVersionKeyedBySize) {
    ArchiveKey::Apply(tableBlock, header.tableBlockSize, 0, key);
  } else {
    ArchiveKey::Apply(image, imageSize, 0, key);
  }
}

int ArchiveReader::Close() {
  if (!IsOpen()) {
    return 0;
  }
  FinishLoad();
  // Applying the keys again scrambles the buffer. The bodies go first, while the tables they are
  // found through are still readable, and then the tables or the whole image.
  if (callerImage != 0) {
    UnscrambleEntries();
    ScrambleCallerImageBack();
  }
  Release();
  return 0;
}

// Frees what the reader holds and zeroes the record; the caller's image stays as it is now.
void ArchiveReader::Release() {
  if (file != 0) {
    PlainFiles().Close(file);
  }
  header = {};
  charset = kCharsetDefault;
  file = 0;
  mapping.reset();
  image = nullptr;
  tableBlock = nullptr;
  nameTable = nullptr;
  fileTable = nullptr;
  directoryTable = nullptr;
  currentDirectory = kRootDirectory;
  path.clear();
  key = {};
  inMemory = 0;
  callerImage = 0;
  imageSize = 0;
  loadPending = 0;
  loadFile = 0;
  archiveSize = 0;
  ownedTableBlock.reset();
  ownedImage.reset();
  load.reset();
}

// Null for file or mapped readers, and after a load that failed.
uint8_t* ArchiveReader::GetImage() {
  FinishLoad();
  return inMemory != 0 ? image : nullptr;
}

}  // namespace archive
