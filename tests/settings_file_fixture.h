// A settings record and its file, in a fresh current folder for each test.
#pragma once
#include <string>

#include "tests/temp_folder.h"

template <typename Settings>
class SettingsFileTest : public TempFolderTest {
 protected:
  // The record as it lies in memory, which is byte for byte what goes into the file.
  static std::string Bytes(const Settings& settings) {
    return std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
  }

  Settings settings_{};
};
