/*
 * Tests the error reports: ShowFileReadError shows one box and returns, while FatalError and
 * ShowSystemErrorAndExit show a box and then end the process with status 1. Boxes go to a recorder
 * hooked through sys::SetMessageBoxRecorder rather than a window. In the ordinary test the
 * recorder collects them in a static list that SetUp clears. In the death tests the child swaps in
 * PrintBox, so the text reaches the parent through stderr, where EXPECT_EXIT matches it.
 */
#include "frame/error_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "system/message_box.h"

namespace {

struct Box {
  std::string caption;
  std::string text;
};

// A function-local static gives the recorder, which is a plain function with no state, somewhere
// to keep boxes.
std::vector<Box>& Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}

void RecordBox(const std::string& caption, const std::string& text) {
  Boxes().push_back(Box{caption, text});
}

// In a death test's child the box must reach the parent: it goes to stderr.
void PrintBox(const std::string& caption, const std::string& text) {
  // The trailing # marks the end of the text, so the death tests' patterns can check that nothing
  // follows the message.
  std::fprintf(stderr, "[%s] %s#\n", caption.c_str(), text.c_str());
}

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Boxes().clear();
    sys::SetMessageBoxRecorder(RecordBox);
  }
  void TearDown() override { sys::SetMessageBoxRecorder(nullptr); }
};

TEST_F(ErrorReportTest, FileReadErrorShowsThePathAsGivenAndReturns) {
  // The path holds %s and non-ASCII characters. The expected text repeats them unchanged, so the
  // path is shown verbatim and is not read as a format.
  frame::ShowFileReadError("/pics/顔 100%s.png");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "ERROR");
  EXPECT_EQ(Boxes()[0].text, "ファイル読込エラー: /pics/顔 100%s.pngの読み込みに失敗しました");
}

using ErrorReportDeathTest = ErrorReportTest;

TEST_F(ErrorReportDeathTest, FatalErrorShowsTheCodeAndExitsWithStatus1) {
  struct Case {
    frame::FatalErrorCode code;
    const char* digits;
  };
  // Each code is paired with the four digits its box must show; for example, kErrorWorkFileWrite
  // must show 0101.
  for (Case c : {Case{frame::kErrorKitInitialize, "0000"}, Case{frame::kErrorDrawTarget, "0001"},
                 Case{frame::kErrorWindowMode, "0002"}, Case{frame::kErrorSettingsWrite, "0005"},
                 Case{frame::kErrorWorkFileWrite, "0101"}, Case{frame::kErrorStageDataWrite, "0110"}}) {
    // The square brackets are escaped because EXPECT_EXIT reads the expected text as a regular
    // expression.
    std::string expected =
        std::string("\\[ERROR\\] システムエラー:") + c.digits + " エラーが発生した為、強制終了します#";
    EXPECT_EXIT(
        {
          sys::SetMessageBoxRecorder(PrintBox);
          frame::FatalError(c.code);
        },
        ::testing::ExitedWithCode(1), expected);
  }
}

// Given a path, the box names it before the system's text.
TEST_F(ErrorReportDeathTest, SystemErrorShowsTheSystemTextAndExitsWithStatus1) {
  const std::string missing = "/nonexistent-folder/file";
  // Runs once with an empty path, which adds no "path: " prefix, and once with a path. Each child
  // first fails to open the missing file, so errno holds ENOENT when the report is made.
  for (const std::string& path : {std::string(), missing}) {
    std::string expected =
        std::string("\\[ERROR\\] ") + (path.empty() ? "" : path + ": ") + std::strerror(ENOENT) + "#";
    EXPECT_EXIT(
        {
          sys::SetMessageBoxRecorder(PrintBox);
          std::FILE* file = std::fopen(missing.c_str(), "rb");
          (void)file;
          frame::ShowSystemErrorAndExit(path);
        },
        ::testing::ExitedWithCode(1), expected);
  }
}

// A fatal error raised by an exit handler (the settings save at exit) cannot call exit again;
// the status still becomes 1 and the box is shown.
TEST_F(ErrorReportDeathTest, FatalErrorDuringExitEndsWithStatus1) {
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        std::atexit([] {
          frame::MarkExitUnderWay();
          frame::FatalError(frame::kErrorSettingsWrite);
        });
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "システムエラー:0005 ");
}

}  // namespace
