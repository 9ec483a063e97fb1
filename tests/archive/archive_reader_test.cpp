/*
 * Tests the archive reader in every way it can open a package: from a file, mapped, loaded whole
 * into memory with or without waiting, and from a caller's own memory image. Each fixture is built
 * in memory by BuildFixtureArchive and written into the temporary folder by ReaderTest::Write.
 * OpenIn then runs the same case in each path-based mode, and a separate OpenFromMemory call
 * covers the caller's image. Refused opens must leave the reader closed, the open descriptor count
 * unchanged and a caller's image byte-for-byte as it was. A load that does not wait must be driven
 * by PollOpen until it stops returning 0. FaultyPlainFiles injects failed seeks and short reads,
 * and the allocation tracker bounds the largest allocation an open may make.
 */
#include "archive/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "archive/archive_decoder.h"
#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "archive/archive_writer.h"
#include "system/files.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/failing_allocations.h"
#include "tests/fifo_guard.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchiveReader;

// WholeFile and WholeFileAsync differ only in the last argument that OpenIn passes to
// OpenFileIntoMemory: 0 waits for the load, 1 leaves it to PollOpen.
enum class Mode { File, Mapped, WholeFile, WholeFileAsync };

// Lets one loop run a case against every path-based mode, returning the reader's own 0 or -1.
int OpenIn(Mode mode, ArchiveReader& reader, const std::string& path, const char* key) {
  switch (mode) {
    case Mode::File:
      return reader.OpenFromFile(path.c_str(), key);
    case Mode::Mapped:
      return reader.OpenMapped(path.c_str(), key);
    case Mode::WholeFile:
      return reader.OpenFileIntoMemory(path.c_str(), key, 0);
    case Mode::WholeFileAsync:
      return reader.OpenFileIntoMemory(path.c_str(), key, 1);
  }
  // Reached only for a value outside the four enumerators, and reports it as a failed open.
  return -1;
}

// A file's bytes as the image holds them after a memory-mode open.
std::string BodyFromImage(ArchiveReader& reader, const std::string& entryPath) {
  std::optional<archive::ArchiveFileEntry> entry = reader.FindFile(entryPath.c_str());
  if (!entry) {
    return "<missing>";
  }
  // GetImage is null outside the memory modes, so this is only meaningful after OpenFromMemory or
  // OpenFileIntoMemory.
  const uint8_t* body = reader.GetImage() + reader.BodyStart(*entry);
  if (!reader.IsCompressed(*entry)) {
    return std::string(reinterpret_cast<const char*>(body), entry->size);
  }
  // The buffer is sized to the entry's recorded size, and a decode that yields any other count
  // gives "<damaged>" rather than a partial string.
  std::string decoded(entry->size, '\0');
  int64_t size = archive::ArchiveDecompress(body, entry->compressedSize,
                                            reinterpret_cast<uint8_t*>(&decoded[0]), decoded.size());
  return size == entry->size ? decoded : "<damaged>";
}

// Write returns the full path so the result can be handed straight to an open call.
class ReaderTest : public TempFolderTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
};

// Parameterised by (archive version, open mode); the instantiation below combines 6 versions with
// 4 modes into 24 runs.
class VersionTest : public ReaderTest,
                    public ::testing::WithParamInterface<std::tuple<int, Mode>> {};

