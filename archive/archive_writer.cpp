#include "archive/archive_writer.h"

#include "archive/archive_block_bound.h"
#include "archive/archive_compress.h"
#include "archive/archive_key_string.h"
#include "system/exception_error.h"
#include "system/files.h"
#include "system/text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <thread>

namespace archive {
namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kFailed = -1;
constexpr uint32_t kRootFirstEntryOffset = kArchiveFileEntrySize;
// The header fields are 32-bit offsets: data and full tables must stay addressable.
constexpr uint64_t kMaxDataArea = 0xFFFFFFFFull - kArchiveHeaderSize - 3ull * kArchiveTableCapacity;
constexpr size_t kAlwaysCompressedNameLength = 4;
constexpr const char* kStoredSuffixes[] = {"wav", "jpg", "png", "mpg", "mp3", "ogg", "wmv", "jpeg"};

using Buffer = std::unique_ptr<uint8_t[]>;
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

Buffer AllocateBuffer(size_t size) { return Buffer(new (std::nothrow) uint8_t[size]); }

// A table of zero bytes straight from the system: its pages stay zero until written, so a small
// package touches little of its 16 MB. Filling a table touched every page, which was the bulk
// of exporting a project of small pictures.
class ZeroTable {
 public:
  ZeroTable() {
    void* pages = mmap(nullptr, kArchiveTableCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bytes_ = pages == MAP_FAILED ? nullptr : static_cast<uint8_t*>(pages);
  }
  ~ZeroTable() {
    if (bytes_ != nullptr) {
      munmap(bytes_, kArchiveTableCapacity);
    }
  }
  ZeroTable(const ZeroTable&) = delete;
  ZeroTable& operator=(const ZeroTable&) = delete;

  uint8_t* get() const { return bytes_; }

 private:
  uint8_t* bytes_;
};

class CurrentFolderRestorer {
 public:
  explicit CurrentFolderRestorer(std::string folder) : folder_(std::move(folder)) {}
  ~CurrentFolderRestorer() { sys::SetCurrentFolder(folder_); }
  CurrentFolderRestorer(const CurrentFolderRestorer&) = delete;
  CurrentFolderRestorer& operator=(const CurrentFolderRestorer&) = delete;

 private:
  std::string folder_;
};

// Takes `bytes` from the end of a table; false when the table would pass its capacity.
bool Reserve(uint32_t& tableSize, uint64_t bytes, uint32_t& offset) {
  if (bytes > kArchiveTableCapacity - tableSize) {
    return false;
  }
  offset = tableSize;
  tableSize += static_cast<uint32_t>(bytes);
  return true;
}

// Appends the name entry of a listed name; `archiveName` receives it in the archive's code page.
bool AppendName(ArchivePacking& packing, const std::string& listedName, uint32_t& nameOffset,
                std::string& archiveName) {
  if (!sys::Utf8ToSjis(listedName, archiveName) || archiveName.empty()) {
    return false;
  }
  uint64_t units = (archiveName.size() + kArchiveAlignment) / kArchiveAlignment;
  if (!Reserve(packing.sizes.nameTableSize, sizeof(ArchiveNameEntry) + 2 * kArchiveAlignment * units,
               nameOffset)) {
    return false;
  }
  ArchiveWriter::AddName(archiveName, packing.nameTable + nameOffset);
  return true;
}

ArchiveFileEntry EntryOf(const sys::FolderEntry& listed) {
  ArchiveFileEntry entry{};
  entry.attributes = listed.attributes;
  entry.creationTime = listed.creationTime;
  entry.lastAccessTime = listed.lastAccessTime;
  entry.lastWriteTime = listed.lastWriteTime;
  entry.compressedSize = kArchiveUnset;
  return entry;
}

// Sound, picture and film formats are compressed already; short names are always tried.
bool NameAllowsCompression(const std::string& name) {
  if (name.size() <= kAlwaysCompressedNameLength) {
    return true;
  }
  const char* end = name.c_str() + name.size();
  return std::none_of(std::begin(kStoredSuffixes), std::end(kStoredSuffixes), [&](const char* suffix) {
    return CompareNameNoCase(end - std::char_traits<char>::length(suffix), suffix) == 0;
  });
}

// A new file beside `path` that no other run writes into.
std::FILE* CreateBeside(const std::string& path, std::string& beside) {
  int fd = sys::CreateFileBeside(path, beside);
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(beside.c_str());
  }
  return file;
}

// A link that leads nowhere is no file: it is left out of the listing at every depth.
bool ListExisting(const std::string& folder, const std::string& prefix, std::vector<sys::FolderEntry>& entries) {
  if (!sys::ListFolder(folder, entries)) {
    return false;
  }
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const sys::FolderEntry& e) { return !sys::FileExists(prefix + e.name); }),
                entries.end());
  return true;
}

