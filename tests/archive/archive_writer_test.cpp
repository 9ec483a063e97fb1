/*
 * Tests ArchiveWriter::EncodeFolder by packing folders under a fresh temporary root and reading
 * the result back through Unpacked, which unscrambles the whole file with the build's key and
 * walks the directory blocks from the root to collect every entry and its decoded content. The
 * tests pin the layout: header fields, 44-byte file entries, 16-byte directory blocks, name
 * entries, 4-byte aligned data offsets, and the choice between storing and compressing. They also
 * cover the name, listing and deletion helpers and failed runs, which ExpectFailure checks leave
 * no file behind and the current folder unchanged. ParallelWriterTest runs the same trees and
 * failures with several workers and expects the bytes and errno of one thread.
 */
#include "archive/archive_writer.h"

#include "archive/archive_compress.h"
#include "archive/archive_decoder.h"
#include "archive/archive_key_string.h"
#include "system/files.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/failing_allocations.h"
#include "tests/samples/sample_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <thread>

namespace archive {
namespace {

using Bytes = std::vector<uint8_t>;

// A path that cannot be opened gives an empty vector, since the stream then yields no bytes.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An archive read back with the build's key: header, tables and every file by its path.
struct Unpacked {
  // Holds the whole archive in its plain form; names, files and directories point into it, so they
  // are valid only while this raw is left as it is.
  Bytes raw;
  ArchiveHeader header{};
  const uint8_t* names = nullptr;
  const uint8_t* files = nullptr;
  const uint8_t* directories = nullptr;
  std::map<std::string, ArchiveFileEntry> entries;  // by path, "/" between components
  std::map<std::string, Bytes> contents;

  // fileTableStart and directoryTableStart count from the name table. In the empty archive the
  // names start at 28, the file table at 32 and the directory table at 76, and the root's 16-byte
  // block ends at 92.
  explicit Unpacked(const std::string& path) : raw(ReadFile(path)) {
    ArchiveKey::Apply(raw.data(), raw.size(), 0, ArchiveKey::Make(kArchiveKeyString));
    header = LoadRecord<ArchiveHeader>(raw.data());
    names = raw.data() + header.nameTableStart;
    files = names + header.fileTableStart;
    directories = names + header.directoryTableStart;
    Walk(Directory(0), "");
  }
  // Offsets count from the start of the file table; the root's entry sits at 0 and each further
  // entry is 44 bytes on.
  ArchiveFileEntry File(uint32_t offset) const { return LoadRecord<ArchiveFileEntry>(files + offset); }
  ArchiveDirectoryEntry Directory(uint32_t offset) const {
    return LoadRecord<ArchiveDirectoryEntry>(directories + offset);
  }
  // A name entry is a 4-byte head, a search form of 4 × unitCount bytes and then the disk form;
  // "figure" has 2 units, so its disk form starts 12 bytes in and ends at its first NUL.
  std::string DiskName(uint32_t nameOffset) const {
    auto head = LoadRecord<ArchiveNameEntry>(names + nameOffset);
    return reinterpret_cast<const char*>(names + nameOffset + 4 + 4 * head.unitCount);
  }
  // A directory's entries sit side by side from firstEntryOffset. Attribute bit 0x10 marks a
  // folder, whose dataOffset is the offset of its own directory block; a file's dataOffset counts
  // from dataStart.
  void Walk(const ArchiveDirectoryEntry& directory, const std::string& prefix) {
    for (uint32_t k = 0; k < directory.entryCount; ++k) {
      ArchiveFileEntry e = File(directory.firstEntryOffset + 44 * k);
      std::string path = prefix + DiskName(e.nameOffset);
      entries[path] = e;
      if (e.attributes & 0x10) {
        Walk(Directory(e.dataOffset), path + "/");
        continue;
      }
      const uint8_t* body = raw.data() + header.dataStart + e.dataOffset;
      Bytes out(e.size);
      // kArchiveUnset as the compressed size marks a stored body, which is copied as it stands.
      if (e.compressedSize == kArchiveUnset) {
        std::copy(body, body + e.size, out.begin());
      } else {
        EXPECT_EQ(ArchiveDecompress(body, e.compressedSize, out.data(), out.size()), e.size) << path;
      }
      contents[path] = out;
    }
  }
};

class ArchiveWriterTest : public ::testing::Test {
 protected:
  // The current folder is recorded because TearDown and ExpectFailure require the writer to leave
  // it unchanged. root_ holds only the export folder and the archive, so a listing of root_ shows
  // anything a run left behind.
  void SetUp() override {
    start_ = sys::GetCurrentFolder();
    char pattern[] = "/tmp/sorvane-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/export";
    archive_ = root_ + "/package.svp";
    ASSERT_TRUE(sys::CreateFolder(folder_));
  }
  // Allocations stop failing first, so a case that ended early cannot make the cleanup itself
  // fail.
  void TearDown() override {
    StopFailingAllocations();
    EXPECT_EQ(sys::GetCurrentFolder(), start_);
    sys::SetCurrentFolder(start_);
    sys::DeleteFolderTree(root_);
  }
  std::string In(const std::string& relative) const { return folder_ + "/" + relative; }
  void Put(const std::string& relative, const Bytes& bytes) const { WriteFile(In(relative), bytes); }
  void MakeFolder(const std::string& relative) const { ASSERT_TRUE(sys::CreateFolder(In(relative))); }
  // Two folders deep, with an empty file among the root's.
  void PutNestedTree() const {
    MakeFolder("a");
    MakeFolder("a/b");
    Put("a/x", Bytes(100, 'x'));
    Put("a/b/y", {'y', 'y'});
    Put("c", Bytes(5000, 0));
    Put("b0", {});
    Put("d", {1, 2, 3});
  }