TEST_P(VersionTest, EveryFileReadsBackExactly) {
  auto [version, mode] = GetParam();
  FixtureOptions options;
  options.version = static_cast<uint16_t>(version);
  std::string path = Write("v.svp", BuildFixtureArchive(SampleTree(), options));

  ArchiveReader reader;
  ASSERT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), 0);
  // Only the load that does not wait needs polling; the loop ends as soon as PollOpen returns
  // anything but 0.
  while (reader.PollOpen() == 0) {
  }
  // Packages before version 4 report the default charset, and version 4 and later report
  // Shift-JIS.
  EXPECT_EQ(reader.charset, version < 4 ? archive::kCharsetDefault : archive::kCharsetShiftJis);
  // Directory entry records grow from 40 to 44 bytes at version 2.
  EXPECT_EQ(reader.EntryStride(), version < 2 ? 40u : 44u);
  for (auto& [entryPath, content] : FilesOf(SampleTree())) {
    std::string read;
    EXPECT_TRUE(ReadEntry(reader, entryPath, read)) << entryPath;
    EXPECT_EQ(read, content) << entryPath;
    std::optional<archive::ArchiveFileEntry> entry = reader.FindFile(entryPath.c_str());
    ASSERT_TRUE(entry) << entryPath;
    // The fixture compresses just these two files, and only from version 2 on, so versions 0 and 1
    // store them plainly.
    bool compressedInFixture = entryPath == "back" || entryPath == "stage01/bgm";
    EXPECT_EQ(reader.IsCompressed(*entry), compressedInFixture && version >= 2) << entryPath;
  }
  EXPECT_EQ(reader.Close(), 0);
  EXPECT_FALSE(reader.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(AllVersionsAndModes, VersionTest,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5),
                                            ::testing::Values(Mode::File, Mode::Mapped,
                                                              Mode::WholeFile,
                                                              Mode::WholeFileAsync)));

// Covers OpenFromMemory, which takes the caller's buffer instead of a path, for each version.
class MemoryImageTest : public ::testing::TestWithParam<int> {};

TEST_P(MemoryImageTest, ReadsInPlaceAndGivesTheImageBackExactly) {
  FixtureOptions options;
  options.version = static_cast<uint16_t>(GetParam());
  const std::string original = BuildFixtureArchive(SampleTree(), options);
  // A working copy is kept apart from the pristine bytes so that the last check can compare them.
  std::string image = original;

  ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromMemory(&image[0], static_cast<uint32_t>(image.size()),
                                  SORVANE_ARCHIVE_KEY),
            0);
  // Pointer equality shows that the reader works on the caller's buffer in place rather than on a
  // copy.
  EXPECT_EQ(reader.GetImage(), reinterpret_cast<uint8_t*>(&image[0]));
  for (auto& [entryPath, content] : FilesOf(SampleTree())) {
    EXPECT_EQ(BodyFromImage(reader, entryPath), content) << entryPath;
  }
  // A caller's image has no path, so it gives no entry streams.
  std::string unused;
  EXPECT_FALSE(ReadEntry(reader, "figure", unused));
  reader.Close();
  // After Close the caller's buffer must hold exactly the bytes that were built.
  EXPECT_TRUE(image == original);
}

INSTANTIATE_TEST_SUITE_P(AllVersions, MemoryImageTest, ::testing::Values(0, 1, 2, 3, 4, 5));

// Each damaged package is tried in all four path modes and then as a caller's image.
TEST_F(ReaderTest, RefusedArchivesLeaveNoFileOpenAndTheImageUntouched) {
  const std::string good = BuildFixtureArchive(SampleTree());
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The patches replace the 16-bit version at offset 2 with 6, one past the highest version that
  // VersionTest opens, and replace the magic at offset 0 with a value that fails under either key.
  // Cutting to 20 bytes leaves no full header, and dropping the last byte leaves the table block
  // running past the end.
  const Case cases[] = {
      {"version 6", Patched<uint16_t>(good, 2, 6)},
      {"wrong magic under both keys", Patched<uint16_t>(good, 0, 0x5845)},
      {"shorter than a header", good.substr(0, 20)},
      {"table block past the end", good.substr(0, good.size() - 1)},
      {"empty file", ""},
  };
  // Taken as a baseline, so that any descriptor left open by a refused open shows up as a changed
  // count at the end.
  int descriptors = OpenDescriptorCount();
  for (const Case& c : cases) {
    std::string path = Write("bad.svp", c.bytes);
    for (Mode mode : {Mode::File, Mode::Mapped, Mode::WholeFile, Mode::WholeFileAsync}) {
      ArchiveReader reader;
      EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), -1) << c.what;
      EXPECT_FALSE(reader.IsOpen()) << c.what;
    }
    std::string image = c.bytes;
    ArchiveReader reader;
    // An empty image is passed as a null pointer with size 0.
    EXPECT_EQ(reader.OpenFromMemory(image.empty() ? nullptr : &image[0],
                                    static_cast<uint32_t>(image.size()), SORVANE_ARCHIVE_KEY),
              -1)
        << c.what;
    // A refused open must not leave the caller's bytes altered.
    EXPECT_TRUE(image == c.bytes) << c.what;
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  // Opening a FIFO for reading can block until a writer appears, so these opens run under a
  // deadline and must fail rather than hang.
  ASSERT_TRUE(MakeFifo(Path("fifo.svp")));
  EXPECT_TRUE(EndsBeforeDeadline(Path("fifo.svp"), [&] {
    // Missing paths, a folder and a FIFO must each be refused by every mode but the load that does
    // not wait.
    for (Mode mode : {Mode::File, Mode::Mapped, Mode::WholeFile}) {
      ArchiveReader missing;
      EXPECT_EQ(OpenIn(mode, missing, Path("none.svp"), nullptr), -1);
      EXPECT_EQ(OpenIn(mode, missing, folder_, nullptr), -1);  // a folder
      EXPECT_EQ(OpenIn(mode, missing, Path("fifo.svp"), nullptr), -1);
    }
  }));
}

