/*
 * Checks the fixed-size work file record against a byte image built separately from the format's
 * offsets. The tests cover clearing, filling from a ProjectSnapshot, reading back, and the trip to
 * and from disk. The offset helpers locate each block, ClearedImage builds the expected defaults,
 * and ExpectSameBytes compares whole images by their first differing offset. A save is modelled as
 * ClearWorkFile then FillWorkFile on one record, and ReadWorkFile turns a record back into a
 * snapshot. The disk tests go through WriteWorkFile, EncodeTextMode and ReadWorkFileStream.
 */
#include "package/work_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "package/record_file.h"
#include "tests/project_snapshot_expect.h"
#include "tests/temp_folder.h"

namespace {

using package::PartSnapshot;
using package::ProjectSnapshot;
using package::StageSnapshot;
using package::WorkFile;

// 16 + 9 × kStageSize = 234952, where the record's last int32 sits, so this size holds the 16-byte
// version, nine stage blocks and that trailing value.
constexpr size_t kFileSize = 234956;
constexpr size_t kStageSize = 26104;

// Stage blocks follow the 16-byte version field back to back; for example, stage 2 starts at 16 +
// 2 × 26104 = 52224.
size_t StageAt(int i) { return 16 + kStageSize * i; }
// Fashion entries start 780 bytes into a stage, after the used byte, three 256-byte texts and two
// int32s, and take 528 bytes each; 32 of them end exactly at stage offset 17676, where the fashion
// selection lies.
size_t FashionAt(int i, int j) { return StageAt(i) + 780 + 528 * j; }
// Face entries start at 17680, 528 bytes each; 8 of them fill the room up to the face selection at
// 21904.
size_t FaceAt(int i, int k) { return StageAt(i) + 17680 + 528 * k; }
// Word entries start at 21908, 524 bytes each; 8 of them reach 26100, the word selection and the
// stage's last four bytes.
size_t WordAt(int i, int m) { return StageAt(i) + 21908 + 524 * m; }

std::string Bytes(const WorkFile& file) {
  // Takes the record's bytes as they lie in memory, padding included, so any byte the code under
  // test leaves unwritten shows up in a comparison.
  return std::string(reinterpret_cast<const char*>(&file), sizeof file);
}

// Native byte order, the same order the record's int32 fields have in memory.
void PutI32(std::string& image, size_t at, int32_t value) { std::memcpy(&image[at], &value, 4); }
int32_t I32At(const std::string& image, size_t at) {
  int32_t value;
  std::memcpy(&value, &image[at], 4);
  return value;
}
void PutText(std::string& image, size_t at, const std::string& text) {
  // The whole 256-byte field is zeroed first, so the bytes after the text's terminator are zero as
  // in the cleared record; the text must be shorter than 256 bytes.
  std::memset(&image[at], 0, 256);
  std::memcpy(&image[at], text.data(), text.size());
}
// Images are 229 KB: a failure names the first offset that differs instead of printing them.
void ExpectSameBytes(const std::string& got, const std::string& want) {
  // Sizes are asserted first, so mismatch below never reads past the end of want.
  ASSERT_EQ(got.size(), want.size());
  auto differ = std::mismatch(got.begin(), got.end(), want.begin()).first;
  // Equal images make mismatch return got.end(), giving an offset equal to the size; otherwise the
  // message shows where the first difference is.
  EXPECT_EQ(differ - got.begin(), static_cast<std::ptrdiff_t>(got.size())) << "first differing offset";
}

// Reads up to the field's first NUL byte, so the field must hold one.
std::string TextAt(const std::string& image, size_t at) { return std::string(&image[at]); }

// The record is 229 KB: tests keep it on the heap.
std::unique_ptr<WorkFile> Filled(char byte) {
  auto file = std::make_unique<WorkFile>();
  // Every byte is set, padding included, so a test can pick a fill that the code under test must
  // overwrite.
  std::memset(file.get(), byte, sizeof *file);
  return file;
}

// The cleared image built from the offsets of the format; every byte it does not set is zero.
std::string ClearedImage() {
  // Zero everywhere first, then only the defaults are written over it.
  std::string image(kFileSize, '\0');
  std::memset(&image[0], 0, 16);
  std::memcpy(&image[0], "Ver.0.0.1", 9);
  for (int i = 0; i < package::kStageSlots; ++i) {
    size_t s = StageAt(i);
    // A used byte of 0 marks the stage slot as empty.
    image[s] = 0;
    PutText(image, s + 1, "none");
    // The figure's x and y, at 260 and 264, between the figure path and the background path.
    PutI32(image, s + 260, 0);
    PutI32(image, s + 264, 0);
    PutText(image, s + 268, "none");
    PutText(image, s + 524, "none");
    for (int j = 0; j < package::kFashionSlots; ++j) {
      size_t f = FashionAt(i, j);
      PutText(image, f, "none");
      // A cleared fashion entry has category -1, an empty name and visible set to 1.
      PutI32(image, f + 256, -1);
      PutText(image, f + 260, "");
      PutI32(image, f + 516, 0);
      PutI32(image, f + 520, 0);
      image[f + 524] = 1;
    }
    // The fashion selection is -1 in a cleared stage; it holds selFashion once the stage is
    // filled.
    PutI32(image, s + 17676, -1);
    for (int k = 0; k < package::kFaceSlots; ++k) {
      size_t f = FaceAt(i, k);
      PutText(image, f, "none");
      // isDefault is a single byte, and the name follows right after it at 257 rather than on a
      // four-byte boundary.
      image[f + 256] = 0;
      PutText(image, f + 257, "");
      PutI32(image, f + 516, 0);
      PutI32(image, f + 520, 0);
      image[f + 524] = 1;
    }
    // The face selection; the word selection at 26100 is cleared to -1 the same way.
    PutI32(image, s + 21904, -1);
    for (int m = 0; m < package::kWordSlots; ++m) {
      size_t w = WordAt(i, m);
      PutText(image, w, "none");
      PutText(image, w + 256, "");
      PutI32(image, w + 512, 0);
      PutI32(image, w + 516, 0);
      image[w + 520] = 1;
    }
    PutI32(image, s + 26100, -1);
  }
  // The current stage index, the record's last four bytes.
  PutI32(image, 234952, 0);
  return image;
}

// visible defaults to 1, so only hidden parts need to pass it.
PartSnapshot Part(const std::string& path, const std::string& name, int32_t x, int32_t y,
                  uint8_t visible = 1) {
  PartSnapshot part;
  part.path = path;
  part.name = name;
  part.x = x;
  part.y = y;
  part.visible = visible;
  return part;
}

// A default face sets only its name; its path and position stay at the PartSnapshot defaults.
PartSnapshot DefaultFace(const std::string& name) {
  PartSnapshot face;
  face.isDefault = 1;
  face.name = name;
  return face;
}

// Three stages, the second current, with every kind of part and field in use.
ProjectSnapshot ThreeStages() {
  // Non-ASCII names and paths exercise the Shift JIS conversion, and the third stage is left empty
  // to show that an empty stage is still stored as used.
  ProjectSnapshot project;
  project.stages.resize(3);
  StageSnapshot& first = project.stages[0];
  first.figurePath = "/pictures/figure.png";
  first.figureX = 300;
  first.figureY = -20;
  first.backgroundPath = "/pictures/back.png";
  first.bgmPath = "/music/曲.ogg";
  PartSnapshot hat = Part("/pictures/帽子.png", "赤い帽子", 224, 10);
  hat.category = 0;
  PartSnapshot boots = Part("/pictures/boots.png", "boots", 100, 599, 0);
  boots.category = 3;
  first.fashionItems = {hat, boots};
  first.selFashion = 1;
  first.faces = {DefaultFace("素顔"), Part("/pictures/a.png", "A", 500, 60),
                 Part("/pictures/b.png", "B", 510, 61, 0)};
  first.selFace = 0;
  first.words = {Part("/pictures/word.png", "こんにちは", 700, 500)};
  first.selWord = 0;
  StageSnapshot& second = project.stages[1];
  second.figurePath = "/pictures/other.png";
  second.figureX = 400;
  second.figureY = 100;
  second.faces = {DefaultFace("デフォルト")};
  second.selFace = 0;
  project.current = 1;
  return project;
}

// The image a save writes: cleared, then filled.
std::unique_ptr<WorkFile> Written(const ProjectSnapshot& project) {
  // Zero-filled first, so the result depends only on ClearWorkFile and FillWorkFile.
  auto file = Filled('\0');
  package::ClearWorkFile(*file);
  package::FillWorkFile(project, *file);
  return file;
}

TEST(WorkFileRecord, ClearSetsTheDefaultsAtTheirOffsetsAndZeroesEveryOtherByte) {
  // A 0xAB fill can only turn into the cleared image if ClearWorkFile writes every byte.
  auto file = Filled('\xAB');
  package::ClearWorkFile(*file);
  ExpectSameBytes(Bytes(*file), ClearedImage());
}

TEST(WorkFileRecord, TheSameProjectGivesTheSameBytesWhateverTheImageHeldBefore) {
  // The reference comes from a zero-filled record; the other fills must give identical bytes,
  // showing that nothing of the earlier content survives a save.
  const std::string expected = Bytes(*Written(ThreeStages()));
  for (char before : {'\xAB', '\x55'}) {
    auto file = Filled(before);
    package::ClearWorkFile(*file);
    package::FillWorkFile(ThreeStages(), *file);
    ExpectSameBytes(Bytes(*file), expected);
  }
}

TEST(WorkFileRecord, ANewProjectGivesTheClearedImageWithRecordZeroUsed) {
  ProjectSnapshot project;
  project.stages.resize(1);
  auto file = Written(project);
  std::string expected = ClearedImage();
  // With one stage and no parts, the only change from the cleared image is the first used byte;
  // the selections stay -1 and current stays 0.
  expected[StageAt(0)] = 1;
  ExpectSameBytes(Bytes(*file), expected);
}

TEST(WorkFileRecord, FieldsLandAtTheirOffsetsInShiftJis) {
  auto file = Written(ThreeStages());
  std::string image = Bytes(*file);
  size_t s = StageAt(0);
  EXPECT_EQ(image[s], 1);
  EXPECT_EQ(TextAt(image, s + 1), "/pictures/figure.png");
  EXPECT_EQ(I32At(image, s + 260), 300);
  EXPECT_EQ(I32At(image, s + 264), -20);
  EXPECT_EQ(TextAt(image, s + 268), "/pictures/back.png");
  // Non-ASCII text is compared as its Shift JIS bytes.
  EXPECT_EQ(TextAt(image, s + 524), "/music/\x8B\xC8.ogg");
  EXPECT_EQ(TextAt(image, FashionAt(0, 0)), "/pictures/\x96\x58\x8E\x71.png");
  EXPECT_EQ(I32At(image, FashionAt(0, 0) + 256), 0);
  EXPECT_EQ(TextAt(image, FashionAt(0, 0) + 260), "\x90\xD4\x82\xA2\x96\x58\x8E\x71");
  EXPECT_EQ(I32At(image, FashionAt(0, 1) + 256), 3);
  EXPECT_EQ(I32At(image, FashionAt(0, 1) + 516), 100);
  EXPECT_EQ(I32At(image, FashionAt(0, 1) + 520), 599);
  EXPECT_EQ(image[FashionAt(0, 1) + 524], 0);
  // An unused entry after the last fashion item keeps the cleared "none" path.
  EXPECT_EQ(TextAt(image, FashionAt(0, 2)), "none");
  // selFashion of the first stage, which is 1.
  EXPECT_EQ(I32At(image, s + 17676), 1);
  // The default face: no file, its edited name, position 0.
  EXPECT_EQ(TextAt(image, FaceAt(0, 0)), "none");
  EXPECT_EQ(image[FaceAt(0, 0) + 256], 1);
  EXPECT_EQ(TextAt(image, FaceAt(0, 0) + 257), "\x91\x66\x8A\xE7");
  EXPECT_EQ(I32At(image, FaceAt(0, 0) + 516), 0);
  EXPECT_EQ(TextAt(image, FaceAt(0, 2)), "/pictures/b.png");
  EXPECT_EQ(I32At(image, FaceAt(0, 2) + 520), 61);
  EXPECT_EQ(image[FaceAt(0, 2) + 524], 0);
  // The face selection is 0, the index of the default face.
  EXPECT_EQ(I32At(image, s + 21904), 0);
  EXPECT_EQ(TextAt(image, WordAt(0, 0)), "/pictures/word.png");
  EXPECT_EQ(I32At(image, WordAt(0, 0) + 512), 700);
  EXPECT_EQ(image[WordAt(0, 0) + 520], 1);
  EXPECT_EQ(I32At(image, s + 26100), 0);
  // The empty third stage is still marked used and keeps "none" as its figure path; stage 3 was
  // never filled, so its used byte stays 0.
  EXPECT_EQ(image[StageAt(1)], 1);
  EXPECT_EQ(image[StageAt(2)], 1);
  EXPECT_EQ(TextAt(image, StageAt(2) + 1), "none");
  EXPECT_EQ(image[StageAt(3)], 0);
  // current is 1, the second stage.
  EXPECT_EQ(I32At(image, 234952), 1);
}

TEST(WorkFileRecord, WhatIsWrittenReadsBackAsTheSameProject) {
  auto file = Written(ThreeStages());
  ProjectSnapshot back;
  // ASSERT stops the test before a failed read's snapshot is compared.
  ASSERT_TRUE(package::ReadWorkFile(*file, back));
  ExpectSameProject(back, ThreeStages());
}

TEST(WorkFileRecord, AForeignVersionIsRefusedAndTheSnapshotLeftAlone) {
  // A later version, a longer string, a different case and an empty field: none of them equals
  // "Ver.0.0.1" exactly.
  for (const char* version : {"Ver.0.0.2", "Ver.0.0.1x", "ver.0.0.1", ""}) {
    auto file = Written(ThreeStages());
    // The whole field is cleared, so no byte of the stored version remains after a shorter text.
    std::memset(file->version, 0, sizeof file->version);
    std::memcpy(file->version, version, std::strlen(version));
    // The snapshot already holds a project, to show that a refused read leaves it as it was.
    ProjectSnapshot project = ThreeStages();
    EXPECT_FALSE(package::ReadWorkFile(*file, project)) << version;
    ExpectSameProject(project, ThreeStages());
  }
}

TEST(WorkFileRecord, ReadingStopsAtTheFirstEmptyRecordAndEntry) {
  auto file = Written(ThreeStages());
  file->stages[1].used = 2;  // not 1: the end of the stages
  // Stage 2 is marked used, but it is never read because reading ended at stage 1.
  file->stages[2].used = 1;
  file->stages[0].words[1] = file->stages[0].words[0];
  file->stages[0].words[0].path[0] = '\0';  // an entry that names no file ends nothing
  // A fashion entry whose path is "none" ends the list at its first entry, so no fashion item is
  // read.
  std::memcpy(file->stages[0].fashion[0].path, "none", 5);
  // Face 1 is moved to slot 2, then slot 1 is turned into a non-default "none" entry, so the face
  // list ends after face 0.
  file->stages[0].faces[2] = file->stages[0].faces[1];
  file->stages[0].faces[1].isDefault = 0;
  std::memcpy(file->stages[0].faces[1].path, "none", 5);
  // A default face is taken up whatever its other fields hold, and does not end the list.
  std::memcpy(file->stages[0].faces[0].path, "/x.png", 7);
  file->stages[0].faces[0].x = 9;
  file->stages[0].faces[0].visible = 0;
  // A default face past the end of the list is not read.
  file->stages[0].faces[3].isDefault = 1;

  ProjectSnapshot project;
  ASSERT_TRUE(package::ReadWorkFile(*file, project));
  ASSERT_EQ(project.stages.size(), 1u);
  const StageSnapshot& stage = project.stages[0];
  EXPECT_TRUE(stage.fashionItems.empty());
  // The default face comes back with its name only; the path, x and visible written into it above
  // are dropped.
  ExpectSameParts(stage.faces, {DefaultFace("素顔")});
  ASSERT_EQ(stage.words.size(), 2u);
  // The word with an empty path is read, and the word after it is read too.
  EXPECT_EQ(stage.words[0].path, "");
  EXPECT_EQ(stage.words[1].path, "/pictures/word.png");
  EXPECT_EQ(project.current, 1);  // taken as stored: the editor settles what it names
}

TEST(WorkFileRecord, TextsOfTwoHundredFiftyFiveBytesAreStoredWholeAndLongerOnesNot) {
  ProjectSnapshot project;
  project.stages.resize(1);
  // 1 + 254 = 255 bytes, the longest text that still leaves room for the terminator in a 256-byte
  // field.
  std::string longest = "/" + std::string(254, 'p');
  project.stages[0].figurePath = longest;
  project.stages[0].words = {Part(longest, std::string(255, 'n'), 0, 0),
                             Part("/w.png", std::string(256, 'n'), 0, 0)};
  auto file = Written(project);
  ProjectSnapshot back;
  ASSERT_TRUE(package::ReadWorkFile(*file, back));
  EXPECT_EQ(back.stages[0].figurePath, longest);
  ASSERT_EQ(back.stages[0].words.size(), 2u);
  EXPECT_EQ(back.stages[0].words[0].path, longest);
  EXPECT_EQ(back.stages[0].words[0].name, std::string(255, 'n'));
  // The name that does not fit comes back empty, not cut to 255 bytes.
  EXPECT_EQ(back.stages[0].words[1].name, "");
}

using WorkFileOnDisk = TempFolderTest;

TEST_F(WorkFileOnDisk, LineFeedBytesAreStoredAsPairsAndReadBackThroughAStream) {
  ProjectSnapshot project = ThreeStages();
  // 10 is 0x0A, so the low byte of figureY is a line feed byte in the record.
  project.stages[0].figureY = 10;                 // one 0x0A
  project.stages[0].words[0].name = "ことば\n";   // one more
  auto file = Written(project);
  ASSERT_TRUE(package::WriteWorkFile(Path("doll.svw"), *file));
  std::string image = Bytes(*file);
  // Counts the line feed bytes in the whole record, the two added here and any that other fields
  // hold.
  size_t lineFeeds = static_cast<size_t>(std::count(image.begin(), image.end(), '\n'));
  EXPECT_GE(lineFeeds, 2u);
  // Each 0x0A byte adds one byte on disk, since it is stored as a pair.
  EXPECT_EQ(ReadBytes(Path("doll.svw")).size(), kFileSize + lineFeeds);

  // Filled with 0x55, so every byte of the result must come from the file.
  auto back = Filled('\x55');
  // Opened in text mode "r"; ReadWorkFileStream must turn each stored pair back into one byte.
  ASSERT_TRUE(package::ReadWorkFileStream(std::fopen(Path("doll.svw").c_str(), "r"), *back));
  ExpectSameBytes(Bytes(*back), image);
}

// Record bytes count, not disk bytes: a line feed stored as a pair takes two of them.
TEST_F(WorkFileOnDisk, AFileThatEndsBeforeTheRecordIsRefused) {
  ProjectSnapshot project = ThreeStages();
  project.stages[0].figureY = 10;  // a 0x0A byte
  // The disk form is longer than the record by one byte for each line feed pair.
  const std::string disk = package::EncodeTextMode(Written(project).get(), kFileSize);
  ASSERT_GT(disk.size(), kFileSize);
  // The cuts are an empty file, the version text alone, the version with one NUL, the file cut
  // before the second fashion entry of stage 0, and exactly kFileSize disk bytes.
  const std::string cuts[] = {
      "",
      "Ver.0.0.1",
      std::string("Ver.0.0.1\0", 10),
      disk.substr(0, FashionAt(0, 1)),
      disk.substr(0, kFileSize),  // as many bytes as the record, one of them the pair's
  };
  for (const std::string& bytes : cuts) {
    WriteBytes(Path("short.svw"), bytes);
    auto file = Filled('\x55');
    // Every cut is refused; the size is printed to name the case that failed.
    EXPECT_FALSE(package::ReadWorkFileStream(std::fopen(Path("short.svw").c_str(), "r"), *file))
        << bytes.size();
  }
  WriteBytes(Path("whole.svw"), disk + "more");  // what follows the record is not read
  auto file = Filled('\x55');
  EXPECT_TRUE(package::ReadWorkFileStream(std::fopen(Path("whole.svw").c_str(), "r"), *file));
  // The trailing bytes are ignored, and the read gives the image that was saved.
  ExpectSameBytes(Bytes(*file), Bytes(*Written(project)));
}

TEST_F(WorkFileOnDisk, AWriteThatFailsKeepsTheOldFile) {
  WriteBytes(Path("doll.svw"), "old");
  // A folder with this name is created so that a write aimed at it fails.
  ASSERT_TRUE(sys::CreateFolder(Path("doll.svw.d")));
  auto file = Written(ThreeStages());
  errno = 0;
  // A path whose parent folder does not exist fails with ENOENT.
  EXPECT_FALSE(package::WriteWorkFile(Path("missing/doll.svw"), *file));
  EXPECT_EQ(errno, ENOENT);
  // A path that names a folder fails as well.
  EXPECT_FALSE(package::WriteWorkFile(Path("doll.svw.d"), *file));
  // Neither failed write touched the existing file.
  EXPECT_EQ(ReadBytes(Path("doll.svw")), "old");
}

}  // namespace