bool ReadExactly(std::FILE* file, uint8_t* buffer, size_t size) {
  return std::fread(buffer, 1, size, file) == size;
}

// Writes `size` bytes of `buffer` and the pad bytes after them, which are zeroed first.
bool WritePadded(ArchivePacking& packing, uint8_t* buffer, uint32_t size) {
  uint32_t padded = RoundUpToArchiveAlignment(size);
  std::fill(buffer + size, buffer + padded, 0);
  if (WriteKeyed(padded, buffer, packing.archive, packing.key) != kOk) {
    return false;
  }
  packing.sizes.dataSize += padded;
  return true;
}

// One file on its way into the data area: opened by the walk, tried for compression by a worker,
// written by the walk's thread in the walk's order.
struct PendingFile {
  ArchiveFileEntry entry{};
  uint32_t slot = 0;
  File file;
  uint64_t length = 0;
  bool failed = false;        // the trial could not read the file or compress it
  Buffer work;                // after a trial: the file, and its block behind it
  uint8_t* stored = nullptr;  // after a trial: the stored form in `work`, the block or the file
  uint32_t storedSize = 0;
  int error = 0;              // the errno of the trial, which starts from the walk's
};

bool Pays(uint64_t blockSize, uint32_t size) {
  return static_cast<double>(blockSize) / size <= kArchiveCompressRatioLimit;
}

// The largest block that pays for a file of `size` bytes, found by the very division that
// decides, so that the compressor can give up as soon as its block would be larger.
uint32_t KeptBlockLimit(uint32_t size) {
  uint64_t limit = static_cast<uint64_t>(size * kArchiveCompressRatioLimit);
  while (Pays(limit + 1, size)) ++limit;
  while (limit > 0 && !Pays(limit, size)) --limit;
  return static_cast<uint32_t>(limit);
}

// Runs on a worker: errno is carried over from the walk so that a failure reports what one
// thread would have. A file that does not pay is stored from the work buffer, as it was read.
// False when the file cannot be read whole or the compressor fails.
bool TryCompressed(PendingFile& pending, std::vector<uint64_t>& filter) {
  std::FILE* file = pending.file.get();
  uint32_t size = pending.entry.size;
  // The file at the start, the block right behind it.
  Buffer work = AllocateBuffer(3 * size_t{size} + 64);
  if (work == nullptr || !ReadExactly(file, work.get(), size)) {
    return false;
  }
  uint8_t* block = work.get() + size;
  pending.stored = work.get();
  pending.storedSize = size;
  // A file whose block could never pay, such as a picture packed already, skips the compressor.
  uint32_t atLeast = ArchiveBlockSizeAtLeast(work.get(), size, filter);
  if (filter.capacity() * sizeof(uint64_t) > kArchiveKeptFilterBytes) {
    std::vector<uint64_t>().swap(filter);
  }
  if (Pays(atLeast, size)) {
    uint32_t blockSize = ArchiveCompress(block, work.get(), size, KeptBlockLimit(size));
    if (blockSize == kArchiveCompressFailed) {
      return false;
    }
    if (blockSize != kArchiveCompressOverLimit) {
      pending.stored = block;
      pending.storedSize = pending.entry.compressedSize = blockSize;
    }
  }
  pending.work = std::move(work);
  return true;
}

bool StoreUnchanged(ArchivePacking& packing, std::FILE* file, uint32_t size) {
  for (uint32_t written = 0; written < size;) {
    uint32_t chunk = std::min(size - written, kArchiveCopyChunk);
    if (!ReadExactly(file, packing.copyBuffer, chunk) || !WritePadded(packing, packing.copyBuffer, chunk)) {
      return false;
    }
    written += chunk;
  }
  return true;
}

