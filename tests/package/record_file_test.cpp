#include "package/record_file.h"

#include <random>

#include "tests/temp_folder.h"

namespace {

using RecordFile = TempFolderTest;

struct Coding {
  std::string record;
  std::string disk;
};

const Coding kCodings[] = {
    {"", ""},
    {"plain", "plain"},
    {"\n", "\r\n"},
    {"a\nb\n", "a\r\nb\r\n"},
    {"\r\n", "\r\r\n"},
    {"\r", "\r"},
    {"a\rb", "a\rb"},
    {"\n\n\r\r", "\r\n\r\n\r\r"},
    {std::string("\0\n\0", 3), std::string("\0\r\n\0", 4)},
};

TEST(TextMode, EncodesAndDecodesEachCase) {
  for (const Coding& c : kCodings) {
    EXPECT_EQ(package::EncodeTextMode(c.record.data(), c.record.size()), c.disk);
    std::string decoded(c.record.size(), '?');
    EXPECT_EQ(package::DecodeTextMode(c.disk, decoded.data(), decoded.size()), c.record.size());
    EXPECT_EQ(decoded, c.record);
  }
}

TEST(TextMode, StopsAtTheEndOfTheRecordOrOfTheDiskBytes) {
  struct Case {
    std::string disk;
    size_t filled;
    std::string record;  // of four bytes, starting as "----"
  } cases[] = {
      {"abc\r\n", 4, "abc\n"},       // a pair right at the end of the record
      {"abc\rx", 4, "abc\r"},        // a lone carriage return at the end of the record
      {"abcdefgh", 4, "abcd"},       // a longer file
      {"ab", 2, "ab--"},             // a short file leaves the rest
      {"ab\r", 3, "ab\r-"},          // a lone carriage return at the end of the file
      {"\r\n\r\n\r\n\r\n\r\n", 4, "\n\n\n\n"},
  };
  for (const Case& c : cases) {
    std::string record = "----";
    EXPECT_EQ(package::DecodeTextMode(c.disk, record.data(), record.size()), c.filled);
    EXPECT_EQ(record, c.record);
  }
}

// Records that are hard for the rule: all line feeds, all carriage returns, pairs, and noise.
std::vector<std::string> HardRecords() {
  const size_t size = 150000;
  std::vector<std::string> records = {std::string(size, '\n'), std::string(size, '\r'), std::string(size, '\0')};
  std::string pairs, noise;
  std::mt19937 random(7);
  for (size_t i = 0; i < size; ++i) {
    pairs += i % 2 == 0 ? '\r' : '\n';
    noise += "\r\n\0ab"[random() % 5];
  }
  records.push_back(pairs);
  records.push_back(noise);
  return records;
}

TEST_F(RecordFile, WholeRecordsRoundTripThroughTheFile) {
  for (const std::string& record : HardRecords()) {
    ASSERT_TRUE(package::WriteRecordFile("record.dat", record.data(), record.size()));
    size_t lineFeeds = std::count(record.begin(), record.end(), '\n');
    EXPECT_EQ(ReadBytes("record.dat").size(), record.size() + lineFeeds);
    std::string back(record.size(), '?');
    ASSERT_TRUE(package::ReadRecordFile("record.dat", back.data(), back.size()));
    EXPECT_TRUE(back == record);
  }
}

TEST_F(RecordFile, WriteEmptiesALongerFile) {
  WriteBytes("record.dat", std::string(1000, 'x'));
  ASSERT_TRUE(package::WriteRecordFile("record.dat", "ab\n", 3));
  EXPECT_EQ(ReadBytes("record.dat"), "ab\r\n");
}

TEST_F(RecordFile, AShortFileFillsOnlyTheBeginning) {
  WriteBytes("record.dat", "a\r\nb");
  std::string record(8, '-');
  ASSERT_TRUE(package::ReadRecordFile("record.dat", record.data(), record.size()));
  EXPECT_EQ(record, "a\nb-----");
}

TEST_F(RecordFile, AFileThatCannotBeReadLeavesTheRecordAlone) {
  ASSERT_TRUE(sys::CreateFolder("folder.dat"));
  for (const char* path : {"missing.dat", "folder.dat"}) {
    std::string record(8, '-');
    EXPECT_FALSE(package::ReadRecordFile(path, record.data(), record.size())) << path;
    EXPECT_EQ(record, "--------");
  }
}

TEST_F(RecordFile, WriteFailuresAreReported) {
  ASSERT_TRUE(sys::CreateFolder("folder.dat"));
  // /dev/full opens but refuses every byte, like a full disk.
  for (const char* path : {"folder.dat", "missing/record.dat", "/dev/full"}) {
    EXPECT_FALSE(package::WriteRecordFile(path, "abc", 3)) << path;
  }
}

}  // namespace