  // A file that is listed with a size but cannot be opened, even by root: a link to a
  // write-only kernel attribute. False where the machine has none.
  bool LinkUnopenable(const std::string& relative) const {
    // Such a link is listed like a file, but opening it for reading fails; without the attribute,
    // callers skip the test.
    const char* writeOnly = "/sys/bus/pci/rescan";
    return sys::FileExists(writeOnly) && symlink(writeOnly, In(relative).c_str()) == 0;
  }

  // A failed run reports -1, leaves no archive (nor a part of one) and the current folder as it
  // was. Answers the run's errno.
  int ExpectFailure(uint32_t workers = ArchiveWorkerCount()) const {
    EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_, workers), -1);
    const int error = errno;
    EXPECT_FALSE(sys::FileExists(archive_));
    std::vector<sys::FolderEntry> left;
    EXPECT_TRUE(sys::ListFolder(root_, left));
    // Nothing but the export folder may be left: neither the archive nor any temporary file of the
    // run.
    EXPECT_EQ(left.size(), 1u);  // the export folder only
    EXPECT_EQ(sys::GetCurrentFolder(), start_);
    return error;
  }

  std::string start_, root_, folder_, archive_;
};

// The 92 bytes are a 28-byte header, a 4-byte empty root name, the root's 44-byte file entry and
// its 16-byte directory block.
TEST_F(ArchiveWriterTest, EmptyFolderGivesThe92ByteArchive) {
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  ASSERT_EQ(a.raw.size(), 92u);
  EXPECT_EQ(a.header.magic, 0x5844);
  EXPECT_EQ(a.header.version, 4);
  EXPECT_EQ(a.header.tableBlockSize, 64u);
  EXPECT_EQ(a.header.dataStart, 28u);
  EXPECT_EQ(a.header.nameTableStart, 28u);
  EXPECT_EQ(a.header.fileTableStart, 4u);
  EXPECT_EQ(a.header.directoryTableStart, 48u);
  EXPECT_EQ(a.header.codePage, 932u);
  EXPECT_EQ(Bytes(a.names, a.names + 4), Bytes(4, 0));
  ArchiveFileEntry root = a.File(0);
  EXPECT_EQ(root.attributes, 0x10u);
  EXPECT_EQ(root.lastWriteTime, 0u);
  EXPECT_EQ(root.compressedSize, kArchiveUnset);
  ArchiveDirectoryEntry rootDirectory = a.Directory(0);
  EXPECT_EQ(rootDirectory.parentOffset, kArchiveUnset);
  EXPECT_EQ(rootDirectory.entryCount, 0u);
  EXPECT_EQ(rootDirectory.firstEntryOffset, 44u);
  // The bytes on disk are scrambled from offset 0 on.
  EXPECT_NE(ReadFile(archive_)[0], 'D');
}

// The folder's entry follows the root's at 44, and its block follows the root's 16-byte block at
// 16. Its firstEntryOffset is 88, the slot after its own entry, though it has no entries to put
// there.
TEST_F(ArchiveWriterTest, EmptySubdirectoryGetsItsBlockAtOffset88) {
  MakeFolder("stage00");
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  ArchiveFileEntry stage = a.File(44);
  EXPECT_EQ(a.DiskName(stage.nameOffset), "stage00");
  EXPECT_EQ(stage.attributes & 0x10, 0x10u);
  EXPECT_EQ(stage.dataOffset, 16u);
  EXPECT_EQ(stage.compressedSize, kArchiveUnset);
  EXPECT_NE(stage.lastWriteTime, 0u);
  ArchiveDirectoryEntry d = a.Directory(16);
  EXPECT_EQ(d.fileEntryOffset, 44u);
  EXPECT_EQ(d.parentOffset, 0u);
  EXPECT_EQ(d.entryCount, 0u);
  EXPECT_EQ(d.firstEntryOffset, 88u);
}

