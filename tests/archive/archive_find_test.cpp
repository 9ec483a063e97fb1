/*
 * Checks the reader's wildcard matching, path splitting, directory listings and file-time
 * conversion. The wildcard and split cases run on a bare reader whose charset is set to Shift-JIS,
 * so a lead byte and the byte after it are handled as one character. The listing cases write the
 * sample tree to a temporary archive in SetUp, then walk it with FindFirst and NextMatch, with the
 * caller advancing nextIndex between matches. The file-time case compares ToLocalDateTime's fields
 * with the C library's own local view of the same second.
 */
#include "archive/archive_find.h"

#include <gtest/gtest.h>

#include "tests/archive/archive_test_support.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchiveReader;

TEST(WildcardTest, MatchesWithoutBacktracking) {
  ArchiveReader reader;
  // The two-byte cases at the end of the table depend on this charset, which makes the matcher
  // pair each lead byte with the byte after it.
  reader.charset = archive::kCharsetShiftJis;
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // After a star, the matcher moves to the first place where the next pattern byte occurs and
  // never tries a later one. So "*A" stops at the first 'A' of "ABA", and the 'B' left over makes
  // it fail.
  const Case cases[] = {
      {"ABC", "A?C", true},
      {"ABC", "*", true},
      {"ABA", "*A", false},  // the first 'A' is taken and nothing is retried
      {"A.X.B", "*.B", false},
      {"A.B", "*.B", true},
      {"FIGURE", "FIG*", true},
      {"FIGURE", "FIGURE", true},
      {"FIGURE", "FIGUR", false},
      {"FIG", "FIGURE", false},
      {"A", "A*", false},  // a finished name leaves nothing for the star
      {"ABC", "A*?C", false},  // the byte after stars is literal, even '?'
      {"AB?C", "A*?C", true},
      {"\x82\x61Z", "\x82\x61?", true},
      {"\x82\x61Z", "\x82\x41?", false},  // two-byte characters compare whole
      {"", "*", true},
      {"", "?", false},
      {"A", "", false},
  };
  // MatchWildcard returns 0 on a match and -1 otherwise, so the bool in the table is turned into
  // that pair of values.
  for (const Case& c : cases) {
    EXPECT_EQ(reader.MatchWildcard(c.name, c.pattern), c.matches ? 0 : -1)
        << c.name << " against " << c.pattern;
  }
}

// The file part is whatever follows the last '/', '\\' or ':'. The directory part is the text
// before that separator, so "dir/" splits into an empty file name and "dir", and "*" has no
// directory.
TEST(SplitPathTest, TheLastSeparatorSplits) {
  ArchiveReader reader;
  reader.charset = archive::kCharsetShiftJis;
  struct Case {
    const char* path;
    const char* file;
    const char* directory;
  };
  const Case cases[] = {
      {"a/b\\c*", "c*", "a/b"}, {"*", "*", ""}, {"x:y", "y", "x"}, {"dir/", "", "dir"},
      {"\x83\x5c\x83\x93/f", "f", "\x83\x5c\x83\x93"},  // '\' as a second byte does not split
  };
  for (const Case& c : cases) {
    std::string file;
    std::string directory;
    reader.SplitPath(c.path, &file, &directory);
    EXPECT_EQ(file, c.file) << c.path;
    EXPECT_EQ(directory, c.directory) << c.path;
    // Both outputs may be null; the call only has to return without writing anything.
    reader.SplitPath(c.path, nullptr, nullptr);
  }
}

// Every test gets a fresh reader opened from file on the sample tree, so each listing starts with
// the reader at the root.
class ListingTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteBytes(Path("l.svp"), BuildFixtureArchive(SampleTree()));
    ASSERT_EQ(reader_.OpenFromFile(Path("l.svp").c_str(), SORVANE_ARCHIVE_KEY), 0);
  }
  // List keeps FindFirst's record and then each NextMatch record. The loop bumps nextIndex after
  // each hit so the next search starts one entry past it. A null find state gives an empty list.
  std::vector<std::string> List(const char* pattern) {
    std::vector<std::string> names;
    kit::FileInfo info;
    std::unique_ptr<archive::ArchiveFindState> find = reader_.FindFirst(pattern, &info);
    if (!find) {
      return names;
    }
    for (names.push_back(info.name); find->NextMatch(&info) == 0; ++find->nextIndex) {
      names.push_back(info.name);
    }
    return names;
  }
  ArchiveReader reader_;
};

