// A fresh folder under /tmp made the current folder for one test, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "system/files.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous folder is saved first so that TearDown can return there.
    previous_ = sys::GetCurrentFolder();
    char pattern[] = "/tmp/sorvane-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(sys::SetCurrentFolder(folder_));
  }
  void TearDown() override {
    // The folder is left before its tree is deleted, so the process is not left standing in a
    // removed folder.
    sys::SetCurrentFolder(previous_);
    sys::DeleteFolderTree(folder_);
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  static std::string ReadBytes(const std::string& path) {
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string folder_;

 private:
  std::string previous_;
};