// Writes a file's stored form at the end of the data area and its entry into its slot.
bool WritePending(ArchivePacking& packing, PendingFile& pending) {
  pending.entry.dataOffset = packing.sizes.dataSize;
  if (pending.file != nullptr) {
    if (pending.length > kMaxDataArea - packing.sizes.dataSize || pending.failed) {
      errno = pending.error;
      return false;
    }
    bool written = pending.stored == nullptr
                       ? StoreUnchanged(packing, pending.file.get(), pending.entry.size)
                       : WritePadded(packing, pending.stored, pending.storedSize);
    if (!written) {
      return false;
    }
  }
  StoreRecord(packing.fileTable + pending.slot, pending.entry);
  return true;
}

// What a trial of `size` bytes holds at most: the file and its block in the work buffer, and the
// compressor's working tables.
size_t TrialMemory(uint32_t size) { return 2 * size_t{size} + ArchiveCompressTableBytes(size); }

// Opens the file of one entry for slot `slot` (`openPath` is its path or its bare name) and hands
// it to the workers; it reaches the data area once every file before it has.
bool PackFile(ArchivePacking& packing, const sys::FolderEntry& listed, const std::string& openPath,
              uint32_t slot, bool compress) {
  auto pending = std::make_shared<PendingFile>();
  pending->entry = EntryOf(listed);
  pending->slot = slot;
  std::string archiveName;
  if (!AppendName(packing, listed.name, pending->entry.nameOffset, archiveName)) {
    return false;
  }
  std::function<void(uint32_t)> trial;
  size_t memory = 0;
  if (listed.size != 0) {
    pending->file.reset(std::fopen(openPath.c_str(), "rb"));
    if (pending->file == nullptr || std::fseek(pending->file.get(), 0, SEEK_END) != 0) {
      return false;
    }
    // The opened file's own length is used throughout, so a file that changed since the listing
    // still gets an entry that matches its stored bytes.
    off_t length = ftello(pending->file.get());
    if (length < 0 || std::fseek(pending->file.get(), 0, SEEK_SET) != 0) {
      return false;
    }
    pending->length = static_cast<uint64_t>(length);
    pending->entry.size = static_cast<uint32_t>(length);
    pending->error = errno;
    if (compress && pending->length != 0 && pending->length < kArchiveCompressLimit &&
        NameAllowsCompression(archiveName)) {
      memory = TrialMemory(pending->entry.size);
      trial = [pending, &packing](uint32_t worker) {
        errno = pending->error;
        pending->failed = !TryCompressed(*pending, packing.filters[worker]);
        pending->error = errno;
      };
    }
  }
  return packing.files.Add(memory, std::move(trial), [&packing, pending] {
    bool written = WritePending(packing, *pending);
    pending->file.reset();
    pending->work.reset();
    return written;
  });
}

// The header as the run's sizes make it; placeholders until the tables are written.
ArchiveHeader MakeHeader(const ArchiveTableSizes* sizes) {
  ArchiveHeader header{};
  header.magic = kArchiveMagic;
  header.version = kArchiveVersion;
  header.dataStart = kArchiveHeaderSize;
  header.codePage = kArchiveCodePage;
  if (sizes == nullptr) {
    header.tableBlockSize = header.nameTableStart = header.fileTableStart = header.directoryTableStart = kArchiveUnset;
    return header;
  }
  header.tableBlockSize = sizes->nameTableSize + sizes->fileTableSize + sizes->directoryTableSize;
  header.nameTableStart = kArchiveHeaderSize + sizes->dataSize;
  header.fileTableStart = sizes->nameTableSize;
  header.directoryTableStart = sizes->nameTableSize + sizes->fileTableSize;
  return header;
}

bool WriteHeader(ArchivePacking& packing, const ArchiveTableSizes* sizes) {
  ArchiveHeader header = MakeHeader(sizes);
  uint8_t bytes[kArchiveHeaderSize];
  StoreRecord(bytes, header);
  return std::fseek(packing.archive, 0, SEEK_SET) == 0 &&
         WriteKeyed(kArchiveHeaderSize, bytes, packing.archive, packing.key) == kOk;
}

