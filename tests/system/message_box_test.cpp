/*
 * Checks sys::ShowErrorBox three ways: through a recorder hook that receives the caption and text,
 * on standard error when neither DISPLAY nor WAYLAND_DISPLAY is set, and as a real GTK dialog when
 * an X display exists. For the real dialog, a timeout on GTK's loop finds the mapped message
 * dialog, copies its title, text, type, modality, owner, icon and OK-button geometry into a
 * SeenBox, and then answers it with OK so the blocking call returns. The geometry lets a long path
 * without spaces be checked against the monitor.
 */
#include "system/message_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <vector>

namespace {

// A function-local static lets Record, a plain function with no captures, reach the list.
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
  // The recorder is cleared again so that later tests reach the standard-error and GTK paths.
  sys::SetMessageBoxRecorder(nullptr);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].first, "ERROR");
  EXPECT_EQ(Shown()[0].second, "システムエラー:0005 エラーが発生した為、強制終了します");
}

// Restores one environment variable when the test ends.
class SavedVariable {
 public:
  // The variable is unset for the rest of the test; the destructor puts it back only if it
  // existed, so one that was unset stays unset.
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
  // Clearing both variables leaves ShowErrorBox no display to use; the expected output is the
  // caption, ": ", the text, and a newline.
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
  GdkRectangle box{};     // on the screen
  GdkRectangle screen{};  // the monitor the box is on
  GdkRectangle ok{};      // within the box
};

// box.x and box.y are screen coordinates taken from the window's origin, while ok.x and ok.y are
// relative to the box, so the button can be tested against a rectangle at 0,0 of the box's size.
void ReadGeometry(GtkDialog* box, GtkWidget* ok, SeenBox& seen) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(box));
  gdk_window_get_origin(window, &seen.box.x, &seen.box.y);
  seen.box.width = gdk_window_get_width(window);
  seen.box.height = gdk_window_get_height(window);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(window), window);
  gdk_monitor_get_geometry(monitor, &seen.screen);
  gtk_widget_translate_coordinates(ok, GTK_WIDGET(box), 0, 0, &seen.ok.x, &seen.ok.y);
  seen.ok.width = gtk_widget_get_allocated_width(ok);
  seen.ok.height = gtk_widget_get_allocated_height(ok);
}

// This runs as a g_timeout source and returns G_SOURCE_CONTINUE until a mapped message dialog
// exists, so it keeps polling. On the pass that finds one, it counts every mapped message dialog,
// which is why a count of 1 means a single box. Answering OK ends the dialog's run, and
// G_SOURCE_REMOVE stops the timer.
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
  // g_object_get hands back a newly allocated copy of the text, which is freed once it has been
  // copied.
  g_object_get(box, "text", &text, "message-type", &seen.type, nullptr);
  seen.text = text;
  g_free(text);
  seen.modal = gtk_window_get_modal(GTK_WINDOW(box));
  seen.owned = gtk_window_get_transient_for(GTK_WINDOW(box)) != nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(box));
  G_GNUC_END_IGNORE_DEPRECATIONS
  const gchar* icon = nullptr;
  // If the image is absent or hidden, icon stays null and seen.icon is left empty.
  if (GTK_IS_IMAGE(image) && gtk_widget_get_visible(image)) {
    gtk_image_get_icon_name(GTK_IMAGE(image), &icon, nullptr);
  }
  seen.icon = icon != nullptr ? icon : "";
  GtkWidget* ok = gtk_dialog_get_widget_for_response(box, GTK_RESPONSE_OK);
  seen.okButton = ok != nullptr;
  if (ok != nullptr) {
    ReadGeometry(box, ok, seen);
  }
  gtk_dialog_response(box, GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

// A zero or negative size never counts as inside, so a rectangle whose geometry was never read
// (all zeros) fails rather than passing.
bool Inside(const GdkRectangle& inner, const GdkRectangle& outer) {
  return inner.width > 0 && inner.height > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class RealMessageBox : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      // Skipping in SetUp also skips the test body.
      GTEST_SKIP() << "needs an X display";
    }
    // The accessibility bridge keeps a few bytes for the life of the process, which the
    // sanitizer build's leak checker would report; this box needs no bridge to be read.
    setenv("NO_AT_BRIDGE", "1", 1);
  }

  // Shows the box, reads it back and answers it; nothing goes to standard error.
  static SeenBox Show(const std::string& text) {
    SeenBox seen;
    // The timer must be added before ShowErrorBox, because that call blocks until the box is
    // answered; seen outlives it on this frame.
    g_timeout_add(50, ReadAndAnswerTheBox, &seen);
    testing::internal::CaptureStderr();
    sys::ShowErrorBox(text);
    // Empty standard error shows that the real dialog was used, not the text fallback.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return seen;
  }
};

TEST_F(RealMessageBox, IsAModalGtkErrorDialogWithTheExactText) {
  // The newline, the percent sign and "<b>" must all come back unchanged, so the text is neither
  // formatted nor read as markup.
  const std::string text = "システムエラー:0000 エラーが発生した為、強制終了します\n100% <b>";
  SeenBox seen = Show(text);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.title, "ERROR");
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.type, GTK_MESSAGE_ERROR);
  EXPECT_TRUE(seen.modal);
  // No transient parent: the box belongs to no window.
  EXPECT_FALSE(seen.owned);
  EXPECT_EQ(seen.icon, "dialog-error");
  EXPECT_TRUE(seen.okButton);
}

// A path has no spaces for its line to break at; unbroken, it made the box twice the screen's
// width with the OK button out of reach.
TEST_F(RealMessageBox, APathWithoutSpacesStaysOnTheScreenWithItsOkButton) {
  constexpr size_t kPathLength = 300;
  // The path is "/" followed by 299 letters cycling 'b' to 'z', then 'a' onward (i=1 gives 'b',
  // i=26 gives 'a'), for 300 characters with no space.
  std::string path = "/";
  for (size_t i = 1; i < kPathLength; ++i) {
    path += static_cast<char>('a' + i % 26);
  }
  const std::string text = "ファイル読込エラー: " + path + "の読み込みに失敗しました";
  SeenBox seen = Show(text);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.text, text);
  ASSERT_TRUE(seen.okButton);
  EXPECT_TRUE(Inside(seen.box, seen.screen))
      << "box " << seen.box.x << "," << seen.box.y << " " << seen.box.width << "x"
      << seen.box.height << " on a screen of " << seen.screen.width << "x" << seen.screen.height;
  // The button's coordinates are relative to the box, so the outer rectangle starts at 0,0.
  EXPECT_TRUE(Inside(seen.ok, GdkRectangle{0, 0, seen.box.width, seen.box.height}))
      << "OK button " << seen.ok.x << "," << seen.ok.y << " " << seen.ok.width << "x"
      << seen.ok.height << " in a box of " << seen.box.width << "x" << seen.box.height;
}

}  // namespace