// Failures of the file itself: its size cannot be found, or the table block comes up short.
TEST_F(ReaderTest, AnArchiveFileThatFailsUnderneath) {
  const std::string bytes = BuildFixtureArchive(SampleTree());
  const FixtureLayout at = DescribeFixture(SampleTree());
  std::string path = Write("a.svp", bytes);
  int descriptors = OpenDescriptorCount();
  FaultyPlainFiles faulty;
  // With every seek failing, the reader cannot learn the file's size, so both the file mode and
  // the whole-file mode must refuse.
  faulty.faults().seeksFail = true;
  for (Mode mode : {Mode::File, Mode::WholeFile}) {
    ArchiveReader reader;
    EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), -1);
  }
  // Faults are cleared before the next kind is set, so the two failures are tested one at a time.
  faulty.faults() = {};
  // The short-read point is taken from the fixture's name-table offset, so that the table block
  // cannot be read in full.
  faulty.faults().shortReadsFrom = bytes.size() - at.nameTableStart;
  for (Mode mode : {Mode::File, Mode::WholeFile}) {
    ArchiveReader reader;
    EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), -1);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// Maps Windows code pages to charsets and checks which bytes count as the first byte of a
// double-byte character.
TEST(CharsetTest, CodePagesChooseTheLeadBytes) {
  struct Case {
    uint32_t codePage;
    archive::ArchiveCharset charset;
    bool leadAt0x80;
    bool leadAt0xA0;
  };
  // Code pages 0 and 1252 both fall back to the default charset. Bytes 0x80 and 0xA0 start a
  // character only for the Korean and the two Chinese charsets. 0x81 and 0xFC start one for every
  // charset, and 0x7F never does.
  const Case cases[] = {
      {0, archive::kCharsetDefault, false, false},
      {932, archive::kCharsetShiftJis, false, false},
      {949, archive::kCharsetKorean, true, true},
      {950, archive::kCharsetTraditionalChinese, true, true},
      {936, archive::kCharsetSimplifiedChinese, true, true},
      {1252, archive::kCharsetDefault, false, false},
  };
  for (const Case& c : cases) {
    archive::ArchiveCharset charset = archive::CharsetFromCodePage(c.codePage);
    EXPECT_EQ(charset, c.charset) << c.codePage;
    EXPECT_EQ(archive::IsLeadByte(charset, 0x80), c.leadAt0x80) << c.codePage;
    EXPECT_EQ(archive::IsLeadByte(charset, 0xA0), c.leadAt0xA0) << c.codePage;
    EXPECT_TRUE(archive::IsLeadByte(charset, 0x81)) << c.codePage;
    EXPECT_TRUE(archive::IsLeadByte(charset, 0xFC)) << c.codePage;
    EXPECT_FALSE(archive::IsLeadByte(charset, 0x7F)) << c.codePage;
  }
}

