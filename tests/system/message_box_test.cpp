#include "system/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>>& Shown() {
  static std::vector<std::pair<std::string, std::string>> shown;
  return shown;
}

void Record(const std::string& caption, const std::string& text) {
  Shown().emplace_back(caption, text);
}

TEST(MessageBox, RecorderReceivesCaptionAndExactText) {
  Shown().clear();
  sys::SetMessageBoxRecorder(Record);
  sys::ShowErrorBox("システムエラー:0005 エラーが発生した為、強制終了します");
  sys::SetMessageBoxRecorder(nullptr);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].first, "ERROR");
  EXPECT_EQ(Shown()[0].second, "システムエラー:0005 エラーが発生した為、強制終了します");
}

// Restores one environment variable when the test ends.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    had_ = value != nullptr;
    value_ = had_ ? value : "";
    unsetenv(name);
  }
  ~SavedVariable() {
    if (had_) {
      setenv(name_, value_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  bool had_;
  std::string value_;
};

TEST(MessageBox, WithoutADisplayTheTextGoesToStandardError) {
  SavedVariable display("DISPLAY");
  SavedVariable wayland("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  sys::ShowErrorBox("ファイル読込エラー: /x.pngの読み込みに失敗しました");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: ファイル読込エラー: /x.pngの読み込みに失敗しました\n");
}

}  // namespace
