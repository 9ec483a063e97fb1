#include "system/message_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

// What the real box showed, read from GTK's own widgets while it was open.
struct SeenBox {
  int count = 0;
  std::string title;
  std::string text;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  bool modal = false;
  bool owned = true;
  std::string icon;
  bool okButton = false;
};

gboolean ReadAndAnswerTheBox(gpointer data) {
  SeenBox& seen = *static_cast<SeenBox*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkDialog* box = nullptr;
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
      box = GTK_DIALOG(w->data);
      ++seen.count;
    }
  }
  g_list_free(windows);
  if (box == nullptr) {
    return G_SOURCE_CONTINUE;
  }
  seen.title = gtk_window_get_title(GTK_WINDOW(box));
  gchar* text = nullptr;
  g_object_get(box, "text", &text, "message-type", &seen.type, nullptr);
  seen.text = text;
  g_free(text);
  seen.modal = gtk_window_get_modal(GTK_WINDOW(box));
  seen.owned = gtk_window_get_transient_for(GTK_WINDOW(box)) != nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(box));
  G_GNUC_END_IGNORE_DEPRECATIONS
  const gchar* icon = nullptr;
  if (GTK_IS_IMAGE(image) && gtk_widget_get_visible(image)) {
    gtk_image_get_icon_name(GTK_IMAGE(image), &icon, nullptr);
  }
  seen.icon = icon != nullptr ? icon : "";
  seen.okButton = gtk_dialog_get_widget_for_response(box, GTK_RESPONSE_OK) != nullptr;
  gtk_dialog_response(box, GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

TEST(MessageBox, WithADisplayTheBoxIsAModalGtkErrorDialogWithTheExactText) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "needs an X display";
  }
  // The accessibility bridge keeps a few bytes for the life of the process, which the sanitizer
  // build's leak checker would report; this box needs no bridge to be read.
  setenv("NO_AT_BRIDGE", "1", 1);
  const std::string text = "システムエラー:0000 エラーが発生した為、強制終了します\n100% <b>";
  SeenBox seen;
  g_timeout_add(50, ReadAndAnswerTheBox, &seen);
  testing::internal::CaptureStderr();
  sys::ShowErrorBox(text);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.title, "ERROR");
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.type, GTK_MESSAGE_ERROR);
  EXPECT_TRUE(seen.modal);
  EXPECT_FALSE(seen.owned);
  EXPECT_EQ(seen.icon, "dialog-error");
  EXPECT_TRUE(seen.okButton);
}

}  // namespace
