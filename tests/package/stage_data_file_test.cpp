/*
 * Checks the stage data record byte by byte: its size and field offsets, what clearing writes, how
 * it goes to disk and back with each line feed byte stored as two, and how names convert between
 * UTF-8 and the Shift-JIS text fields. The offset helpers below give where each stage and slot
 * begins, and each test builds or reads the record's raw bytes as a string to compare against
 * them. Records are kept on the heap and first filled with a marker byte, so any byte a call
 * leaves alone shows in the comparison.
 */
#include "package/stage_data_file.h"

#include <cstring>
#include <memory>

#include "tests/temp_folder.h"

namespace {

using package::StageDataFile;

// A 16-byte header and nine stages: 16 + 9 × 13168 = 118528.
constexpr size_t kFileSize = 118528;
constexpr size_t kStageSize = 13168;
constexpr size_t kFashionSize = 276;
constexpr size_t kFaceSize = 268;
constexpr size_t kWordSize = 272;

size_t StageAt(int i) { return 16 + kStageSize * i; }
// Slots lie back to back inside a stage: fashion from 16, faces from 8848 (16 + 32 × 276), words
// from 10992 (8848 + 8 × 268), and 8 words of 272 end the stage at 13168.
size_t FashionAt(int i, int j) { return StageAt(i) + 16 + kFashionSize * j; }
size_t FaceAt(int i, int m) { return StageAt(i) + 8848 + kFaceSize * m; }
size_t WordAt(int i, int k) { return StageAt(i) + 10992 + kWordSize * k; }

std::string Bytes(const StageDataFile& file) {
  return std::string(reinterpret_cast<const char*>(&file), sizeof file);
}

// Copies the value's bytes in the machine's own order, as the record holds it.
void PutI32(std::string& image, size_t at, int32_t value) { std::memcpy(&image[at], &value, 4); }

// The record is 116 KB: tests keep it on the heap.
std::unique_ptr<StageDataFile> Filled(char byte) {
  auto file = std::make_unique<StageDataFile>();
  std::memset(file.get(), byte, sizeof *file);
  return file;
}

TEST(StageDataRecord, ClearSetsTheDefaultsAtTheirOffsetsAndZeroesEveryOtherByte) {
  // Every byte starts as 0xAB, so one that ClearStageData does not set, padding included, breaks
  // the comparison with the zeroed image.
  auto file = Filled('\xAB');
  package::ClearStageData(*file);

  std::string expected(kFileSize, '\0');
  std::memcpy(&expected[0], "Ver.0.0.1", 9);
  for (int i = 0; i < package::kStageSlots; ++i) {
    size_t s = StageAt(i);
    expected[s] = 0;      // used
    expected[s + 1] = 0;  // hasFigure
    PutI32(expected, s + 4, 0);
    PutI32(expected, s + 8, 0);
    expected[s + 12] = 0;  // hasBackground
    expected[s + 13] = 0;  // hasBgm
    for (int j = 0; j < package::kFashionSlots; ++j) {
      size_t f = FashionAt(i, j);
      expected[f] = 0;
      // The field FieldsLandAtTheirOffsets finds as category starts at -1.
      PutI32(expected, f + 4, -1);
      std::memset(&expected[f + 8], 0, 256);
      PutI32(expected, f + 264, 0);
      PutI32(expected, f + 268, 0);
      expected[f + 272] = 1;
    }
    for (int m = 0; m < package::kFaceSlots; ++m) {
      size_t f = FaceAt(i, m);
      expected[f] = 0;
      expected[f + 1] = 0;
      std::memset(&expected[f + 2], 0, 256);
      PutI32(expected, f + 260, 0);
      PutI32(expected, f + 264, 0);
    }
    for (int k = 0; k < package::kWordSlots; ++k) {
      size_t w = WordAt(i, k);
      expected[w] = 0;
      std::memset(&expected[w + 1], 0, 256);
      PutI32(expected, w + 260, 0);
      PutI32(expected, w + 264, 0);
      expected[w + 268] = 1;
    }
  }
  EXPECT_EQ(Bytes(*file), expected);
}

TEST(StageDataRecord, FieldsLandAtTheirOffsets) {
  auto file = Filled('\0');
  file->stages[8].figureX = -124;
  file->stages[8].faces[7].isDefault = 1;
  file->stages[8].words[7].visible = 1;
  file->stages[8].fashionItems[31].category = 5;
  std::string image = Bytes(*file);
  int32_t x;
  std::memcpy(&x, &image[StageAt(8) + 4], 4);
  EXPECT_EQ(x, -124);
  EXPECT_EQ(image[FaceAt(8, 7) + 1], 1);
  EXPECT_EQ(image[WordAt(8, 7) + 268], 1);
  EXPECT_EQ(image[FashionAt(8, 31) + 4], 5);
  // The last word of the last stage ends exactly at the file's end: 16 + 8 × 13168 + 10992 + 7 ×
  // 272 + 272 = 118528.
  EXPECT_EQ(WordAt(8, 7) + kWordSize, kFileSize);
}

using StageDataFileOnDisk = TempFolderTest;

TEST_F(StageDataFileOnDisk, LineFeedBytesTakeTwoBytesOnDiskAndReadBack) {
  auto file = Filled('\0');
  package::ClearStageData(*file);
  file->stages[0].used = 1;
  file->stages[0].figureY = 10;                 // one 0x0A
  file->stages[0].fashionItems[0].y = 0x0A0A;   // two more
  ASSERT_TRUE(package::SetNameText(file->stages[0].words[0].name, "ことば\n"));  // and one in a name
  ASSERT_TRUE(package::WriteStageDataFile(Path("doll.svd"), *file));
  // Each 0x0A byte is written as two bytes: one in figureY, two in the fashion y, one in the name,
  // so 118528 + 4 bytes.
  EXPECT_EQ(ReadBytes(Path("doll.svd")).size(), kFileSize + 4);

  // Filled with 0x55 so the read has to set every byte to match.
  auto back = Filled('\x55');
  ASSERT_TRUE(package::ReadStageDataFile(Path("doll.svd"), *back));
  EXPECT_EQ(Bytes(*back), Bytes(*file));
  EXPECT_EQ(package::NameText(back->stages[0].words[0].name), "ことば\n");
}

TEST_F(StageDataFileOnDisk, AShortFileFillsOnlyItsBeginningAndAMissingOneNothing) {
  auto written = Filled('\x11');
  // Keeps 13187 bytes, three past the second stage's start; the read succeeds and sets only those.
  WriteBytes(Path("short.svd"), Bytes(*written).substr(0, StageAt(1) + 3));
  auto file = Filled('\0');
  ASSERT_TRUE(package::ReadStageDataFile(Path("short.svd"), *file));
  std::string image = Bytes(*file);
  EXPECT_EQ(image.substr(0, StageAt(1) + 3), std::string(StageAt(1) + 3, '\x11'));
  EXPECT_EQ(image.substr(StageAt(1) + 3), std::string(kFileSize - StageAt(1) - 3, '\0'));

  EXPECT_FALSE(package::ReadStageDataFile(Path("missing.svd"), *file));
  // A failed read leaves the record as it was.
  EXPECT_EQ(Bytes(*file), image);
  EXPECT_FALSE(package::WriteStageDataFile(Path("no/such/folder.svd"), *file));
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

TEST(StageDataNames, ConvertAtTheFieldAndRefuseWhatDoesNotFit) {
  struct Case {
    std::string utf8;
    bool fits;
    std::string sjis;
  } cases[] = {
      {"", true, ""},
      {"ﾍｯﾄﾞ", true, "\xCD\xAF\xC4\xDE"},
      {"帽子", true, "\x96\x58\x8E\x71"},
      {std::string(255, 'a'), true, std::string(255, 'a')},
      {std::string(256, 'a'), false, ""},
      {Repeat("あ", 100), true, Repeat("\x82\xA0", 100)},  // 300 bytes in UTF-8, 200 stored
      {Repeat("あ", 128), false, ""},                       // 256 bytes in Shift-JIS
      {"€", false, ""},                                     // no Shift-JIS form
      {std::string("a\0b", 3), false, ""},
  };
  for (const Case& c : cases) {
    char field[sys::kTextFieldSize];
    std::memset(field, 'x', sizeof field);
    // A name must fit with its terminator: 255 bytes fit, 256 do not, and 128 of あ take 256
    // Shift-JIS bytes; a refused name leaves the 'x' bytes untouched.
    EXPECT_EQ(package::SetNameText(field, c.utf8), c.fits) << c.utf8;
    if (c.fits) {
      std::string expected = c.sjis + std::string(sizeof field - c.sjis.size(), '\0');
      EXPECT_EQ(std::string(field, sizeof field), expected) << c.utf8;
      EXPECT_EQ(package::NameText(field), c.utf8);
    } else {
      EXPECT_EQ(std::string(field, sizeof field), std::string(sizeof field, 'x')) << c.utf8;
    }
  }
}

TEST(StageDataNames, PartFileNamesCarryTheirSlotNumbers) {
  EXPECT_EQ(package::StageFolderName(0), "stage00");
  EXPECT_EQ(package::StageFolderName(8), "stage08");
  EXPECT_EQ(package::ItemFileName(package::kFashionKind, 31), "fashion31");
  EXPECT_EQ(package::ItemFileName(package::kFaceKind, 7), "face07");
  EXPECT_EQ(package::ItemFileName(package::kWordKind, 3), "word03");
}

}  // namespace