// Tables that point outside themselves, loop, or share records are refused at open in every
// mode, so that no later look-up, listing or unscrambling can wander off.
TEST_F(ReaderTest, DamagedTablesAreRefused) {
  const std::vector<FixtureEntry> tree = SampleTree();
  const std::string good = BuildFixtureArchive(tree);
  const FixtureLayout at = DescribeFixture(tree);
  // The layout gives table offsets relative to the name table, so the name table's start is added
  // to reach file offsets.
  const uint32_t files = at.nameTableStart + at.fileTableStart;
  const uint32_t directories = at.nameTableStart + at.directoryTableStart;
  // The root's block: figure, back, empty, stage01, stage02, ソン, ...; stage01's directory
  // entry is at 16.
  const uint32_t figure = files + 44;
  // Records are 44 bytes apart, so back is record 2, stage01 record 4 and soN record 6 of the
  // root's block.
  const uint32_t back = files + 44 * 2;  // compressed
  const uint32_t stage01 = files + 44 * 4;
  const uint32_t soN = files + 44 * 6;  // stored, 4 bytes
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case patches a single field. The header holds the file table at 16 and the directory
  // table at 20. Directory records are 16 bytes, with the parent at +4 and the entry count at +8.
  // A file record has its name offset at +0, its body or folder record at +32, its size at +36 and
  // its compressed size at +40.
  const Case cases[] = {
      {"file table after the directory table", Patched<uint32_t>(good, 16, at.directoryTableStart + 4)},
      {"directory table past the block", Patched<uint32_t>(good, 20, 0xFFFFFF00)},
      {"root with a parent", Patched<uint32_t>(good, directories + 4, 16)},
      {"folder that is the root again", Patched<uint32_t>(good, stage01 + 32, 0)},
      {"folder with a wrong parent", Patched<uint32_t>(good, directories + 16 + 4, 32)},
      {"folder record past the table", Patched<uint32_t>(good, stage01 + 32, 0x7FFFFFF0)},
      {"entry count past the table", Patched<uint32_t>(good, directories + 8, 1000)},
      {"name past the name table", Patched<uint32_t>(good, figure, 0x10000)},
      {"name longer than the name table", Patched<uint16_t>(good, at.nameTableStart + 4, 0xFFFF)},
      {"body past the data area", Patched<uint32_t>(good, figure + 36, 0x100000)},
      {"record listed twice", Patched<uint32_t>(good, directories + 12, 0)},
      {"size its block cannot decode to",
       Patched<uint32_t>(good, back + 36, archive::kArchiveCompressLimit - 1)},
      {"block shorter than its head", Patched<uint32_t>(good, back + 40, 8)},
      {"body starting inside the one before", Patched<uint32_t>(good, back + 32, 4)},
      {"stored file inside another", Patched<uint32_t>(good, soN + 32, 0)},
  };
  for (const Case& c : cases) {
    std::string path = Write("bad.svp", c.bytes);
    for (Mode mode : {Mode::File, Mode::Mapped, Mode::WholeFile}) {
      ArchiveReader reader;
      EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), -1) << c.what;
    }
    std::string image = c.bytes;
    ArchiveReader reader;
    // Even a refused caller's image must come back unchanged, which the comparison after the open
    // confirms.
    EXPECT_EQ(reader.OpenFromMemory(&image[0], static_cast<uint32_t>(image.size()),
                                    SORVANE_ARCHIVE_KEY),
              -1)
        << c.what;
    EXPECT_TRUE(image == c.bytes) << c.what;
  }
}

// The writer leaves the record of a file that vanished during packing zeroed.
TEST_F(ReaderTest, AZeroedRecordLeavesTheOtherEntriesReadable) {
  const std::vector<FixtureEntry> tree = SampleTree();
  const FixtureLayout at = DescribeFixture(tree);
  // Record 1 of the root's block is the record for figure.
  const uint32_t figure = at.nameTableStart + at.fileTableStart + 44;
  std::string path = Write("z.svp", PatchedBytes(BuildFixtureArchive(tree), figure,
                                                 std::string(44, '\0').data(), 44));
  ArchiveReader reader;
  // The zeroed record must not make the open fail. figure simply becomes unfindable, while back
  // still reads its 3000 text bytes.
  ASSERT_EQ(reader.OpenFromFile(path.c_str(), SORVANE_ARCHIVE_KEY), 0);
  EXPECT_FALSE(reader.FindFile("figure"));
  std::string back;
  EXPECT_TRUE(ReadEntry(reader, "back", back));
  EXPECT_EQ(back, TextBytes(3000));
}