// Depth first: a block holds all of a folder's entries before any subfolder's block, and names
// within a block are in sorted order.
TEST_F(ArchiveWriterTest, LaysOutTheTreeDepthFirstInNameOrder) {
  PutNestedTree();
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  // File table: the root, its block [a, b0, c, d], a's block [b, x], b's block [y].
  std::vector<std::string> order;
  // Starts after the root's entry and stops where the directory table begins, which is the file
  // table's size.
  for (uint32_t offset = 44; offset < a.header.directoryTableStart - a.header.fileTableStart; offset += 44) {
    order.push_back(a.DiskName(a.File(offset).nameOffset));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b0", "c", "d", "b", "x", "y"}));
  ArchiveDirectoryEntry b = a.Directory(a.entries["a/b"].dataOffset);
  EXPECT_EQ(b.parentOffset, a.entries["a"].dataOffset);
  // The directory blocks are the root's at 0, a's at 16 and b's at 32, in the same depth-first
  // order.
  EXPECT_EQ(a.entries["a/b"].dataOffset, 32u);
  EXPECT_EQ(a.contents["a/x"], Bytes(100, 'x'));
  EXPECT_EQ(a.contents["a/b/y"], (Bytes{'y', 'y'}));
  EXPECT_EQ(a.contents["c"], Bytes(5000, 0));
  EXPECT_EQ(a.contents["d"], (Bytes{1, 2, 3}));
  // A 0-byte file stores nothing; it shares the offset of the next stored form.
  EXPECT_EQ(a.entries["b0"].size, 0u);
  EXPECT_EQ(a.entries["b0"].compressedSize, kArchiveUnset);
  EXPECT_EQ(a.entries["b0"].dataOffset, a.entries["c"].dataOffset);
}

// Every content is zeros, so compression always pays when it is tried. Extension-less names are
// tried, as is .txt. The listed media extensions are stored in any case. Of the large files,
// 10,485,760 bytes (10 MiB) is stored and one byte less is tried.
TEST_F(ArchiveWriterTest, TriesCompressionByNameAndSize) {
  struct Case {
    const char* name;
    size_t size;
    bool compressed;
  } cases[] = {{"back", 1000, true},   {"bgm", 1000, true},           {"wav", 1000, true},
               {"x.WAV", 1000, false}, {"a.jpeg", 1000, false},       {"a.JpG", 1000, false},
               {"a.png", 1000, false}, {"m.mp3", 1000, false},        {"m.ogg", 1000, false},
               {"v.mpg", 1000, false}, {"v.wmv", 1000, false},        {"a.txt", 1000, true},
               {"big", 10485760, false}, {"almost", 10485759, true}};
  for (const Case& c : cases) Put(c.name, Bytes(c.size, 0));
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  for (const Case& c : cases) {
    EXPECT_EQ(a.entries[c.name].compressedSize != kArchiveUnset, c.compressed) << c.name;
    EXPECT_EQ(a.contents[c.name], Bytes(c.size, 0)) << c.name;
  }
}

// The next file's data starts at 16 because a data offset is rounded up to a multiple of 4.
TEST_F(ArchiveWriterTest, PadsACompressedBlockOf13BytesTo16) {
  Put("a", Bytes(15, 0x41));  // a literal and a match of 14: 13 bytes
  Put("b", {7});
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  EXPECT_EQ(a.entries["a"].compressedSize, 13u);
  EXPECT_EQ(a.entries["b"].dataOffset, 16u);
  EXPECT_EQ(a.contents["a"], Bytes(15, 0x41));
}

// Random bytes below 0xFF are all literals; a run of zeros after them shrinks the block step by step.
Bytes ContentWithBlockSize(size_t size, uint32_t blockSize) {
  std::mt19937 engine(5);
  Bytes noise(size);
  for (auto& b : noise) b = static_cast<uint8_t>(engine() % 255);
  for (size_t randomPart = 0; randomPart <= size; ++randomPart) {
    Bytes content(noise.begin(), noise.begin() + randomPart);
    content.resize(size, 0);
    Bytes block(ArchiveCompressBound(size));
    if (ArchiveCompress(block.data(), content.data(), static_cast<uint32_t>(size)) == blockSize) return content;
  }
  ADD_FAILURE() << "no content of " << size << " bytes compresses to " << blockSize;
  return {};
}

// 900 of 1000 is exactly nine tenths, so that block is kept, while 901 makes the file stored.
TEST_F(ArchiveWriterTest, KeepsABlockOfAtMostNineTenths) {
  Put("at", ContentWithBlockSize(1000, 900));
  Put("above", ContentWithBlockSize(1000, 901));
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  EXPECT_EQ(a.entries["at"].compressedSize, 900u);
  EXPECT_EQ(a.entries["above"].compressedSize, kArchiveUnset);
  EXPECT_EQ(a.contents["above"], ReadFile(In("above")));
}

// The compressor gives up once its block would pass nine tenths, found by the same division as the
// rule; the archive is the one that a whole trial would give.
TEST_F(ArchiveWriterTest, GivesUpTheBlockExactlyWhereTheRuleWouldStoreTheFile) {
  // Nine tenths rounds down: for 1001 bytes, 9009 / 10 gives 900, so a block of 900 is kept and
  // 901 is not; for 999 bytes, 8991 / 10 gives 899. The 300,000 noise bytes cannot shrink and must
  // be stored.
  struct Case {
    const char* name;
    size_t size;
    uint32_t blockSize;
    bool kept;
  } cases[] = {{"f1001at", 1001, 900, true}, {"f1001above", 1001, 901, false},
               {"f999at", 999, 899, true},   {"f999above", 999, 900, false}};
  for (const Case& c : cases) Put(c.name, ContentWithBlockSize(c.size, c.blockSize));
  Bytes noise(300000);
  std::mt19937 engine(17);
  for (auto& b : noise) b = static_cast<uint8_t>(engine());
  Put("noise", noise);
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  for (const Case& c : cases) {
    EXPECT_EQ(a.entries[c.name].compressedSize, c.kept ? c.blockSize : kArchiveUnset) << c.name;
    EXPECT_EQ(a.contents[c.name], ReadFile(In(c.name))) << c.name;
  }
  EXPECT_EQ(a.entries["noise"].compressedSize, kArchiveUnset);
  EXPECT_TRUE(a.contents["noise"] == noise);
}

TEST_F(ArchiveWriterTest, StoresALargeFileInChunks) {
  // The file is 16,777,216 + 1,048,577 bytes; rounded up to a multiple of 4 that is 17,825,796,
  // where "next" must begin.
  Bytes big(17825793);
  std::mt19937 engine(9);
  for (auto& b : big) b = static_cast<uint8_t>(engine());
  Put("big", big);
  Put("next", {1, 2});
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  EXPECT_EQ(a.entries["next"].dataOffset, 17825796u);  // 16,777,216 + 1,048,580
  EXPECT_TRUE(a.contents["big"] == big);
  EXPECT_EQ(a.contents["next"], (Bytes{1, 2}));
}

TEST_F(ArchiveWriterTest, KeepsNamesInShiftJis) {
  // The archive keys the file by the Shift-JIS bytes of its name, not by the UTF-8 ones written to
  // disk.
  Put("表情.txt", {1});
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  EXPECT_EQ(a.contents.count("\x95\x5C\x8F\xEE.txt"), 1u);
}

TEST_F(ArchiveWriterTest, PacksRealFilesThatAllDecodeBack) {
  const std::string& assets = samples::Folder();
  std::vector<sys::FolderEntry> listed;
  ASSERT_TRUE(sys::ListFolder(assets, listed));
  MakeFolder("stage00");
  MakeFolder("stage00/deeper");
  size_t copied = 0;
  for (const sys::FolderEntry& e : listed) {
    if (e.attributes & 0x10) continue;
    // Files go alternately to the two folders, the first to deeper; folders in the sample listing
    // are skipped.
    std::string target = (copied % 2 ? "stage00/" : "stage00/deeper/") + e.name;
    ASSERT_TRUE(sys::CopyFileReplacing(assets + "/" + e.name, In(target)));
    ++copied;
  }
  Put("stage00/notes", Bytes(3000, 'n'));
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  for (const auto& [path, content] : a.contents) {
    EXPECT_TRUE(content == ReadFile(In(path))) << path;
  }
  // Every copied file plus notes, so a sample file lost in packing shows up here.
  EXPECT_EQ(a.contents.size(), copied + 1);
}

// An entry is 4 bytes of head plus two fields of 4 × unitCount bytes, upper-case search form
// first. "figure" takes 2 units and 4 + 16 = 20 bytes, and its parity 450 is the sum F 70 + I 73 +
// G 71 + U 85 + R 82 + E 69.
TEST(ArchiveNames, AddNameWritesBothFormsAndTheParity) {
  struct Case {
    std::string name;
    uint16_t unitCount;
    uint16_t parity;
    std::string searchForm;
    uint32_t size;
  } cases[] = {
      {"figure", 2, 450, std::string("FIGURE\0\0", 8), 20},
      {"back", 2, 'B' + 'A' + 'C' + 'K', std::string("BACK\0\0\0\0", 8), 20},
      {"bgm", 1, 'B' + 'G' + 'M', std::string("BGM\0", 4), 12},
      // A lead byte keeps the byte after it, even one that looks like a lower-case letter.
      {"\x82" "ax", 1, 0x82 + 'a' + 'X', std::string("\x82" "aX\0", 4), 12},
  };
  for (const Case& c : cases) {
    Bytes entry(c.size + 8, 0xEE);
    EXPECT_EQ(ArchiveWriter::AddName(c.name, entry.data()), c.size) << c.name;
    auto head = LoadRecord<ArchiveNameEntry>(entry.data());
    EXPECT_EQ(head.unitCount, c.unitCount) << c.name;
    EXPECT_EQ(head.parity, c.parity) << c.name;
    size_t field = 4u * c.unitCount;
    EXPECT_EQ(std::string(entry.begin() + 4, entry.begin() + 4 + field), c.searchForm) << c.name;
    std::string disk(entry.begin() + 4 + field, entry.begin() + 4 + 2 * field);
    EXPECT_EQ(disk, c.name + std::string(field - c.name.size(), '\0')) << c.name;
    // The byte right after the entry must still hold the 0xEE filler, so AddName writes exactly
    // the size it reports.
    EXPECT_EQ(entry[c.size], 0xEE) << c.name;
  }
  // The empty name, which the root uses, is a head of 4 zero bytes with no fields.
  Bytes root(4, 0xEE);
  EXPECT_EQ(ArchiveWriter::AddName("", root.data()), 4u);
  EXPECT_EQ(root, Bytes(4, 0));
}

// The result is 0 for names equal without regard to case and 1 otherwise, whichever side is
// longer. "[" and "{" differ by the case bit, yet they are not letters and stay unequal; after the
// lead byte 0x82, 'a' and 'A' stay unequal too.
TEST(ArchiveNames, CompareNameNoCase) {
  struct Case {
    const char* name;
    const char* other;
    int32_t result;
  } cases[] = {{"wav", "WAV", 0}, {"WaV", "wAv", 0}, {"wav", "wa", 1},  {"wa", "wav", 1},
               {"", "", 0},       {"a", "b", 1},     {"\x82" "a", "\x82" "a", 0},
               {"\x82" "a", "\x82" "A", 1},          {"\x82", "\x82", 0}, {"[", "{", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNameNoCase(c.name, c.other), c.result) << c.name << " / " << c.other;
  }
}

// The count is the number of entries, and the paths come back sorted with the folder prefixed. A
// trailing '/' is accepted, a file or a missing path gives -1, and "" lists the current folder
// with bare names.
TEST_F(ArchiveWriterTest, ListDirectoryCountsSortedEntries) {
  Put("b", {1});
  MakeFolder("a");
  std::vector<std::string> paths;
  EXPECT_EQ(ListDirectory(folder_, &paths), 2);
  EXPECT_EQ(paths, (std::vector<std::string>{folder_ + "/a", folder_ + "/b"}));
  EXPECT_EQ(ListDirectory(folder_ + "/", nullptr), 2);
  EXPECT_EQ(ListDirectory(In("b"), nullptr), -1);
  EXPECT_EQ(ListDirectory(In("missing"), nullptr), -1);
  ASSERT_TRUE(sys::SetCurrentFolder(folder_));
  paths.clear();
  EXPECT_EQ(ListDirectory("", &paths), 2);
  EXPECT_EQ(paths, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(sys::SetCurrentFolder(start_));
}

// The link inside sub is removed without being followed, so other/precious survives; deleting the
// folder again fails.
TEST_F(ArchiveWriterTest, DeleteFolderRemovesTheTreeButNotWhatLinksPointTo) {
  Put("kept", {1});
  std::string other = root_ + "/other";
  ASSERT_TRUE(sys::CreateFolder(other));
  WriteFile(other + "/precious", {2});
  MakeFolder("sub");
  ASSERT_EQ(symlink(other.c_str(), In("sub/link").c_str()), 0);
  EXPECT_EQ(DeleteFolder(folder_ + "/"), 0);
  EXPECT_FALSE(sys::FileExists(folder_));
  EXPECT_TRUE(sys::FileExists(other + "/precious"));
  EXPECT_NE(DeleteFolder(folder_), 0);
}

// An empty source path counts as a folder that is not there.
TEST_F(ArchiveWriterTest, MissingFolderCreatesNoArchive) {
  EXPECT_EQ(ArchiveWriter::EncodeFolder(In("missing"), archive_), -1);
  EXPECT_EQ(ArchiveWriter::EncodeFolder("", archive_), -1);
  EXPECT_FALSE(sys::FileExists(archive_));
}

// An archive written again replaces the file by a rename: a reader that holds the old file
// keeps reading it whole, and a failed run leaves the old archive in its place.
TEST_F(ArchiveWriterTest, ANewArchiveIsRenamedOverTheOld) {
  Put("a", Bytes(1000, 'a'));
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  const Bytes first = ReadFile(archive_);
  int held = open(archive_.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  Put("b", Bytes(3000, 'b'));
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Bytes old(first.size() + 1);
  EXPECT_EQ(pread(held, old.data(), old.size(), 0), static_cast<ssize_t>(first.size()));
  old.resize(first.size());
  EXPECT_EQ(old, first);
  close(held);
  const Bytes second = ReadFile(archive_);
  EXPECT_EQ(Unpacked(archive_).contents.size(), 2u);

  // A third run fails on the unopenable link after writing has begun, and the second archive stays
  // at the path.
  if (!LinkUnopenable("c")) GTEST_SKIP() << "no write-only kernel attribute";
  EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), -1);  // fails after it began
  EXPECT_EQ(ReadFile(archive_), second);
}

TEST_F(ArchiveWriterTest, ArchiveThatCannotBeCreatedFails) {
  Put("a", {1});
  EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, root_ + "/no/such/folder.svp"), -1);
}