bool PackRoot(ArchivePacking& packing, const std::vector<std::string>& paths) {
  if (!WriteHeader(packing, nullptr)) {
    return false;
  }
  ArchiveFileEntry rootEntry{};
  rootEntry.attributes = sys::kAttributeDirectory;
  rootEntry.compressedSize = kArchiveUnset;
  ArchiveDirectoryEntry root{0, kArchiveUnset, static_cast<uint32_t>(paths.size()), kRootFirstEntryOffset};
  uint32_t offset = 0;
  if (!Reserve(packing.sizes.nameTableSize, kArchiveRootNameSize, offset) ||
      !Reserve(packing.sizes.fileTableSize, kArchiveFileEntrySize * (1 + uint64_t{paths.size()}), offset) ||
      !Reserve(packing.sizes.directoryTableSize, kArchiveDirectoryEntrySize, offset)) {
    return false;
  }
  ArchiveWriter::AddName("", packing.nameTable);
  StoreRecord(packing.fileTable, rootEntry);
  StoreRecord(packing.directoryTable, root);

  for (uint32_t i = 0; i < paths.size(); ++i) {
    sys::FolderEntry listed;
    if (!sys::StatPath(paths[i], listed)) {
      continue;  // gone since the listing: its slot keeps zero bytes
    }
    bool packed = (listed.attributes & sys::kAttributeDirectory) != 0
                      ? ArchiveWriter::EncodeDirectory(paths[i], root, i, true, packing) == kOk
                      : PackFile(packing, listed, paths[i], kRootFirstEntryOffset + kArchiveFileEntrySize * i, true);
    if (!packed) {
      return false;
    }
  }
  if (!packing.files.FinishAll()) {
    return false;
  }

  const ArchiveTableSizes& sizes = packing.sizes;
  return std::fseek(packing.archive, 0, SEEK_END) == 0 &&
         WriteKeyed(sizes.nameTableSize, packing.nameTable, packing.archive, packing.key) == kOk &&
         WriteKeyed(sizes.fileTableSize, packing.fileTable, packing.archive, packing.key) == kOk &&
         WriteKeyed(sizes.directoryTableSize, packing.directoryTable, packing.archive, packing.key) == kOk &&
         WriteHeader(packing, &sizes);
}

// An exception, in the walk or in a trial on any thread, fails a step like any other failure.
template <typename Step>
bool FailOnException(Step step) {
  try {
    return step();
  } catch (...) {
    errno = sys::ErrorOfCurrentException();
    return false;
  }
}

// PackRoot; on failure the files met before it are written first: one of them may have failed
// earlier in the walk's order, and its error is the one one thread would report.
bool PackEverything(ArchivePacking& packing, const std::vector<std::string>& paths) {
  if (FailOnException([&] { return PackRoot(packing, paths); })) {
    return true;
  }
  int walkError = errno;
  if (FailOnException([&] { return packing.files.FinishAll(); })) {
    errno = walkError;
  }
  return false;
}

}  // namespace

uint32_t ArchiveWorkerCount() { return std::max(1u, std::thread::hardware_concurrency()); }

int32_t ArchiveWriter::EncodeFolder(const std::string& folder, const std::string& archivePath, uint32_t workers) {
  std::vector<std::string> paths;
  if (folder.empty() || ListDirectory(folder, &paths) < 0) {
    return kFailed;
  }
  return EncodeArchive(archivePath, paths, workers);
}

int32_t ArchiveWriter::EncodeArchive(const std::string& archivePath, const std::vector<std::string>& paths,
                                     uint32_t workers) {
  ArchivePacking packing(workers);
  packing.key = ArchiveKey::Make(kArchiveKeyString);
  Buffer copy = AllocateBuffer(kArchiveCopyChunk);
  // Slots of entries that vanish before they are packed keep zero bytes.
  ZeroTable names;
  ZeroTable files;
  ZeroTable directories;
  if (copy == nullptr || names.get() == nullptr || files.get() == nullptr || directories.get() == nullptr) {
    return kFailed;
  }
  packing.copyBuffer = copy.get();
  packing.nameTable = names.get();
  packing.fileTable = files.get();
  packing.directoryTable = directories.get();

  // Written beside its place and renamed over it when complete: a reader of the archive that
  // was there before keeps that whole file, and a failed run leaves it as it was.
  std::string beside;
  packing.archive = CreateBeside(archivePath, beside);
  if (packing.archive == nullptr) {
    return kFailed;
  }
  bool packed = PackEverything(packing, paths);
  bool closed = std::fclose(packing.archive) == 0;
  if (!packed || !closed || std::rename(beside.c_str(), archivePath.c_str()) != 0) {
    std::remove(beside.c_str());
    return kFailed;
  }
  return kOk;
}