// A package never makes the reader decode more than a package holds: a compressed entry of a
// size that the writer stores unchanged, and entries that share a body, are refused at the open in
// every mode, before anything near the claimed size is allocated.
TEST_F(ReaderTest, PackagesClaimingMoreThanTheyHoldAreRefused) {
  constexpr uint32_t kMiB = 1 << 20;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Every package is small, but it claims parts of up to 4 GiB, or several parts sharing one body,
  // or a compressed part at a size the writer never compresses.
  const Case cases[] = {
      {"three parts sharing one block of 512 MiB", ClaimingArchive(512 * kMiB, 3, Bodies::kShared)},
      {"three parts sharing one small block", ClaimingArchive(4096, 3, Bodies::kShared)},
      {"three parts of 1 GiB each", ClaimingArchive(1024 * kMiB, 3)},
      {"a part of 4,294,967,295 bytes", ClaimingArchive(0xFFFFFFFF)},
      {"a compressed part of the size stored unchanged",
       ClaimingArchive(archive::kArchiveCompressLimit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write("claim.svp", c.bytes);
    for (Mode mode : {Mode::File, Mode::Mapped, Mode::WholeFile, Mode::WholeFileAsync}) {
      ResetLargestAllocation();
      ArchiveReader reader;
      EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), -1);
      // A path open may allocate about the file itself, but no more than 1 MiB beyond it. For
      // example, a file claiming 3 GiB of parts must fail while allocating less than its own size
      // plus 1 MiB.
      EXPECT_LT(LargestAllocation(), c.bytes.size() + kMiB);
    }
    std::string image = c.bytes;
    ResetLargestAllocation();
    ArchiveReader reader;
    EXPECT_EQ(reader.OpenFromMemory(&image[0], static_cast<uint32_t>(image.size()),
                                    SORVANE_ARCHIVE_KEY),
              -1);
    // A caller's image is never copied, so even 1 MiB is more than the open should allocate.
    EXPECT_LT(LargestAllocation(), kMiB);
    EXPECT_TRUE(image == c.bytes);
  }
}

// What the writer makes stays readable: the largest compressed part, parts side by side, empty
// files at the offset of the body after them, and a stored part of the size never compressed.
TEST_F(ReaderTest, PackagesAsTheWriterLaysThemOutOpen) {
  // kArchiveCompressLimit - 1 is the largest part the writer compresses, and kOwn gives each of
  // three 4096-byte parts a body of its own.
  for (const std::string& bytes : {ClaimingArchive(archive::kArchiveCompressLimit - 1),
                                   ClaimingArchive(4096, 3, Bodies::kOwn)}) {
    std::string path = Write("claim.svp", bytes);
    for (Mode mode : {Mode::File, Mode::Mapped, Mode::WholeFile}) {
      ArchiveReader reader;
      EXPECT_EQ(OpenIn(mode, reader, path, SORVANE_ARCHIVE_KEY), 0);
    }
  }
  ASSERT_TRUE(sys::CreateFolder(Path("FIG")));
  // The empty files sit between the non-empty ones, so each gets the offset of the body after it.
  // big has exactly kArchiveCompressLimit bytes, so the writer stores it unchanged.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty1", ""},
      {"empty2", ""},
      {"big", NoiseBytes(archive::kArchiveCompressLimit, 1)},
      {"empty3", ""},
      {"figure", TextBytes(3000)},
      {"empty4", ""},
  };
  for (const auto& [name, bytes] : files) {
    WriteBytes(Path("FIG/" + name), bytes);
  }
  ASSERT_EQ(archive::ArchiveWriter::EncodeFolder(Path("FIG"), Path("FIG.svp")), 0);
  ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromFile(Path("FIG.svp").c_str(), SORVANE_ARCHIVE_KEY), 0);
  for (const auto& [name, bytes] : files) {
    std::string read;
    EXPECT_TRUE(ReadEntry(reader, name, read)) << name;
    EXPECT_TRUE(read == bytes) << name;
  }
  // The 3000 text bytes are compressible, so the real writer compresses figure.
  EXPECT_TRUE(reader.IsCompressed(*reader.FindFile("figure")));
}

