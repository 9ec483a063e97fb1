/*
 * Supplies the shared inputs of the archive tests: deterministic noise and text bytes, a fixture
 * tree and its flattened list of files, whole-entry reads through ArchiveEntryStream, and archives
 * with bytes replaced beneath their scrambling. FaultyPlainFiles installs a copy of the kit's
 * plain file set whose Open, Read and Seek first consult one static PlainFaults record. The
 * constructor clears that record before installing the set, and the destructor uninstalls it
 * before clearing the record again, so faults set through faults() hold only while the object
 * lives.
 */
#include "tests/archive/archive_test_support.h"

#include <dirent.h>

#include <cstring>
#include <random>

#include "archive/archive_entry_stream.h"
#include "archive/plain_files.h"

// The same seed always gives the same bytes; each byte is the low 8 bits of one mt19937 output, so
// the result barely compresses.
std::string NoiseBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    b = static_cast<char>(random());
  }
  return bytes;
}

// Repeats the 48-byte line and cuts at size: 100 bytes take three lines (144 bytes) cut back to
// 100, so any size is reached exactly and the text compresses well.
std::string TextBytes(size_t size) {
  static const std::string kLine = "the figure wears a hat; the figure wears a coat\n";
  std::string text;
  while (text.size() < size) {
    text += kLine;
  }
  text.resize(size);
  return text;
}

std::vector<FixtureEntry> SampleTree() {
  FixtureEntry figure = FixtureFile("figure", NoiseBytes(777, 1));
  figure.creationTime = 133000000000000000ULL;
  figure.lastWriteTime = 133100000000000000ULL;
  return {
      figure,
      FixtureFile("back", TextBytes(3000), true),
      FixtureFile("empty", ""),
      FixtureFolder("stage01",
                    {FixtureFile("face01", NoiseBytes(1000, 2)),
                     FixtureFile("bgm", TextBytes(5000) + NoiseBytes(100, 3), true),
                     FixtureFolder("deep", {FixtureFile("x", "xyz")})}),
      FixtureFolder("stage02", {}),
      FixtureFile("\x83\x5c\x83\x93", "so-n"),  // "ソン": its second byte is '\'
      FixtureFile("\x82\x61z", "fullwidth B"),   // a second byte that is the letter 'a'
  };
}

// Recurses into folders, putting the folder's name and '/' before each child's path; an empty
// folder adds nothing, and a file's order follows the tree's order.
std::vector<std::pair<std::string, std::string>> FilesOf(const std::vector<FixtureEntry>& tree) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const FixtureEntry& entry : tree) {
    if (!entry.isDirectory) {
      files.emplace_back(entry.name, entry.content);
      continue;
    }
    for (auto& [path, content] : FilesOf(entry.children)) {
      files.emplace_back(entry.name + "/" + path, content);
    }
  }
  return files;
}

// Fills out up to the size the stream's entry reports and succeeds only if the reads add up to
// exactly that size and Eof then answers -1; a failed Open gives false with out untouched.
bool ReadEntry(archive::ArchiveReader& reader, const std::string& entryPath, std::string& out,
               int async, size_t piece) {
  archive::ArchiveEntryStream stream;
  if (stream.Open(&reader, entryPath.c_str(), async) != 0) {
    return false;
  }
  out.assign(stream.entry.size, '\0');
  size_t total = 0;
  while (true) {
    size_t n = stream.Read(&out[0] + total, std::min(piece, out.size() - total + 1));
    if (n == 0) {
      break;
    }
    total += n;
  }
  return total == out.size() && stream.Eof() == -1;
}

// Counts every entry of /proc/self/fd, including "." and ".." and the descriptor the listing
// itself holds, so only the difference between two calls tells whether descriptors leaked.
int OpenDescriptorCount() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder) != nullptr) {
    ++count;
  }
  closedir(folder);
  return count;
}

// The first Apply turns the whole file into its plain form, the copy patches it there, and the
// second Apply with the same key and offset 0 scrambles it again; the method relies on Apply
// undoing itself.
std::string PatchedBytes(std::string archive, size_t offset, const void* bytes, size_t size) {
  const archive::ArchiveKey key = archive::ArchiveKey::Make(SORVANE_ARCHIVE_KEY);
  archive::ArchiveKey::Apply(&archive[0], archive.size(), 0, key);
  std::memcpy(&archive[offset], bytes, size);
  archive::ArchiveKey::Apply(&archive[0], archive.size(), 0, key);
  return archive;
}

namespace {

// One record shared by the Faulty functions and FaultyPlainFiles, built on first use.
PlainFaults& Faults() {
  static PlainFaults faults;
  return faults;
}

// opensLeft 0 refuses every open, a positive count is spent one open at a time, and a negative
// count never refuses.
kit::StreamHandle FaultyOpen(const char* path, int useCache, int blockRead, int async) {
  if (Faults().opensLeft == 0) {
    return 0;
  }
  if (Faults().opensLeft > 0) {
    --Faults().opensLeft;
  }
  return kit::PlainFileSet().Open(path, useCache, blockRead, async);
}

size_t FaultyRead(void* buffer, size_t elementSize, size_t count, kit::StreamHandle handle) {
  // With shortReadsFrom 4096, a read of 8192 one-byte elements is passed on as 4096; the default
  // SIZE_MAX leaves reads whole.
  if (elementSize * count >= Faults().shortReadsFrom) {
    count /= 2;
  }
  return kit::PlainFileSet().Read(buffer, elementSize, count, handle);
}

int FaultySeek(kit::StreamHandle handle, int64_t offset, int origin) {
  return Faults().seeksFail ? -1 : kit::PlainFileSet().Seek(handle, offset, origin);
}

// Built once from the kit's set, so every function but the three replaced ones passes straight
// through.
const kit::StreamFunctions& FaultySet() {
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions functions = kit::PlainFileSet();
    functions.Open = FaultyOpen;
    functions.Read = FaultyRead;
    functions.Seek = FaultySeek;
    return functions;
  }();
  return set;
}

}  // namespace

FaultyPlainFiles::FaultyPlainFiles() {
  Faults() = {};
  archive::SetPlainFilesForTest(&FaultySet());
}

FaultyPlainFiles::~FaultyPlainFiles() {
  archive::SetPlainFilesForTest(nullptr);
  Faults() = {};
}

PlainFaults& FaultyPlainFiles::faults() {
  return Faults();
}
