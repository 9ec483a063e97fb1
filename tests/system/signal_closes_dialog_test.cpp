// An end signal (a logout's SIGTERM) closes the real GTK dialog that is open, as cancelled, and
// keeps any later dialog from opening; the text of a box that cannot open goes to standard error.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "system/end_signals.h"
#include "system/file_chooser.h"
#include "system/gtk_session.h"
#include "system/message_box.h"
#include "tests/temp_folder.h"

namespace {

constexpr guint kWatchMilliseconds = 20;
// A dialog the signal left open is answered by hand after this many looks, so a failure ends.
constexpr int kLooksBeforeGivingUp = 500;

// Looks at the shown dialogs from GTK's loop every few milliseconds and lets the case act on the
// newest, telling it whether the dialog is new; a dialog still open long after it showed is
// cancelled and counted as left open.
struct DialogWatch {
  std::function<void(GtkDialog*, bool fresh)> act;
  int shown = 0;
  int leftOpen = 0;
  int looks = 0;  // at the newest dialog
};

constexpr const char* kSeen = "sorvane-test-seen";

gboolean Look(gpointer data) {
  DialogWatch& watch = *static_cast<DialogWatch*>(data);
  GList* windows = gtk_window_list_toplevels();  // the oldest first
  GtkDialog* newest = nullptr;
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
      newest = GTK_DIALOG(w->data);
    }
  }
  g_list_free(windows);
  if (newest == nullptr) {
    return G_SOURCE_CONTINUE;
  }
  const bool fresh = g_object_get_data(G_OBJECT(newest), kSeen) == nullptr;
  if (fresh) {
    g_object_set_data(G_OBJECT(newest), kSeen, newest);
    ++watch.shown;
    watch.looks = 0;
  }
  if (++watch.looks == kLooksBeforeGivingUp) {
    ++watch.leftOpen;
    watch.looks = 0;
    gtk_dialog_response(newest, GTK_RESPONSE_CANCEL);
  } else {
    watch.act(newest, fresh);
  }
  return G_SOURCE_CONTINUE;
}

void RaiseEnd(GtkDialog* /*dialog*/, bool fresh) {
  if (fresh) {
    std::raise(SIGTERM);
  }
}

class EndSignalDialog : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    setenv("NO_AT_BRIDGE", "1", 1);  // as the box tests: no bridge bytes kept for the process
    // GTK starts once per process: in a run of every test at once, a test without a display
    // may have kept it from starting.
    if (std::getenv("DISPLAY") == nullptr || !sys::StartGtk()) {
      GTEST_SKIP() << "needs an X display";
    }
    sys::CatchEndSignals();
    watchId_ = g_timeout_add(kWatchMilliseconds, Look, &watch_);
  }
  void TearDown() override {
    if (watchId_ != 0) {
      g_source_remove(watchId_);
    }
    sys::CatchEndSignals();  // forgets the signal raised here
    TempFolderTest::TearDown();
  }

  // After the signal: no dialog opens, and the box's text goes to standard error.
  void ExpectNoDialogAfterTheSignal(const sys::FileChooserRequest& request) {
    ASSERT_TRUE(sys::EndSignalled());
    const int shownBefore = watch_.shown;
    std::string path = "before";
    EXPECT_FALSE(sys::RunFileChooser(request, path));
    EXPECT_EQ(path, "");
    testing::internal::CaptureStderr();
    sys::ShowErrorBox("ファイル読込エラー: /x.pngの読み込みに失敗しました");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: ファイル読込エラー: /x.pngの読み込みに失敗しました\n");
    EXPECT_EQ(watch_.shown, shownBefore);
    EXPECT_EQ(watch_.leftOpen, 0);
  }

  DialogWatch watch_;
  guint watchId_ = 0;
};

TEST_F(EndSignalDialog, ClosesTheOpenFileDialogAsCancelled) {
  watch_.act = RaiseEnd;
  sys::FileChooserRequest request;
  request.title = "ファイルを開く";
  std::string path = "before";
  EXPECT_FALSE(sys::RunFileChooser(request, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(watch_.shown, 1);
  EXPECT_EQ(watch_.leftOpen, 0) << "the signal left the dialog open";
  ExpectNoDialogAfterTheSignal(request);
}

// The overwrite question runs after the chooser's own run has answered: the chooser, which would
// open again after "no", stays closed.
TEST_F(EndSignalDialog, ClosesTheOverwriteQuestionAndTheChooserStaysClosed) {
  const std::string existing = Path("doll.svw");
  WriteBytes(existing, "work");
  // The chooser takes the name only once it has read the folder: it is answered until it does.
  watch_.act = [&existing](GtkDialog* dialog, bool fresh) {
    if (!GTK_IS_FILE_CHOOSER(dialog)) {
      RaiseEnd(dialog, fresh);
      return;
    }
    if (fresh) {
      gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), existing.c_str());
    }
    gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
  };
  sys::FileChooserRequest request;
  request.action = sys::FileChooserAction::Save;
  request.title = "名前を付けて保存";
  request.defaultExtension = "svw";
  std::string path = "before";
  EXPECT_FALSE(sys::RunFileChooser(request, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(watch_.shown, 2) << "the chooser, then its question";
  EXPECT_EQ(watch_.leftOpen, 0) << "the signal left a dialog open";
  ExpectNoDialogAfterTheSignal(request);
}

TEST_F(EndSignalDialog, ClosesTheOpenErrorBox) {
  watch_.act = RaiseEnd;
  testing::internal::CaptureStderr();
  sys::ShowErrorBox("ファイル読込エラー: /y.pngの読み込みに失敗しました");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the box was not shown";
  EXPECT_EQ(watch_.shown, 1);
  EXPECT_EQ(watch_.leftOpen, 0) << "the signal left the box open";
  ExpectNoDialogAfterTheSignal(sys::FileChooserRequest{});
}

}  // namespace
