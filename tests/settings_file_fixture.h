// A settings record and its file, in a fresh current folder for each test.
#pragma once
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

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

  Settings settings_{};
};