// Both the 17-character key and its first 12 characters open the package, while a different
// 12-character key does not.
TEST_F(ReaderTest, KeyStringsAndTheSecondFixedKey) {
  const std::string longKey = "qwertyuiopasdfghj";
  FixtureOptions byString;
  byString.key = archive::ArchiveKey::Make(longKey.c_str());
  std::string path = Write("k.svp", BuildFixtureArchive(SampleTree(), byString));
  for (const std::string& key : {longKey, longKey.substr(0, 12)}) {
    ArchiveReader reader;
    EXPECT_EQ(reader.OpenFromFile(path.c_str(), key.c_str()), 0) << key;
  }
  ArchiveReader wrongKey;
  EXPECT_EQ(wrongKey.OpenFromFile(path.c_str(), "zzzzzzzzzzzz"), -1);

  FixtureOptions bySecondKey;
  // A package under the second fixed key opens with any key string, with a null key, or with the
  // default key, and every file still reads back.
  bySecondKey.key = archive::ArchiveKey::MakeSecondFixed();
  bySecondKey.version = 5;
  std::string second = Write("s.svp", BuildFixtureArchive(SampleTree(), bySecondKey));
  for (const char* key : {"anything", static_cast<const char*>(nullptr), SORVANE_ARCHIVE_KEY}) {
    ArchiveReader reader;
    ASSERT_EQ(reader.OpenFromFile(second.c_str(), key), 0);
    for (auto& [entryPath, content] : FilesOf(SampleTree())) {
      std::string read;
      EXPECT_TRUE(ReadEntry(reader, entryPath, read));
      EXPECT_EQ(read, content);
    }
  }
}

// Once a reader is open, each of its open calls fails and leaves the first open's state in place.
TEST_F(ReaderTest, AnOpenReaderRefusesASecondOpen) {
  std::string path = Write("a.svp", BuildFixtureArchive(SampleTree()));
  std::string image = BuildFixtureArchive(SampleTree());
  ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromFile(path.c_str(), SORVANE_ARCHIVE_KEY), 0);
  EXPECT_EQ(reader.OpenFromFile(path.c_str(), SORVANE_ARCHIVE_KEY), -1);
  EXPECT_EQ(reader.OpenFileIntoMemory(path.c_str(), SORVANE_ARCHIVE_KEY, 0), -1);
  EXPECT_EQ(reader.OpenFromMemory(&image[0], static_cast<uint32_t>(image.size()), nullptr), -1);
  EXPECT_EQ(reader.path, path);
  EXPECT_EQ(reader.GetImage(), nullptr);  // file mode holds no image
  // Unscrambling works on the image, and file mode has none, so this fails.
  EXPECT_EQ(reader.UnscrambleEntries(), -1);
}

// An 8 MiB body gives the load that does not wait a chance to still be running when PollOpen is
// first called.
TEST_F(ReaderTest, AsynchronousWholeFileLoadIsFinishedByThePoll) {
  std::string big = NoiseBytes(8 << 20, 7);
  std::string path = Write("big.svp", BuildFixtureArchive({FixtureFile("big", big)}));
  ArchiveReader reader;
  ASSERT_EQ(reader.OpenFileIntoMemory(path.c_str(), SORVANE_ARCHIVE_KEY, 1), 0);
  int polls = 0;
  int state;
  while ((state = reader.PollOpen()) == 0) {
    ++polls;
  }
  // A finished load reports 1 and clears loadPending, after which the image holds the body.
  EXPECT_EQ(state, 1);
  EXPECT_EQ(reader.loadPending, 0);
  EXPECT_EQ(BodyFromImage(reader, "big"), big);
}

