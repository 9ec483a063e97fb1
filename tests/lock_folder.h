// A fresh folder that receives the instance locks taken during one test and is removed with them
// afterwards, so real programs and other tests are unaffected and nothing is left in /tmp.
#pragma once
#include <cstdlib>
#include <string>

#include "tests/temp_folder.h"

class LockFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = runtime != nullptr;
    previousRuntime_ = hadRuntime_ ? runtime : "";
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime_) {
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    TempFolderTest::TearDown();
  }

 private:
  bool hadRuntime_ = false;
  std::string previousRuntime_;
};
