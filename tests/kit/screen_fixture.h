// The kit's screen tests: a small headless window for each test, or one in a fresh folder for
// tests that write the files they load.
#pragma once
#include "tests/screen_fixture.h"
#include "tests/temp_folder.h"

class ScreenTest : public HeadlessKitTest<> {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override { StartKit(kWidth, kHeight); }
  void TearDown() override { EndKit(); }
};

class FolderScreenTest : public HeadlessKitTest<TempFolderTest> {
 protected:
  static constexpr int kSide = 32;

  void SetUp() override {
    TempFolderTest::SetUp();
    if (!HasFatalFailure()) {
      StartKit(kSide, kSide);
    }
  }
  void TearDown() override {
    EndKit();
    TempFolderTest::TearDown();
  }
};