TEST_F(ReaderTest, AWholeFileLoadThatComesUpShortClosesTheReader) {
  const std::string bytes = BuildFixtureArchive(SampleTree());
  std::string path = Write("a.svp", bytes);
  int descriptors = OpenDescriptorCount();
  FaultyPlainFiles faulty;
  // Reads fall short at the file's full size, so the whole-file load cannot complete.
  faulty.faults().shortReadsFrom = bytes.size();
  ArchiveReader waited;
  // A waiting load reports the shortfall from the open call itself and closes the reader.
  EXPECT_EQ(waited.OpenFileIntoMemory(path.c_str(), SORVANE_ARCHIVE_KEY, 0), -1);
  EXPECT_FALSE(waited.IsOpen());
  ArchiveReader polled;
  // A load that does not wait is still accepted at the open, and the failure surfaces only through
  // PollOpen.
  ASSERT_EQ(polled.OpenFileIntoMemory(path.c_str(), SORVANE_ARCHIVE_KEY, 1), 0);
  int state;
  while ((state = polled.PollOpen()) == 0) {
  }
  // The failed poll returns -1, closes the reader and leaves no descriptor open.
  EXPECT_EQ(state, -1);
  EXPECT_FALSE(polled.IsOpen());
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// MakeSearchName returns the bytes of the first path component. unitCount is that length divided
// by 4, plus 1, which always leaves room for a terminating zero: "figure" gives 6/4+1 = 2 and ""
// gives 1. ASCII letters are upper-cased, a double-byte character's second byte is kept as it is
// and never ends the component, and parity is the 16-bit sum of the search form's bytes.
TEST(SearchNameTest, UnitsParityAndCase) {
  ArchiveReader reader;
  reader.charset = archive::kCharsetShiftJis;
  struct Case {
    const char* component;
    size_t length;
    uint16_t units;
    const char* form;
  };
  const Case cases[] = {
      {"figure", 6, 2, "FIGURE"}, {"abcd/rest", 4, 2, "ABCD"}, {"abc", 3, 1, "ABC"},
      {"", 0, 1, ""},             {"\x82\x61z\\x", 3, 1, "\x82\x61Z"},
      {"\x83\x5c/x", 2, 1, "\x83\x5c"},  // the second byte '\' does not end the component
  };
  for (const Case& c : cases) {
    archive::ArchiveSearchName name;
    EXPECT_EQ(reader.MakeSearchName(c.component, &name), c.length) << c.component;
    EXPECT_EQ(name.unitCount, c.units) << c.component;
    EXPECT_STREQ(reinterpret_cast<const char*>(name.searchForm), c.form) << c.component;
    uint16_t parity = 0;
    for (const char* p = c.form; *p != 0; ++p) {
      parity = static_cast<uint16_t>(parity + static_cast<uint8_t>(*p));
    }
    EXPECT_EQ(name.parity, parity) << c.component;
  }
  archive::ArchiveSearchName name;
  reader.MakeSearchName(std::string(1023, 'a').c_str(), &name);
  // 1023/4+1 = 256 units, that is 1024 bytes, the most the search form takes.
  EXPECT_EQ(name.unitCount, 256);  // 1023 letters and one zero fill the search form
  reader.MakeSearchName(std::string(1024, 'a').c_str(), &name);
  // 1024/4+1 = 257 units would not fit.
  EXPECT_EQ(name.unitCount, 0);  // does not fit: matches nothing
}

// Each lookup test starts with a fresh reader opened in file mode on the sample tree, at the root.
class LookupTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(reader_.OpenFromFile(Write("l.svp", BuildFixtureArchive(SampleTree())).c_str(),
                                   SORVANE_ARCHIVE_KEY),
              0);
  }
  ArchiveReader reader_;
};

TEST_F(LookupTest, ChangeDirectory) {
  const uint32_t root = archive::kRootDirectory;
  // The root has no parent, so ".." fails there and leaves the current directory at the root.
  EXPECT_EQ(reader_.ChangeDirectory("..", 0, nullptr), -1);
  EXPECT_EQ(reader_.currentDirectory, root);
  EXPECT_EQ(reader_.ChangeDirectory("stage01/deep", 0, nullptr), 0);
  const uint32_t deep = reader_.currentDirectory;
  EXPECT_NE(deep, root);
  EXPECT_EQ(reader_.ChangeDirectory(".", 0, nullptr), 0);
  EXPECT_EQ(reader_.currentDirectory, deep);
  EXPECT_EQ(reader_.ChangeDirectory("..", 0, nullptr), 0);
  const uint32_t stage01 = reader_.currentDirectory;
  EXPECT_NE(stage01, deep);
  // A lone separator returns to the root from any depth.
  EXPECT_EQ(reader_.ChangeDirectory("\\", 0, nullptr), 0);
  EXPECT_EQ(reader_.currentDirectory, root);

  // A failed walk stops where it failed unless asked to restore, and names the component.
  archive::ArchiveSearchName last;
  // Upper-case input still matches, since names compare in search form. The walk stops in stage01,
  // the last directory it reached.
  EXPECT_EQ(reader_.ChangeDirectory("STAGE01/missing/deep", 0, &last), -1);
  EXPECT_EQ(reader_.currentDirectory, stage01);
  EXPECT_STREQ(reinterpret_cast<const char*>(last.searchForm), "MISSING");
  // With the restore flag set, failing at the file figure puts the reader back where the call
  // began.
  EXPECT_EQ(reader_.ChangeDirectory("deep/figure", 1, &last), -1);
  EXPECT_EQ(reader_.currentDirectory, stage01);
  EXPECT_EQ(reader_.ChangeDirectory("/stage02/", 0, nullptr), 0);  // leading and trailing '/'
  EXPECT_NE(reader_.currentDirectory, stage01);
  EXPECT_EQ(reader_.ChangeDirectory("figure", 0, nullptr), -1);  // a file is no directory
}

