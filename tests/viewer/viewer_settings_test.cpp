/*
 * Tests the byte image of ViewerSettings on disk: 274 bytes holding a 16-byte version text,
 * panelsVisible at byte 16, 256 reserved bytes, and noBgmOnOpen at byte 273. The cases cover a
 * missing file, a version kept on load but replaced on save, line feeds in the reserved bytes, a
 * short file, and the shared fixture checks for failed saves and for paths that are not files.
 */
#include "viewer/viewer_settings.h"

#include <cstring>

#include "tests/settings_file_fixture.h"

namespace {

using viewer::ViewerSettings;

// 16 version bytes, 1 flag, 256 reserved bytes and 1 flag: 16 + 1 + 256 + 1 = 274.
constexpr size_t kFileSize = 274;

std::string DefaultImage() {
  std::string image(kFileSize, '\0');
  std::memcpy(&image[0], "Ver.0.0.1", 9);
  image[16] = 1;  // panelsVisible; the reserved bytes and noBgmOnOpen are 0
  return image;
}

using ViewerSettingsFile = SettingsFileTest<ViewerSettings>;

TEST_F(ViewerSettingsFile, AMissingFileBringsTheDefaultsAndWritesThem) {
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(ReadBytes("configs.dat"), DefaultImage());
  EXPECT_EQ(Bytes(settings_), DefaultImage());
}

TEST_F(ViewerSettingsFile, AnyVersionAndTheReservedBytesAreKeptAndTheSaveStampsTheVersion) {
  std::string image(kFileSize, '\0');
  std::memcpy(&image[0], "Ver.9.9.9-other!", 16);  // not even terminated
  image[16] = 0;
  // Every reserved byte value except the line feed appears once; 0x0A is swapped for 0x55 so that
  // this case never writes a line feed.
  for (size_t i = 0; i < 256; ++i) {
    image[17 + i] = static_cast<char>(i == 10 ? 0x55 : i);  // every byte but 0x0A once
  }
  image[273] = 1;
  WriteBytes("configs.dat", image);
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(Bytes(settings_), image);
  EXPECT_EQ(ReadBytes("configs.dat"), image);  // a load alone writes nothing

  ASSERT_TRUE(settings_.Save());
  std::string expected = image;
  // The save writes the version text and zero-fills the rest of the 16 bytes, overwriting the old
  // text entirely.
  std::memcpy(&expected[0], "Ver.0.0.1\0\0\0\0\0\0\0", 16);
  EXPECT_EQ(ReadBytes("configs.dat"), expected);
}

TEST_F(ViewerSettingsFile, LineFeedsInTheReservedBytesComeBackUnchanged) {
  std::string image = DefaultImage();
  std::memset(&image[17], '\n', 256);
  ViewerSettings written{};
  // This copy only works because the record's bytes match the file image one for one.
  std::memcpy(&written, image.data(), kFileSize);
  ASSERT_TRUE(written.Save());
  // The file grows by one byte per line feed (274 + 256 = 530), yet loading it must give back the
  // 274-byte record unchanged.
  EXPECT_EQ(ReadBytes("configs.dat").size(), kFileSize + 256);
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(Bytes(settings_), image);
}

TEST_F(ViewerSettingsFile, AShortFileLeavesTheLaterFieldsZero) {
  // 18 bytes: the version, panelsVisible = 1 and the first reserved byte 0x7f; nothing after that
  // is in the file.
  WriteBytes("configs.dat", std::string("Ver.0.0.1\0\0\0\0\0\0\0\x01\x7f", 18));
  ASSERT_TRUE(settings_.Load());
  EXPECT_EQ(settings_.panelsVisible, 1);
  EXPECT_EQ(settings_.reserved[0], 0x7f);
  EXPECT_EQ(settings_.reserved[1], 0);
  EXPECT_EQ(settings_.noBgmOnOpen, 0);
}

TEST_F(ViewerSettingsFile, ASaveThatFailsLeavesTheOlderFileWhole) {
  ASSERT_TRUE(settings_.Load());
  ExpectFailedSavesKeepTheOlderFile("configs.dat");
}

TEST_F(ViewerSettingsFile, ASaveKeepsALinkTheFilesModeAndAFileInAFolderThatTakesNoNewFile) {
  ASSERT_TRUE(settings_.Load());
  ExpectSavesKeepLinksModesAndFilesInFoldersThatTakeNoNewFile("configs.dat");
}

TEST_F(ViewerSettingsFile, AFolderOrAFifoInTheFilesPlaceBringsTheDefaultsAndFailsTheSave) {
  ExpectPlacesThatAreNoFileBringTheDefaultsAndFailTheSave("configs.dat", DefaultImage());
}

}  // namespace
