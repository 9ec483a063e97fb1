/*
 * Tests CreatorSettings against its 280-byte file setting.dat, reached through the
 * SettingsFileTest fixture. Each case writes or reads raw file images built from the format's byte
 * offsets and compares them with the struct's own bytes. The cases cover these paths: a missing
 * file or a foreign version brings the defaults and writes them back, while a matching file is
 * taken as read and left untouched. Other cases cover short files, line-feed bytes through Save
 * and Load, and where and how Save writes. The last group covers the conversion of lastFolder
 * between UTF-8 and Shift-JIS.
 */
#include "package/creator_settings.h"

#include <cstring>
#include <random>

#include "tests/settings_file_fixture.h"

namespace {

using package::CreatorSettings;

// The layout as the tests use it: bytes 0 to 15 are the version, 16 is panelsVisible and 17 to 272
// are the 256 bytes of lastFolder. Then come confirmOverwrite at 273, confirmDelete at 274,
// padding at 275 and frameColour in 276 to 279.
constexpr size_t kFileSize = 280;

// The default file, built from the offsets of the format rather than from the struct.
std::string DefaultImage() {
  // The buffer is zero-filled, so the nine version characters get their terminator at byte 9
  // without a separate write.
  std::string image(kFileSize, '\0');
  std::memcpy(&image[0], "Ver.0.0.1", 9);
  image[16] = 1;    // panelsVisible
  image[273] = 1;   // confirmOverwrite
  image[274] = 1;   // confirmDelete
  return image;     // frameColour 0 at 276
}

using CreatorSettingsFile = SettingsFileTest<CreatorSettings>;

TEST_F(CreatorSettingsFile, AMissingFileBringsTheDefaultsAndWritesThem) {
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(ReadBytes("setting.dat"), DefaultImage());
  EXPECT_EQ(Bytes(settings_), DefaultImage());
}

// Each image is filled with 0x05 and its first 16 bytes are then zeroed before the version is
// copied in. Any field the defaults miss would therefore show 0x05 in the comparison.
TEST_F(CreatorSettingsFile, AnotherVersionIsReplacedByTheDefaultsAndWrittenBack) {
  // A longer string with the right prefix and a case change both count as another version.
  const char* versions[] = {"Ver.0.0.2", "Ver.0.0.1x", "ver.0.0.1", ""};
  for (const char* version : versions) {
    std::string image(kFileSize, '\x05');
    std::memset(&image[0], 0, 16);
    std::memcpy(&image[0], version, std::strlen(version));
    image[275] = '\x7f';  // the padding byte survives the defaults
    WriteBytes("setting.dat", image);
    CreatorSettings settings{};
    ASSERT_TRUE(settings.Load()) << version;
    std::string expected = DefaultImage();
    expected[275] = '\x7f';
    EXPECT_EQ(ReadBytes("setting.dat"), expected) << version;
    EXPECT_EQ(Bytes(settings), expected) << version;
  }
}

// The stored folder holds an inner zero, so LastFolder must stop at the first terminator and give
// "/home/u".
TEST_F(CreatorSettingsFile, TheRightVersionIsTakenAsReadAndNotRewritten) {
  std::string image = DefaultImage();
  std::memcpy(&image[10], "junk!!", 6);  // bytes 10 to 15 are not looked at
  image[16] = 0;
  std::memcpy(&image[17], "/home/u\0old", 11);
  image[276] = 7;  // out of range, kept as read
  WriteBytes("setting.dat", image);
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(Bytes(settings_), image);
  EXPECT_EQ(ReadBytes("setting.dat"), image);
  EXPECT_EQ(settings_.frameColour, 7);
  EXPECT_EQ(settings_.LastFolder(), "/home/u");
}

// A 200-byte file covers 183 bytes of lastFolder (17 to 199). The remaining 73 bytes of the field
// and every field after it stay zero, and the file is not rewritten to full size.
TEST_F(CreatorSettingsFile, AShortFileLeavesTheLaterFieldsZero) {
  std::string image = DefaultImage();
  std::memset(&image[17], 'f', 183);
  image.resize(200);
  WriteBytes("setting.dat", image);
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(std::string(settings_.lastFolder, 183), std::string(183, 'f'));
  EXPECT_EQ(std::string(settings_.lastFolder + 183, 73), std::string(73, '\0'));
  EXPECT_EQ(settings_.confirmOverwrite, 0);
  EXPECT_EQ(settings_.confirmDelete, 0);
  EXPECT_EQ(settings_.frameColour, 0);
  EXPECT_EQ(ReadBytes("setting.dat").size(), 200u);
}

// The file grows by 7 bytes, one for each 0x0a byte: four in frameColour, two in "\n\r\n" and one
// in padding. Load must undo this so the bytes match exactly.
TEST_F(CreatorSettingsFile, LineFeedBytesSurviveSaveAndLoad) {
  ASSERT_TRUE(settings_.Load());
  settings_.frameColour = 0x0a0a0a0a;
  std::memcpy(settings_.lastFolder, "\n\r\n", 4);
  settings_.padding = '\n';
  ASSERT_TRUE(settings_.Save());
  EXPECT_EQ(ReadBytes("setting.dat").size(), kFileSize + 7);
  CreatorSettings back{};
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(Bytes(back), Bytes(settings_));
}

// Save writes into whatever folder is current when it runs, not the one Load used. The moved copy
// shows 0 while the first file still holds 1.
TEST_F(CreatorSettingsFile, SaveGoesToTheCurrentFolderOfTheMoment) {
  ASSERT_TRUE(settings_.Load());
  ASSERT_TRUE(sys::CreateFolder("moved"));
  ASSERT_TRUE(sys::SetCurrentFolder("moved"));
  settings_.panelsVisible = 0;
  ASSERT_TRUE(settings_.Save());
  EXPECT_EQ(ReadBytes(Path("moved/setting.dat"))[16], 0);
  EXPECT_EQ(ReadBytes(Path("setting.dat"))[16], 1);
}

TEST_F(CreatorSettingsFile, ASaveThatFailsLeavesTheOlderFileWhole) {
  ASSERT_TRUE(settings_.Load());
  ExpectFailedSavesKeepTheOlderFile("setting.dat");
}

TEST_F(CreatorSettingsFile, ASaveKeepsALinkTheFilesModeAndAFileInAFolderThatTakesNoNewFile) {
  ASSERT_TRUE(settings_.Load());
  ExpectSavesKeepLinksModesAndFilesInFoldersThatTakeNoNewFile("setting.dat");
}

TEST_F(CreatorSettingsFile, AFolderOrAFifoInTheFilesPlaceBringsTheDefaultsAndFailsTheSave) {
  ExpectPlacesThatAreNoFileBringTheDefaultsAndFailTheSave("setting.dat", DefaultImage());
}

// Fuzzing draws bytes only from CR, LF, zero, 'V' and 0xff, with lengths up to 699. Even rounds
// start with the ten bytes of the right version including its terminator, so the code past the
// version check is reached too. Load must succeed on every round, and LastFolder must cope with
// what it left.
TEST_F(CreatorSettingsFile, AnyContentLoadsWithoutHarm) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 700, '\0');
    for (char& b : bytes) {
      b = "\r\n\0V\xff"[random() % 5];
    }
    if (round % 2 == 0 && bytes.size() >= 10) {
      std::memcpy(&bytes[0], "Ver.0.0.1", 10);
    }
    WriteBytes("setting.dat", bytes);
    CreatorSettings settings{};
    ASSERT_TRUE(settings.Load());
    settings.LastFolder();
  }
}