TEST_F(LookupTest, FindFile) {
  EXPECT_FALSE(reader_.FindFile("stage01"));  // a directory is no file
  EXPECT_FALSE(reader_.FindFile("stage01/missing"));
  EXPECT_FALSE(reader_.FindFile("/"));
  ASSERT_TRUE(reader_.FindFile("stage01/face01"));
  EXPECT_EQ(reader_.FindFile("stage01/face01")->size, 1000u);
  EXPECT_TRUE(reader_.FindFile("STAGE01\\DEEP\\X"));
  // Components after a file are ignored once the walk reaches that file.
  EXPECT_TRUE(reader_.FindFile("stage01/face01/extra/parts"));  // a file ends the walk
  EXPECT_TRUE(reader_.FindFile("\x83\x5c\x83\x93"));
  EXPECT_TRUE(reader_.FindFile("\x82\x61Z"));
  // Only a byte in lead position is case-folded, so a trail byte of 0x41 does not match the stored
  // 0x61.
  EXPECT_FALSE(reader_.FindFile("\x82\x41Z"));  // the second byte is never case-changed

  ASSERT_EQ(reader_.ChangeDirectory("stage01", 0, nullptr), 0);
  const uint32_t stage01 = reader_.currentDirectory;
  EXPECT_TRUE(reader_.FindFile("face01"));
  EXPECT_TRUE(reader_.FindFile("\\figure"));  // a leading separator starts at the root
  EXPECT_FALSE(reader_.FindFile("figure"));
  EXPECT_EQ(reader_.currentDirectory, stage01);  // every look-up restores it

  uint64_t position = 0;
  uint32_t size = 0;
  // LocateEntry resolves paths the way FindFile does, relative to the current directory (stage01
  // here). It gives the body's position, which lies past the header, and its size.
  EXPECT_EQ(reader_.LocateEntry("deep/x", &position, &size), 0);
  EXPECT_EQ(size, 3u);
  EXPECT_GE(position, archive::kArchiveHeaderSize);
  // Either output pointer may be null when the caller needs only the success code.
  EXPECT_EQ(reader_.LocateEntry("deep/x", nullptr, nullptr), 0);
  EXPECT_EQ(reader_.LocateEntry("deep", &position, &size), -1);
}

// A reader that never opened closes with 0, reports PollOpen as finished, and fails every look-up
// instead of reading tables that do not exist.
TEST(ClosedReaderTest, AnswersEveryLookupWithFailure) {
  ArchiveReader reader;
  archive::ArchiveSearchName name;
  reader.MakeSearchName("x", &name);
  EXPECT_EQ(reader.Close(), 0);
  EXPECT_EQ(reader.PollOpen(), 1);
  EXPECT_EQ(reader.EnterSubdirectory(name), -1);
  EXPECT_EQ(reader.ChangeDirectory("x", 0, nullptr), -1);
  EXPECT_FALSE(reader.FindFile("x"));
  EXPECT_EQ(reader.LocateEntry("x", nullptr, nullptr), -1);
  EXPECT_EQ(reader.FindFirst("*", nullptr), nullptr);
  EXPECT_EQ(reader.GetImage(), nullptr);
}

}  // namespace