TEST_F(ArchiveWriterTest, SourceThatCannotBeOpenedFails) {
  MakeFolder("stage00");
  Put("stage00/back", {1, 2, 3});
  if (!LinkUnopenable("stage00/figure")) GTEST_SKIP() << "no write-only kernel attribute";
  ExpectFailure();
}

// A link that leads nowhere is a file that is not there, at the top and one folder down.
TEST_F(ArchiveWriterTest, LinksThatLeadNowhereAreLeftOut) {
  MakeFolder("stage00");
  Put("back", {1});
  Put("stage00/figure", {2});
  ASSERT_EQ(symlink("/nonexistent/target", In("gone").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent/target", In("stage00/gone").c_str()), 0);
  ASSERT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), 0);
  Unpacked a(archive_);
  EXPECT_EQ(a.Directory(0).entryCount, 2u);
  EXPECT_EQ(a.Directory(a.entries["stage00"].dataOffset).entryCount, 1u);
  std::vector<std::string> paths;
  for (const auto& [path, entry] : a.entries) paths.push_back(path);
  EXPECT_EQ(paths, (std::vector<std::string>{"back", "stage00", "stage00/figure"}));
  EXPECT_EQ(ListDirectory(folder_, nullptr), 2);
}

TEST_F(ArchiveWriterTest, SourceThatCannotBeReadWholeFails) {
  // A kernel attribute file claims 4096 bytes and yields only a few.
  const char* shortFile = "/sys/kernel/profiling";
  if (!sys::FileExists(shortFile)) GTEST_SKIP() << "no " << shortFile;
  for (const char* name : {"bgm", "x.wav"}) {  // read for compression, and read to store
    ASSERT_EQ(symlink(shortFile, In(name).c_str()), 0);
    ExpectFailure();
    ASSERT_EQ(unlink(In(name).c_str()), 0);
  }
}