// Each katakana becomes a two-byte Shift-JIS pair, and LastFolder converts the stored bytes back
// to the same UTF-8 text.
TEST(CreatorSettingsFolder, JapaneseFolderIsStoredAsShiftJisAndReadBackAsUtf8) {
  CreatorSettings settings{};
  ASSERT_TRUE(settings.SetLastFolder("/home/ユーザー/作品"));
  EXPECT_STREQ(settings.lastFolder, "/home/\x83\x86\x81\x5b\x83\x55\x81\x5b/\x8d\xec\x95\x69");
  EXPECT_EQ(settings.LastFolder(), "/home/ユーザー/作品");
}

// Setting a shorter folder writes only its bytes and terminator. Bytes 3 to 16 still hold the tail
// of the earlier "/a/longer/folder" and its own zero.
TEST(CreatorSettingsFolder, KeepsTheBytesAfterTheTerminator) {
  CreatorSettings settings{};
  ASSERT_TRUE(settings.SetLastFolder("/a/longer/folder"));
  ASSERT_TRUE(settings.SetLastFolder("/b"));
  EXPECT_EQ(std::string(settings.lastFolder, 17), std::string("/b\0longer/folder\0", 17));
  EXPECT_EQ(settings.LastFolder(), "/b");
}

// 255 bytes plus the terminator fill the 256-byte field exactly. Every refused folder must return
// false and leave the stored 255-byte folder unchanged.
TEST(CreatorSettingsFolder, RefusesFoldersThatDoNotFitAndLeavesTheField) {
  const std::string fits = "/" + std::string(127, 'a') + std::string(127, 'b');  // 255 bytes
  const std::string refused[] = {
      fits + "c",                                 // 256 bytes
      "/" + std::string(64, 'x') + "ア" + std::string(190, 'y'),  // 256 bytes only in Shift-JIS
      "/home/\xf0\x9f\x98\x80",                   // an emoji
      "/home/a〜b",                               // would come back as "/home/a～b"
      std::string("/a\0b", 4),                    // an inner zero byte
      "/bad\xc3",                                 // not UTF-8
  };
  CreatorSettings settings{};
  ASSERT_TRUE(settings.SetLastFolder(fits));
  EXPECT_EQ(settings.LastFolder(), fits);
  for (const std::string& folder : refused) {
    EXPECT_FALSE(settings.SetLastFolder(folder)) << folder.size();
    EXPECT_EQ(settings.LastFolder(), fits);
  }
}

}  // namespace
