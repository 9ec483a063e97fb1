#include "archive/archive_entry_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/archive/archive_test_support.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchiveEntryStream;
using archive::ArchiveReader;

class EntryStreamTest : public TempFolderTest {
 protected:
  // In file mode, or mapped: then the streams read from the one mapping.
  void OpenArchive(const std::vector<FixtureEntry>& tree, int version = 4, bool mapped = false) {
    FixtureOptions options;
    options.version = static_cast<uint16_t>(version);
    path_ = Path("e.svp");
    WriteBytes(path_, BuildFixtureArchive(tree, options));
    ASSERT_EQ(mapped ? reader_.OpenMapped(path_.c_str(), SORVANE_ARCHIVE_KEY)
                     : reader_.OpenFromFile(path_.c_str(), SORVANE_ARCHIVE_KEY),
              0);
  }
  std::string path_;
  ArchiveReader reader_;
};

TEST_F(EntryStreamTest, EndOfFileIsSetOnlyByAReadAtTheEnd) {
  OpenArchive({FixtureFile("ten", "0123456789")});
  ArchiveEntryStream stream;
  ASSERT_EQ(stream.Open(&reader_, "ten", 0), 0);
  char buffer[16] = {};
  EXPECT_EQ(stream.Read(buffer, 10), 10u);  // ends exactly at the end
  EXPECT_EQ(stream.Eof(), 0);
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.Eof(), -1);
  EXPECT_EQ(stream.Seek(-4, kit::kSeekEnd), 0);
  EXPECT_EQ(stream.Eof(), 0);  // a seek clears it
  EXPECT_EQ(stream.Read(buffer, 16), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(stream.Read(buffer, 1), 0u);
  EXPECT_EQ(stream.Read(buffer, 1), 0u);  // stays at the end until a seek
  EXPECT_EQ(stream.Eof(), -1);
}

TEST_F(EntryStreamTest, SeeksClampAndUnknownOriginsCountFromTheStart) {
  OpenArchive({FixtureFile("ten", "0123456789")});
  ArchiveEntryStream stream;
  ASSERT_EQ(stream.Open(&reader_, "ten", 0), 0);
  struct Case {
    int64_t offset;
    int origin;
    int64_t expected;
  };
  const Case cases[] = {
      {3, kit::kSeekSet, 3},    {2, kit::kSeekCurrent, 5},  {-4, kit::kSeekEnd, 6},
      {99, kit::kSeekSet, 10},  {-99, kit::kSeekCurrent, 0}, {7, 3, 7},
      {INT64_MAX, kit::kSeekEnd, 10}, {INT64_MIN, kit::kSeekCurrent, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stream.Seek(c.offset, c.origin), 0);
    EXPECT_EQ(stream.Tell(), c.expected) << c.offset << " from " << c.origin;
  }
}