// Each case makes allocations in its window of sizes fail, aimed at one buffer of the writer; the
// run must fail and leave the current folder unchanged.
TEST_F(ArchiveWriterTest, BufferThatCannotBeAllocatedFails) {
  MakeFolder("stage00");
  Put("stage00/back", Bytes(2 * 1024 * 1024, 'b'));
  struct Case {
    const char* what;
    size_t from, to;
  } cases[] = {
      {"copy and table buffers", 16 * 1024 * 1024, 16 * 1024 * 1024 + 1},
      {"work buffer", 6 * 1024 * 1024, 7 * 1024 * 1024},
      {"compressor tables", 20 * 1024 * 1024, 40 * 1024 * 1024},
  };
  for (const Case& c : cases) {
    FailArrayAllocations(c.from, c.to);
    // A thread keeps the compressor's tables once it has them: a fresh thread must ask for them.
    int result = 0;
    std::thread([&] { result = ArchiveWriter::EncodeFolder(folder_, archive_); }).join();
    EXPECT_EQ(result, -1) << c.what;
    EXPECT_EQ(sys::GetCurrentFolder(), start_) << c.what;
    StopFailingAllocations();
  }
  // A run that fails before creating the archive leaves an earlier file of that name alone.
  WriteFile(archive_, {9, 9});
  FailArrayAllocations(16 * 1024 * 1024, 16 * 1024 * 1024 + 1);
  EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_), -1);
  EXPECT_EQ(ReadFile(archive_), (Bytes{9, 9}));
}

