// A settings record and its file, in a fresh current folder for each test.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fifo_guard.h"
#include "tests/file_size_limit.h"
#include "tests/read_only_folder.h"
#include "tests/temp_folder.h"

template <typename Settings>
class SettingsFileTest : public TempFolderTest {
 protected:
  // The record as it lies in memory, which is byte for byte what goes into the file.
  static std::string Bytes(const Settings& settings) {
    return std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
  }

  // A save cut short (a file-size limit stands in for a full disk) fails and leaves the older
  // file whole, as does a save over a file that may not be written; nothing else is left behind.
  void ExpectFailedSavesKeepTheOlderFile(const std::string& fileName) {
    ASSERT_TRUE(settings_.Save());
    const std::string older = ReadBytes(fileName);
    settings_.panelsVisible = 0;
    EXPECT_EQ(WithFileSizeLimit(100, [this] { return settings_.Save() ? "saved" : sys::LastSystemErrorText(); }),
              std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(fileName), older);
    {
      ReadOnlyFolder locked(fileName);
      EXPECT_FALSE(settings_.Save());
    }
    EXPECT_EQ(ReadBytes(fileName), older);
    std::vector<sys::FolderEntry> entries;
    ASSERT_TRUE(sys::ListFolder(".", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, fileName);
  }

  // A folder or a FIFO in the file's place is read as no file at all, and a FIFO is never waited
  // on: the defaults come, and their save fails and leaves the place as it was.
  void ExpectPlacesThatAreNoFileBringTheDefaultsAndFailTheSave(const std::string& fileName,
                                                             const std::string& defaults) {
    const struct {
      const char* what;
      bool (*make)(const std::string&);
    } places[] = {{"folder", sys::CreateFolder}, {"FIFO", MakeFifo}};
    for (const auto& place : places) {
      ASSERT_TRUE(place.make(fileName)) << place.what;
      Settings settings{};
      bool loaded = true;
      EXPECT_TRUE(EndsBeforeDeadline(fileName, [&] { loaded = settings.Load(); })) << place.what;
      EXPECT_FALSE(loaded) << place.what;
      EXPECT_EQ(Bytes(settings), defaults) << place.what;
      EXPECT_FALSE(settings.Save()) << place.what;
      std::vector<sys::FolderEntry> entries;
      ASSERT_TRUE(sys::ListFolder(".", entries));
      ASSERT_EQ(entries.size(), 1u) << place.what;
      EXPECT_EQ(entries[0].name, fileName) << place.what;
      ASSERT_EQ(std::remove(fileName.c_str()), 0) << place.what;
    }
  }

  // A save replaces the file as a careful editor does: through a link the link stays and its
  // target takes the record with its private mode; a writable file in a folder that takes no new
  // file is written in place. `settings_` must have been loaded.
  void ExpectSavesKeepLinksModesAndFilesInFoldersThatTakeNoNewFile(const std::string& fileName) {
    ASSERT_TRUE(sys::CreateFolder("elsewhere"));
    const std::string target = "elsewhere/" + fileName;
    WriteBytes(target, "older");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(std::remove(fileName.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), fileName.c_str()), 0);
    settings_.panelsVisible = 0;
    ASSERT_TRUE(settings_.Save());
    struct stat status;
    ASSERT_EQ(lstat(fileName.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(target), Bytes(settings_));

    ASSERT_EQ(std::remove(fileName.c_str()), 0);
    WriteBytes(fileName, "older");
    {
      ReadOnlyFolder locked(folder_);
      settings_.panelsVisible = 1;
      EXPECT_TRUE(settings_.Save());
    }
    EXPECT_EQ(ReadBytes(fileName), Bytes(settings_));
    std::vector<sys::FolderEntry> entries;
    ASSERT_TRUE(sys::ListFolder(".", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].name == fileName || entries[1].name == fileName);
    EXPECT_TRUE(entries[0].name == "elsewhere" || entries[1].name == "elsewhere");
  }

  Settings settings_{};
};
