// Runs the real kit headless for one test, with the frame's test program installed.
#pragma once
#include "test_program.h"
#include "tests/screen_fixture.h"

class FrameScreenTest : public HeadlessKitTest<> {
 protected:
  void SetUp() override {
    frame_test::InstallTestProgram();
    StartKit(frame_test::kTestScreenWidth, frame_test::kTestScreenHeight);
  }
  void TearDown() override { EndKit(); }
};