// Adding 1,000,000,000 gives every number 10 digits, so each name is 250 bytes; 33,100 files
// exceed the 33,026 that the name table can hold.
TEST_F(ArchiveWriterTest, NameTablePastItsCapacityFails) {
  // Names of 250 bytes take 508 bytes each: 33,026 of them pass 16 MiB.
  std::string stem(240, 'n');
  for (int i = 0; i < 33100; ++i) {
    std::ofstream(In(stem + std::to_string(1000000000 + i)));
  }
  ExpectFailure();
}

TEST_F(ArchiveWriterTest, NameThatShiftJisCannotHoldFails) {
  Put("\xF0\x9F\x98\x80", {1});  // an emoji
  ExpectFailure();
}

// The link makes the tree contain itself, so walking it could never end.
TEST_F(ArchiveWriterTest, LinkBackIntoTheTreeFails) {
  MakeFolder("sub");
  ASSERT_EQ(symlink(folder_.c_str(), In("sub/loop").c_str()), 0);
  ExpectFailure();
}

// 0x100000000 is 4 GiB, one past the largest 32-bit offset.
TEST_F(ArchiveWriterTest, FilePastTheFourGigabyteOffsetsFails) {
  int fd = creat(In("huge").c_str(), 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 0x100000000LL), 0);  // sparse: takes no disk space
  close(fd);
  ExpectFailure();
}