TEST_F(ListingTest, RootAndSubdirectoriesInTableOrder) {
  using Names = std::vector<std::string>;
  // The root lists "." but no "..", while subdirectories list both. Names come in table order, not
  // sorted, and the two-byte names come back as UTF-8.
  EXPECT_EQ(List("*"), (Names{".", "figure", "back", "empty", "stage01", "stage02", "ソン", "Ｂz"}));
  EXPECT_EQ(List("stage01/*"), (Names{".", "..", "face01", "bgm", "deep"}));
  // Upper-case letters and backslashes still reach stage01/deep, so both the directory walk and
  // the wildcard ignore case.
  EXPECT_EQ(List("STAGE01\\DEEP\\*"), (Names{".", "..", "x"}));
  EXPECT_EQ(List("stage02/*"), (Names{".", ".."}));
  EXPECT_EQ(List("stage01/f*"), (Names{"face01"}));  // lower-case patterns match stored names
  EXPECT_EQ(List("b*"), (Names{"back"}));
  EXPECT_EQ(List("nothing*"), Names{});
  EXPECT_EQ(List("missing/*"), Names{});
  EXPECT_EQ(reader_.currentDirectory, archive::kRootDirectory);
  EXPECT_TRUE(reader_.FindFile("figure"));  // a failed listing leaves look-ups at the root
}

TEST_F(ListingTest, FindRecordCarriesKindSizeAndTimes) {
  kit::FileInfo info;
  auto find = reader_.FindFirst("FIGURE", &info);
  ASSERT_TRUE(find);
  EXPECT_STREQ(info.name, "figure");
  EXPECT_EQ(info.isDirectory, 0);
  EXPECT_EQ(info.size, 777);
  // Only the year and minute of the write time are compared, taken from the same conversion of the
  // fixture's write time.
  const kit::LocalDateTime written = archive::ToLocalDateTime(133100000000000000ULL);
  EXPECT_EQ(info.lastWriteTime.year, written.year);
  EXPECT_EQ(info.lastWriteTime.minute, written.minute);
  EXPECT_EQ(info.creationTime.year, archive::ToLocalDateTime(133000000000000000ULL).year);
  EXPECT_EQ(find->NextMatch(&info), -1);

  find = reader_.FindFirst("back", &info);
  ASSERT_TRUE(find);
  EXPECT_EQ(info.size, 3000);  // the decoded size of a compressed entry
  // Both stage01 and stage02 match, and the first one in the table is returned, which is a
  // directory.
  find = reader_.FindFirst("stage0?", &info);
  ASSERT_TRUE(find);
  EXPECT_EQ(info.isDirectory, 1);
  // The info pointer may be null; only a non-null find state is expected.
  EXPECT_TRUE(reader_.FindFirst("stage01", nullptr));
}

TEST(LocalDateTimeTest, SplitsAFileTimeIntoLocalFields) {
  // 2024-01-02 03:04:05 UTC; the fields are local, so compare with the C library's view.
  const uint64_t fileTime = (1704164645ULL + 11644473600ULL) * 10000000ULL + 1234567;
  std::time_t seconds = 1704164645;
  std::tm local{};
  localtime_r(&seconds, &local);
  kit::LocalDateTime fields = archive::ToLocalDateTime(fileTime);
  EXPECT_EQ(fields.year, local.tm_year + 1900);
  EXPECT_EQ(fields.month, local.tm_mon + 1);
  EXPECT_EQ(fields.day, local.tm_mday);
  EXPECT_EQ(fields.hour, local.tm_hour);
  EXPECT_EQ(fields.minute, 4);
  EXPECT_EQ(fields.second, 5);
  EXPECT_EQ(fields.milliseconds, 0);
}

// Names that UTF-8 cannot carry are left out of listings rather than shown garbled.
TEST_F(ListingTest, NamesThatDoNotConvertAreSkipped) {
  WriteBytes(Path("odd.svp"), BuildFixtureArchive({FixtureFile("\x85\x40", "x"),  // unassigned
                                                   FixtureFile("ok", "y")}));
  ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromFile(Path("odd.svp").c_str(), SORVANE_ARCHIVE_KEY), 0);
  kit::FileInfo info;
  // "?*" needs at least one character. The first record is "ok" even though the unconvertible name
  // comes first in the table, so that entry is passed over instead of ending the search.
  auto find = reader.FindFirst("?*", &info);
  ASSERT_TRUE(find);
  EXPECT_STREQ(info.name, "ok");
}

}  // namespace