int32_t ArchiveWriter::EncodeDirectory(const std::string& directory, const ArchiveDirectoryEntry& parent,
                                       uint32_t index, bool compress, ArchivePacking& packing) {
  sys::FolderEntry listed;
  if (!sys::StatPath(directory, listed)) {
    return kOk;  // gone since the listing: its slot keeps zero bytes
  }
  ArchiveFileEntry entry = EntryOf(listed);
  entry.dataOffset = packing.sizes.directoryTableSize;
  std::string archiveName;
  if (!AppendName(packing, listed.name, entry.nameOffset, archiveName)) {
    return kFailed;
  }
  const uint32_t slot = parent.firstEntryOffset + kArchiveFileEntrySize * index;
  StoreRecord(packing.fileTable + slot, entry);

  std::string remembered = sys::GetCurrentFolder();
  if (remembered.empty() || !sys::SetCurrentFolder(directory)) {
    return kFailed;
  }
  CurrentFolderRestorer restorer(remembered);
  // A link that leads back into a folder being packed would never end.
  std::string here = sys::GetCurrentFolder();
  if (here.empty() || std::find(packing.walk.begin(), packing.walk.end(), here) != packing.walk.end()) {
    return kFailed;
  }
  std::vector<sys::FolderEntry> entries;
  if (!ListExisting(".", "", entries)) {
    return kFailed;
  }

  auto parentFile = LoadRecord<ArchiveFileEntry>(packing.fileTable + parent.fileEntryOffset);
  ArchiveDirectoryEntry self{slot, parentFile.dataOffset, static_cast<uint32_t>(entries.size()), 0};
  uint32_t selfOffset = 0;
  if (!Reserve(packing.sizes.directoryTableSize, kArchiveDirectoryEntrySize, selfOffset) ||
      !Reserve(packing.sizes.fileTableSize, kArchiveFileEntrySize * uint64_t{entries.size()}, self.firstEntryOffset)) {
    return kFailed;
  }
  StoreRecord(packing.directoryTable + selfOffset, self);

  packing.walk.push_back(here);
  for (uint32_t k = 0; k < entries.size(); ++k) {
    const sys::FolderEntry& e = entries[k];
    bool packed = (e.attributes & sys::kAttributeDirectory) != 0
                      ? EncodeDirectory(e.name, self, k, compress, packing) == kOk
                      : PackFile(packing, e, e.name, self.firstEntryOffset + kArchiveFileEntrySize * k, compress);
    if (!packed) {
      return kFailed;
    }
  }
  packing.walk.pop_back();
  return kOk;
}

int32_t WriteKeyed(uint32_t size, uint8_t* buffer, std::FILE* archive, const ArchiveKey& key) {
  off_t position = ftello(archive);
  if (position < 0) {
    return kFailed;
  }
  ArchiveKey::Apply(buffer, size, static_cast<uint64_t>(position), key);
  bool written = std::fwrite(buffer, 1, size, archive) == size;
  ArchiveKey::Apply(buffer, size, static_cast<uint64_t>(position), key);
  return written ? kOk : kFailed;
}

int32_t ListDirectory(const std::string& folder, std::vector<std::string>* paths) {
  std::string prefix;
  if (!folder.empty()) {
    sys::FolderEntry listed;
    if (!sys::StatPath(folder, listed) || (listed.attributes & sys::kAttributeDirectory) == 0) {
      return kFailed;
    }
    prefix = folder.back() == '/' ? folder : folder + '/';
  }
  std::vector<sys::FolderEntry> entries;
  if (!ListExisting(folder.empty() ? "." : folder, prefix, entries)) {
    return kFailed;
  }
  if (paths != nullptr) {
    for (const sys::FolderEntry& e : entries) {
      paths->push_back(prefix + e.name);
    }
  }
  return static_cast<int32_t>(entries.size());
}

int32_t DeleteFolder(const std::string& path) {
  return sys::DeleteFolderTree(path) ? kOk : kFailed;
}

}  // namespace archive