// The parallel writer against the one thread: the same archive byte for byte, and for a failed
// run the same errno and nothing left behind.
class ParallelWriterTest : public ArchiveWriterTest {
 protected:
  // Each case runs with 2 and with 8 workers and is compared with one thread.
  static constexpr uint32_t kWorkerCounts[] = {2, 8};

  Bytes Encode(uint32_t workers) const {
    EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_, workers), 0) << workers << " workers";
    return ReadFile(archive_);
  }
  void PutText(const std::string& relative, const std::string& text) const {
    Put(relative, Bytes(text.begin(), text.end()));
  }
  // Deletes the export folder and the archive and recreates an empty export folder, so each tree
  // starts from nothing.
  void Renew() const {
    sys::DeleteFolderTree(folder_);
    sys::DeleteFolderTree(archive_);
    ASSERT_TRUE(sys::CreateFolder(folder_));
  }
};

TEST_F(ParallelWriterTest, WritesTheArchiveOfOneThreadForEveryTree) {
  struct Tree {
    const char* what;
    std::function<void()> make;
  } trees[] = {
      {"an empty folder", [] {}},
      {"an empty subdirectory", [&] { MakeFolder("stage00"); }},
      {"folders depth first, an empty file between", [&] { PutNestedTree(); }},
      {"names and sizes that decide the trial",
       [&] {
         for (const char* name : {"back", "bgm", "wav", "x.WAV", "a.jpeg", "a.JpG", "a.png", "a.txt"}) {
           PutText(name, TextBytes(3000));
         }
         Put("big", Bytes(10485760, 0));
         Put("almost", Bytes(10485759, 0));
       }},
      {"blocks at and above nine tenths, and one padded",
       [&] {
         Put("at", ContentWithBlockSize(1000, 900));
         Put("above", ContentWithBlockSize(1000, 901));
         Put("padded", Bytes(15, 0x41));
       }},
      {"a file of 12 MB and one stored in two chunks",
       [&] {
         PutText("twelve", TextBytes(12 * 1024 * 1024));
         PutText("chunks", NoiseBytes(17825793, 9));
         Put("next", {1, 2});
       }},
      {"Shift-JIS names", [&] { PutText("表情.txt", TextBytes(500)); }},
      {"the sample files, two deep",
       [&] {
         MakeFolder("stage00");
         MakeFolder("stage00/deeper");
         std::vector<sys::FolderEntry> listed;
         ASSERT_TRUE(sys::ListFolder(samples::Folder(), listed));
         for (const sys::FolderEntry& e : listed) {
           ASSERT_TRUE(sys::CopyFileReplacing(samples::Path(e.name), In("stage00/deeper/" + e.name)));
         }
         PutText("stage00/notes", TextBytes(3000));
       }},
      {"links that lead nowhere",
       [&] {
         MakeFolder("stage00");
         Put("stage00/figure", {2});
         ASSERT_EQ(symlink("/nonexistent/target", In("gone").c_str()), 0);
         ASSERT_EQ(symlink("/nonexistent/target", In("stage00/gone").c_str()), 0);
       }},
      {"1,000 small files of noise, text and nothing in 10 folders",
       [&] {
         for (int folder = 0; folder < 10; ++folder) {
           std::string stage = "stage0" + std::to_string(folder);
           MakeFolder(stage);
           for (int file = 0; file < 100; ++file) {
             unsigned seed = static_cast<unsigned>(100 * folder + file);
             // Every seventh seed gives an empty file, the others 1 to 4000 bytes; odd seeds get
             // noise and even ones text.
             size_t size = seed % 7 == 0 ? 0 : 1 + seed * 37 % 4000;
             PutText(stage + "/part" + std::to_string(file), seed % 2 ? NoiseBytes(size, seed) : TextBytes(size));
           }
         }
       }},
  };
  for (const Tree& tree : trees) {
    Renew();
    tree.make();
    // Reading a fresh file once sets its access time, which the archive keeps.
    Encode(1);
    // The run of one thread is the reference that every worker count must match byte for byte.
    const Bytes oneThread = Encode(1);
    for (uint32_t workers : kWorkerCounts) {
      EXPECT_TRUE(Encode(workers) == oneThread) << tree.what << ", " << workers << " workers";
    }
  }
}

