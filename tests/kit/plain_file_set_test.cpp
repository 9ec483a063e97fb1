// The plain file set: files on disk read in whole elements, the end flag, seeks and folder finds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "system/files.h"
#include "tests/fifo_guard.h"
#include "tests/temp_folder.h"

namespace {

// Every test reaches the functions through this one set; FindAll calls kit::PlainFileSet()
// directly instead.
const kit::StreamFunctions& Plain() {
  return kit::PlainFileSet();
}

class PlainFileSetTest : public TempFolderTest {
 protected:
  // Writes the ten bytes "0123456789" and opens them, so each test starts at position 0 of a
  // 10-byte file; a zero handle means the open failed.
  kit::StreamHandle OpenDigits() {
    WriteBytes(Path("digits"), "0123456789");
    kit::StreamHandle file = Plain().Open(Path("digits").c_str(), 0, 1, 0);
    EXPECT_NE(file, 0u);
    return file;
  }
};

TEST_F(PlainFileSetTest, ReadsWholeElementsAndSetsTheEndFlagOnlyAtTheEnd) {
  kit::StreamHandle file = OpenDigits();
  char buffer[16] = {};
  EXPECT_EQ(Plain().Read(buffer, 1, 4, file), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(Plain().Tell(file), 4);
  // Four 1-byte elements put the position at 4; the next two 3-byte elements end exactly at byte
  // 10, which leaves the end flag at 0; only the read after that, which finds nothing, sets it to
  // -1.
  EXPECT_EQ(Plain().Read(buffer, 3, 2, file), 2u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(Plain().Eof(file), 0);  // a read that stops at the end leaves the flag
  EXPECT_EQ(Plain().Read(buffer, 1, 1, file), 0u);
  EXPECT_EQ(Plain().Eof(file), -1);
  EXPECT_EQ(Plain().Read(buffer, 1, 1, file), 0u);
  EXPECT_EQ(Plain().IdleCheck(file), 1);
  EXPECT_EQ(Plain().Close(file), 0);
}

TEST_F(PlainFileSetTest, AShortLastElementIsNotCounted) {
  kit::StreamHandle file = OpenDigits();
  char buffer[16];
  // Ten bytes hold two whole 4-byte elements and half of a third, so the answer is 2, not 3; an
  // element size of 0 reads nothing.
  EXPECT_EQ(Plain().Read(buffer, 4, 3, file), 2u);
  EXPECT_EQ(Plain().Read(buffer, 0, 3, file), 0u);
  Plain().Close(file);
}

struct SeekCase {
  int64_t offset;
  int origin;
  int result;
  int64_t position;  // after the seek, made from the end of the file with the end flag set
};

TEST_F(PlainFileSetTest, SeeksFollowTheirOriginAndClearTheEndFlag) {
  // Each case starts at position 10 with the end flag set: -3 from the current position gives 7, 4
  // past the end gives 14 with no error, an origin outside the three still answers 0 with Tell at
  // 0, and a target before the start answers -1 and leaves the position at 10.
  const SeekCase cases[] = {
      {2, kit::kSeekSet, 0, 2},    {-3, kit::kSeekCurrent, 0, 7}, {-4, kit::kSeekEnd, 0, 6},
      {0, kit::kSeekEnd, 0, 10},   {4, kit::kSeekEnd, 0, 14},     {5, 7, 0, 0},
      {5, -1, 0, 0},               {-20, kit::kSeekSet, -1, 10},
  };
  kit::StreamHandle file = OpenDigits();
  char buffer[16];
  for (const SeekCase& c : cases) {
    // Seeking to the end and reading one byte sets the end flag before every case, so each
    // successful seek is checked for clearing it.
    Plain().Seek(file, 0, kit::kSeekEnd);
    Plain().Read(buffer, 1, 1, file);
    ASSERT_EQ(Plain().Eof(file), -1);
    EXPECT_EQ(Plain().Seek(file, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    EXPECT_EQ(Plain().Tell(file), c.position) << c.offset << "/" << c.origin;
    if (c.result == 0) {
      EXPECT_EQ(Plain().Eof(file), 0) << c.offset << "/" << c.origin;
    }
  }
  // From 4 bytes before the end, a read of 16 one-byte elements gives back only the 4 that are
  // left.
  Plain().Seek(file, -4, kit::kSeekEnd);
  EXPECT_EQ(Plain().Read(buffer, 1, 16, file), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  Plain().Close(file);
}

TEST_F(PlainFileSetTest, OnlyExistingPlainFilesOpen) {
  ASSERT_TRUE(sys::CreateFolder(Path("folder")));
  EXPECT_EQ(Plain().Open(Path("missing").c_str(), 0, 1, 0), 0u);
  EXPECT_EQ(Plain().Open(Path("folder").c_str(), 0, 1, 0), 0u);
  EXPECT_EQ(Plain().Open(nullptr, 0, 1, 0), 0u);
  ASSERT_TRUE(MakeFifo(Path("fifo")));
  // The FIFO open runs under EndsBeforeDeadline, because opening a FIFO for reading can wait for a
  // writer that never comes.
  EXPECT_TRUE(EndsBeforeDeadline(Path("fifo"), [this] { EXPECT_EQ(Plain().Open(Path("fifo").c_str(), 0, 1, 0), 0u); }));
}

TEST_F(PlainFileSetTest, AFileIsOpenedForReadingOnly) {
  kit::StreamHandle file = OpenDigits();
  Plain().Close(file);
  // Opening and closing leave the bytes as they were, and a file without write permission still
  // opens.
  EXPECT_EQ(ReadBytes(Path("digits")), "0123456789");
  ASSERT_EQ(chmod(Path("digits").c_str(), 0444), 0);
  file = Plain().Open(Path("digits").c_str(), 0, 1, 0);
  EXPECT_NE(file, 0u);
  Plain().Close(file);
}

TEST_F(PlainFileSetTest, TheNullHandleAnswersMinusOne) {
  char buffer[4];
  // Handle 0, and find handle -1, mean no file and no search; every call answers -1 for them, and
  // Read answers kReadFailed.
  EXPECT_EQ(Plain().Close(0), -1);
  EXPECT_EQ(Plain().Tell(0), -1);
  EXPECT_EQ(Plain().Seek(0, 0, kit::kSeekSet), -1);
  EXPECT_EQ(Plain().Read(buffer, 1, 4, 0), kit::kReadFailed);
  EXPECT_EQ(Plain().Eof(0), -1);
  EXPECT_EQ(Plain().IdleCheck(0), -1);
  EXPECT_EQ(Plain().FindNext(-1, nullptr), -1);
  EXPECT_EQ(Plain().FindClose(-1), -1);
}

TEST_F(PlainFileSetTest, TheCurrentFolderIsReadAndSet) {
  ASSERT_TRUE(sys::CreateFolder(Path("inner")));
  char buffer[kit::kDirectoryBufferSize];
  ASSERT_EQ(Plain().GetDirectory(buffer), 0);
  // At the start the current folder is the fixture's folder_, so the relative "inner" resolves
  // inside it.
  EXPECT_EQ(std::string(buffer), folder_);
  EXPECT_EQ(Plain().ChangeDirectory("inner"), 0);
  ASSERT_EQ(Plain().GetDirectory(buffer), 0);
  EXPECT_EQ(std::string(buffer), Path("inner"));
  EXPECT_EQ(Plain().ChangeDirectory(Path("missing").c_str()), -1);
}

TEST_F(PlainFileSetTest, AVanishedCurrentFolderGivesAnEmptyText) {
  ASSERT_TRUE(sys::CreateFolder(Path("gone")));
  ASSERT_EQ(Plain().ChangeDirectory(Path("gone").c_str()), 0);
  ASSERT_EQ(rmdir(Path("gone").c_str()), 0);
  char buffer[kit::kDirectoryBufferSize] = "previous";
  // GetDirectory fails with -1 and empties the buffer instead of leaving its previous text.
  EXPECT_EQ(Plain().GetDirectory(buffer), -1);
  EXPECT_STREQ(buffer, "");
}

// FindFirst answering -1, whether there is no match or no folder, gives an empty list with no
// FindClose; otherwise FindNext runs until it answers non-zero, and then the search must close
// with 0.
std::vector<std::string> FindAll(const std::string& pattern, std::vector<kit::FileInfo>* infos = nullptr) {
  std::vector<std::string> names;
  kit::FileInfo info;
  kit::FindHandle find = kit::PlainFileSet().FindFirst(pattern.c_str(), &info);
  if (find == -1) {
    return names;
  }
  do {
    names.push_back(info.name);
    if (infos != nullptr) {
      infos->push_back(info);
    }
  } while (kit::PlainFileSet().FindNext(find, &info) == 0);
  EXPECT_EQ(kit::PlainFileSet().FindClose(find), 0);
  return names;
}

TEST_F(PlainFileSetTest, FindListsTheMatchesOfAFolderByName) {
  ASSERT_TRUE(sys::CreateFolder(Path("pics")));
  ASSERT_TRUE(sys::CreateFolder(Path("pics/sub.png")));
  WriteBytes(Path("pics/b.png"), "bb");
  WriteBytes(Path("pics/a.png"), "a");
  WriteBytes(Path("pics/c.txt"), "ccc");
  WriteBytes(Path("pics/A.PNG"), "");

  using Names = std::vector<std::string>;
  // Matching is case-sensitive, so A.PNG is left out of *.png, and a folder such as sub.png
  // matches like a file; names come in byte order, which puts A.PNG first.
  EXPECT_EQ(FindAll(Path("pics/*.png")), (Names{"a.png", "b.png", "sub.png"}));
  EXPECT_EQ(FindAll(Path("pics/?.txt")), (Names{"c.txt"}));
  EXPECT_EQ(FindAll(Path("pics/*")), (Names{"A.PNG", "a.png", "b.png", "c.txt", "sub.png"}));
  EXPECT_EQ(FindAll("pics/*.txt"), (Names{"c.txt"}));  // relative to the current folder
  EXPECT_EQ(FindAll(Path("pics/*.bmp")), Names{});
  EXPECT_EQ(FindAll(Path("nowhere/*")), Names{});

  std::vector<kit::FileInfo> infos;
  FindAll(Path("pics/*"), &infos);
  ASSERT_EQ(infos.size(), 5u);
  // In that order infos[2] is b.png, holding 2 bytes, and infos[4] is the folder sub.png.
  EXPECT_EQ(infos[2].size, 2);
  EXPECT_EQ(infos[2].isDirectory, 0);
  EXPECT_EQ(infos[4].isDirectory, 1);
  EXPECT_GE(infos[2].lastWriteTime.year, 2020);
  EXPECT_GE(infos[2].lastWriteTime.month, 1);
  EXPECT_EQ(kit::PlainFileSet().FindFirst(nullptr, nullptr), -1);
}

TEST_F(PlainFileSetTest, FindTakesANullRecord) {
  WriteBytes(Path("only"), "");
  kit::FindHandle find = Plain().FindFirst(Path("o*").c_str(), nullptr);
  ASSERT_NE(find, -1);
  // After the single match, FindNext answers -1 even with no record to fill.
  EXPECT_EQ(Plain().FindNext(find, nullptr), -1);
  EXPECT_EQ(Plain().FindClose(find), 0);
}

}  // namespace
