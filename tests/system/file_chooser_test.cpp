// The file chooser's own rules: the default extension and what a scripted answer leaves.
#include <gtest/gtest.h>

#include "system/file_chooser.h"

namespace {

// Any dot in the last component means the name already has an extension and is kept as it is. A
// dot in a folder name, as in /a.b/doll, does not count, and an empty extension adds nothing.
TEST(WithDefaultExtensionTest, AppendsOnlyToANameWithoutAnExtension) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"/a/doll", "svw", "/a/doll.svw"},
      {"/a/doll.svw", "svw", "/a/doll.svw"},
      {"/a/doll.svp", "svw", "/a/doll.svp"},
      {"/a.b/doll", "svp", "/a.b/doll.svp"},
      {"/a/doll.tar.gz", "svp", "/a/doll.tar.gz"},
      {"/a/bgm", "", "/a/bgm"},
      {"doll", "svw", "doll.svw"},
      {"/a/人形", "svw", "/a/人形.svw"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(sys::WithDefaultExtension(test.path, test.extension), test.expected) << test.path;
  }
}

// Fills the path before declining, so the test can see that a cancelled answer leaves an empty
// path rather than what was typed.
bool CancelAfterTyping(const sys::FileChooserRequest&, std::string& path) {
  path = "/typed/then/cancelled";
  return false;
}

bool Choose(const sys::FileChooserRequest& request, std::string& path) {
  path = "/chosen/" + request.title;
  return true;
}

TEST(ScriptedFileChooserTest, AnswersInPlaceOfTheDialog) {
  sys::FileChooserRequest request;
  request.title = "t";
  std::string path = "before";
  // The scripted function answers in place of the dialog. Resetting it to nullptr at the end keeps
  // later tests from getting its answers.
  sys::SetScriptedFileChooser(Choose);
  EXPECT_TRUE(sys::RunFileChooser(request, path));
  EXPECT_EQ(path, "/chosen/t");
  sys::SetScriptedFileChooser(CancelAfterTyping);
  EXPECT_FALSE(sys::RunFileChooser(request, path));
  EXPECT_EQ(path, "");
  sys::SetScriptedFileChooser(nullptr);
}

TEST(FileChooserTest, WithoutADisplayNoDialogIsShownAndNothingIsChosen) {
  const char* display = getenv("DISPLAY");
  // Copied before unsetenv, because the pointer getenv returned may not stay valid once the
  // variable is removed.
  std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  sys::FileChooserRequest request;
  std::string path = "before";
  EXPECT_FALSE(sys::RunFileChooser(request, path));
  EXPECT_EQ(path, "");
  if (display != nullptr) {
    setenv("DISPLAY", saved.c_str(), 1);
  }
}

}  // namespace