// The cases place the walk's name failure and a worker's short read in different orders; the errno
// of a single-thread run decides which failure the parallel runs must report.
TEST_F(ParallelWriterTest, FailsWithTheErrorOneThreadMeetsFirst) {
  // A kernel attribute file claims 4096 bytes and yields only a few: the short read of a worker,
  // whose errno stays as the walk left it.
  const char* shortFile = "/sys/kernel/profiling";
  if (!sys::FileExists(shortFile)) GTEST_SKIP() << "no " << shortFile;
  const std::string emoji = "\xF0\x9F\x98\x80";  // no Shift-JIS name: EILSEQ on the walk
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a worker's failure before the walk's",
       [&] {
         ASSERT_EQ(symlink(shortFile, In("a").c_str()), 0);
         for (int i = 0; i < 20; ++i) PutText("b" + std::to_string(i), NoiseBytes(200000, i));
         Put("c" + emoji, {1});
       }},
      {"the walk's failure before a worker's",
       [&] {
         PutText("a", NoiseBytes(200000, 1));
         Put("b" + emoji, {1});
         ASSERT_EQ(symlink(shortFile, In("c").c_str()), 0);
       }},
      {"a worker's failure one folder down, behind many files",
       [&] {
         MakeFolder("stage00");
         for (int i = 0; i < 100; ++i) PutText("stage00/a" + std::to_string(i), TextBytes(1000 + i));
         ASSERT_EQ(symlink(shortFile, In("stage00/b").c_str()), 0);
         MakeFolder("stage01");
         Put("stage01/c" + emoji, {1});
       }},
  };
  for (const Case& c : cases) {
    Renew();
    c.make();
    // errno is cleared so the value read afterwards comes from this run.
    errno = 0;
    EXPECT_EQ(ArchiveWriter::EncodeFolder(folder_, archive_, 1), -1) << c.what;
    const int oneThread = errno;
    for (uint32_t workers : kWorkerCounts) {
      errno = 0;
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(workers) + " workers");
      EXPECT_EQ(ExpectFailure(workers), oneThread);
    }
  }
}

// A trial whose compressor cannot have its working memory throws on a worker, or on the walk's
// thread with one worker: the run fails with ENOMEM, leaves no file of its own, and the archive
// that was at the path stays as it was.
TEST_F(ParallelWriterTest, AnAllocationThatFailsInATrialFailsTheRun) {
  // The compressor's tables take 16 KiB and more; the walk's own allocations are smaller.
  constexpr size_t kTrialTables = 16 * 1024;
  // Three compressible files of 300,000 bytes each make the writer start trials, which need the
  // compressor's tables.
  for (int i = 0; i < 3; ++i) PutText("part" + std::to_string(i), TextBytes(300000));
  const Bytes older = {9, 9, 9};
  WriteFile(archive_, older);
  for (uint32_t workers : {1u, 2u, 8u}) {
    // Every object allocation of 16 KiB or more fails, the trial's tables among them.
    FailObjectAllocations(kTrialTables, SIZE_MAX);
    errno = 0;
    const int result = ArchiveWriter::EncodeFolder(folder_, archive_, workers);
    // errno is saved before StopFailingAllocations, which could change it.
    const int error = errno;
    StopFailingAllocations();
    EXPECT_EQ(result, -1) << workers << " workers";
    EXPECT_EQ(error, ENOMEM) << workers << " workers";
    EXPECT_EQ(ReadFile(archive_), older) << workers << " workers";
    std::vector<sys::FolderEntry> left;
    EXPECT_TRUE(sys::ListFolder(root_, left));
    EXPECT_EQ(left.size(), 2u) << workers << " workers";  // the export folder and the older archive
    EXPECT_EQ(sys::GetCurrentFolder(), start_);
  }
}

}  // namespace
}  // namespace archive