// Pieces of random size at random places, compared with the packed bytes, for stored and
// compressed entries in every version (version 5 keys bodies by their own offsets).
class PieceTest : public EntryStreamTest,
                  public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(PieceTest, RandomPiecesAndSeeksGiveThePackedBytes) {
  auto [version, async, mapped] = GetParam();
  const std::string stored = NoiseBytes(70000, 11);
  const std::string text = TextBytes(50000);
  OpenArchive({FixtureFile("stored", stored), FixtureFile("packed", text, true)}, version,
              mapped);
  std::mt19937 random(static_cast<unsigned>(version * 2 + async));
  for (auto& [name, content] : {std::pair{"stored", stored}, std::pair{"packed", text}}) {
    ArchiveEntryStream stream;
    ASSERT_EQ(stream.Open(&reader_, name, async), 0);
    for (int round = 0; round < 200; ++round) {
      int64_t at = random() % (content.size() + 10);
      stream.Seek(at, kit::kSeekSet);
      at = std::min<int64_t>(at, content.size());
      std::string piece(random() % 3000, '\0');
      size_t n = stream.Read(&piece[0], piece.size());
      ASSERT_EQ(n, std::min<size_t>(piece.size(), content.size() - at));
      EXPECT_EQ(stream.Tell(), at + static_cast<int64_t>(n));
      ASSERT_EQ(piece.substr(0, n), content.substr(at, n)) << name << " at " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VersionsAsyncAndMapped, PieceTest,
                         ::testing::Combine(::testing::Values(0, 2, 4, 5), ::testing::Values(0, 1),
                                            ::testing::Bool()));

TEST_F(EntryStreamTest, AsynchronousReadsFinishOnThePoll) {
  const std::string stored = NoiseBytes(1 << 20, 5);
  OpenArchive({FixtureFile("stored", stored), FixtureFile("packed", TextBytes(200000), true)});
  ArchiveEntryStream packed;
  ASSERT_EQ(packed.Open(&reader_, "packed", 1), 0);
  while (packed.Poll() == 0) {
  }
  EXPECT_EQ(packed.asyncState, archive::kAsyncNothingPending);
  EXPECT_EQ(packed.pendingBlock, nullptr);

  ArchiveEntryStream stream;
  ASSERT_EQ(stream.Open(&reader_, "stored", 1), 0);
  std::string out(stored.size(), '\0');
  EXPECT_EQ(stream.Read(&out[0], out.size()), stored.size());  // answered at once
  while (stream.Poll() == 0) {
  }
  EXPECT_EQ(out, stored);

  // Every operation first finishes what is pending.
  ASSERT_EQ(stream.Seek(-10, kit::kSeekEnd), 0);
  EXPECT_EQ(stream.Read(&out[0], 10), 10u);
  EXPECT_EQ(stream.Eof(), 0);
  EXPECT_EQ(out.substr(0, 10), stored.substr(stored.size() - 10));
  ASSERT_EQ(stream.Seek(0, kit::kSeekSet), 0);
  EXPECT_EQ(stream.Read(&out[0], 100), 100u);
  EXPECT_EQ(stream.Close(), 0);
  EXPECT_EQ(out.substr(0, 100), stored.substr(0, 100));
}

TEST_F(EntryStreamTest, OpenFailures) {
  OpenArchive(SampleTree());
  ArchiveEntryStream stream;
  EXPECT_EQ(stream.Open(&reader_, "stage01", 0), -1);  // a directory
  EXPECT_EQ(stream.Open(&reader_, "missing", 0), -1);
  {
    FaultyPlainFiles faulty;
    faulty.faults().opensLeft = 0;
    EXPECT_EQ(stream.Open(&reader_, "figure", 0), -1);  // the stream's own file
  }
  EXPECT_EQ(stream.file, 0u);
  EXPECT_EQ(stream.Open(&reader_, "figure", 0), 0);

  // A mapped archive needs no file per stream: no open can fail.
  ArchiveReader mapped;
  ASSERT_EQ(mapped.OpenMapped(path_.c_str(), SORVANE_ARCHIVE_KEY), 0);
  FaultyPlainFiles faulty;
  faulty.faults().opensLeft = 0;
  EXPECT_EQ(stream.Open(&mapped, "figure", 0), 0);
  EXPECT_EQ(stream.Open(&mapped, "missing", 0), -1);
}

// A block whose head or tokens do not add up is refused at a waited open; after an
// asynchronous open the stream reads as empty rather than handing out garbage.
TEST_F(EntryStreamTest, DamagedBlocks) {
  const std::string text = TextBytes(4000);
  FixtureOptions options;
  const std::vector<FixtureEntry> tree = {FixtureFile("packed", text, true)};
  const std::string bytes = BuildFixtureArchive(tree, options);
  const FixtureLayout at = DescribeFixture(tree, options);
  const size_t block = at.headerSize;  // the only body
  const uint32_t entrySize = at.nameTableStart + at.fileTableStart + 44 + 36;
  struct Case {
    const char* what;
    std::string archive;
  };
  const Case cases[] = {
      {"decoded size differs from the entry", Patched<uint32_t>(bytes, block, 3999)},
      {"block size differs from the entry", Patched<uint32_t>(bytes, block + 4, 12)},
      // Text holds no 0xFF, so 0xFF is its escape byte: 0xFF 0x00 0x00 is a match at distance 1.
      {"a match before the start of the output", Patched<uint32_t>(bytes, block + 9, 0xFFu)},
      // A larger size than its block can hold is refused with the tables (the reader's tests).
      {"an empty entry's block shorter than its head",
       Patched<uint32_t>(Patched<uint32_t>(bytes, entrySize, 0), entrySize + 4, 5)},
  };
  for (const Case& c : cases) {
    std::string path = Path("d.svp");
    WriteBytes(path, c.archive);
    ArchiveReader reader;
    ASSERT_EQ(reader.OpenFromFile(path.c_str(), SORVANE_ARCHIVE_KEY), 0) << c.what;
    ArchiveEntryStream waited;
    EXPECT_EQ(waited.Open(&reader, "packed", 0), -1) << c.what;
    ArchiveEntryStream later;
    if (later.Open(&reader, "packed", 1) == 0) {
      char buffer[8];
      EXPECT_EQ(later.Read(buffer, sizeof buffer), 0u) << c.what;
      EXPECT_EQ(later.Eof(), -1) << c.what;
    }
    ArchiveReader inMemory;
    ASSERT_EQ(inMemory.OpenFileIntoMemory(path.c_str(), SORVANE_ARCHIVE_KEY, 0), 0) << c.what;
    EXPECT_EQ(waited.Open(&inMemory, "packed", 0), -1) << c.what;
    ArchiveReader mapped;
    ASSERT_EQ(mapped.OpenMapped(path.c_str(), SORVANE_ARCHIVE_KEY), 0) << c.what;
    EXPECT_EQ(waited.Open(&mapped, "packed", 1), -1) << c.what;
  }
}

// A file that shrinks under an open archive gives short reads, never stale bytes.
TEST_F(EntryStreamTest, ShortReadsOfTheArchiveFile) {
  const std::string stored = NoiseBytes(10000, 9);
  OpenArchive({FixtureFile("stored", stored),
               FixtureFile("packed", NoiseBytes(1500, 4) + TextBytes(9000), true)});
  FaultyPlainFiles faulty;
  faulty.faults().shortReadsFrom = 1000;
  ArchiveEntryStream stream;
  ASSERT_EQ(stream.Open(&reader_, "stored", 0), 0);
  std::string out(4000, '\0');
  EXPECT_EQ(stream.Read(&out[0], out.size()), 2000u);
  EXPECT_EQ(out.substr(0, 2000), stored.substr(0, 2000));
  EXPECT_EQ(stream.Tell(), 2000);

  ArchiveEntryStream later;
  ASSERT_EQ(later.Open(&reader_, "stored", 1), 0);
  EXPECT_EQ(later.Read(&out[0], out.size()), 4000u);
  EXPECT_EQ(later.Tell(), 4000);
  EXPECT_EQ(out.substr(0, 2000), stored.substr(0, 2000));
  EXPECT_EQ(out.substr(2000), std::string(2000, '\0'));

  ArchiveEntryStream packed;
  EXPECT_EQ(packed.Open(&reader_, "packed", 0), -1);
  ASSERT_EQ(packed.Open(&reader_, "packed", 1), 0);
  EXPECT_EQ(packed.Read(&out[0], 10), 0u);
}

}  // namespace
