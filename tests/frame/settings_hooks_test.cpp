/*
 * Checks that loading the creator settings through the frame's settings hooks zeroes every part of
 * the record the file does not supply, even when the storage held other bytes beforehand. The
 * fixture moves the process into a fresh temporary folder, because the settings file name is
 * relative, and moves it back afterwards. The test writes a 200-byte file holding a version string
 * and one set byte, loads it into storage filled with 0xAA, checks each field, and saves the
 * record again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/app_state.h"
#include "frame/program_traits.h"
#include "package/creator_settings.h"

namespace {

// Works in a fresh folder, since the settings file name is relative.
class SettingsHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/frame-settings-XXXXXX";
    // mkdtemp replaces the XXXXXX in pattern with the name of the folder it created, so pattern
    // holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    char current[4096];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    previous = current;
    ASSERT_EQ(chdir(folder.c_str()), 0);
  }

  void TearDown() override {
    // The working folder is restored first so the next test starts where this one did; rmdir only
    // succeeds once the settings file is gone.
    ASSERT_EQ(chdir(previous.c_str()), 0);
    std::remove((folder + "/" + package::kCreatorSettingsFile).c_str());
    rmdir(folder.c_str());
  }

  std::string folder;
  std::string previous;
};

// Storage that is not fresh must still leave what a short file does not reach at zero.
TEST_F(SettingsHooksTest, ShortFileLeavesTheRestOfTheRecordZeroWhateverTheStorageHeld) {
  unsigned char image[200] = {};
  std::memcpy(image, "Ver.0.0.1", 9);
  // Byte 16 is the one read back as panelsVisible below.
  image[16] = 1;
  std::FILE* file = std::fopen(package::kCreatorSettingsFile, "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(image, 1, sizeof image, file), sizeof image);
  std::fclose(file);

  // Aligned like any object so the bytes can be viewed as a CreatorSettings record.
  alignas(std::max_align_t) unsigned char storage[frame::kSettingsStorageSize];
  // The 0xAA fill makes any field the load left untouched show up as non-zero.
  std::memset(storage, 0xAA, sizeof storage);
  const frame::SettingsHooks hooks = frame::SettingsHooksFor<package::CreatorSettings>();
  ASSERT_TRUE(hooks.load(storage));

  const auto& settings = *std::launder(reinterpret_cast<package::CreatorSettings*>(storage));
  EXPECT_STREQ(settings.version, "Ver.0.0.1");
  EXPECT_EQ(settings.panelsVisible, 1);
  EXPECT_EQ(settings.confirmOverwrite, 0);
  EXPECT_EQ(settings.confirmDelete, 0);
  EXPECT_EQ(settings.padding, 0);
  EXPECT_EQ(settings.frameColour, 0);
  EXPECT_TRUE(hooks.save(storage));
}

}  // namespace
