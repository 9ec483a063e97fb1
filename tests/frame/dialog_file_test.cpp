// The programs' file dialogs through the scripted chooser, the remembered folder and the
// bounded path formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/file_dialogs.h"
#include "package/creator_settings.h"
#include "system/file_chooser.h"
#include "system/message_box.h"
#include "system/text.h"
#include "tests/temp_folder.h"

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

// Records each request the chooser receives; choose is what the chooser reports, and answer is the
// path it hands back either way.
struct Script {
  std::vector<sys::FileChooserRequest> requests;
  bool choose = true;
  std::string answer = "/home/author/doll.svp";
};

// A function-local static, because the chooser is a plain function with no way to carry the
// script.
Script& TheScript() {
  static Script script;
  return script;
}

bool Answer(const sys::FileChooserRequest& request, std::string& path) {
  TheScript().requests.push_back(request);
  path = TheScript().answer;  // a cancelled dialog must not leak what was typed
  return TheScript().choose;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before each test, since cases below change answer and choose.
    TheScript() = Script();
    sys::SetScriptedFileChooser(Answer);
  }
  // Unhooked so later tests do not reach this script.
  void TearDown() override { sys::SetScriptedFileChooser(nullptr); }

  // Only called after at least one Choose call has put a request in.
  static const sys::FileChooserRequest& LastRequest() { return TheScript().requests.back(); }
  // Flattens the filters into pairs so a whole list compares with one EXPECT_EQ against a literal.
  static Filters FiltersOf(const sys::FileChooserRequest& request) {
    Filters filters;
    for (const sys::FileChooserFilter& filter : request.filters) {
      filters.emplace_back(filter.description, filter.patterns);
    }
    return filters;
  }
};

struct UseCase {
  const char* use;
  bool save;
  const frame::FileKind& kind;
  Filters filters;
  const char* extension;
};

TEST_F(FileDialogTest, EachUseShowsItsTitleFiltersAndDefaultExtension) {
  // The filter expected for kAnyFiles, which brings no filter of its own.
  const Filters all = {{"すべてのファイル(*.*)", "*.*"}};
  const UseCase cases[] = {
      {"export a package", true, frame::kPackageFiles, {{"パッケージファイル(*.svp)", "*.svp"}}, "svp"},
      {"open a work file", false, frame::kWorkFiles, {{"作業ファイル(*.svw)", "*.svw"}}, "svw"},
      {"save a work file", true, frame::kWorkFiles, {{"作業ファイル(*.svw)", "*.svw"}}, "svw"},
      {"pictures", false, frame::kPictureFiles,
       {{"pngファイル(*.png)", "*.png"}, {"すべてのファイル(*.*)", "*.*"}}, "png"},
      {"music", false, frame::kSoundFiles,
       {{"サウンドファイル", "*.wav;*.mp3;*.ogg"}, {"すべてのファイル(*.*)", "*.*"}}, ""},
      {"open a package", false, frame::kPackageFiles, {{"パッケージファイル(*.svp)", "*.svp"}}, "svp"},
      {"no filter given", false, frame::kAnyFiles, all, ""},
  };
  package::CreatorSettings settings{};
  for (const UseCase& test : cases) {
    SCOPED_TRACE(test.use);
    // The stale start shows that a choice overwrites the path.
    std::string path = "stale";
    bool chosen = test.save ? frame::ChooseSaveFile(path, test.kind, settings.LastFolder())
                            : frame::ChooseOpenFile(path, test.kind);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, TheScript().answer);
    const sys::FileChooserRequest& request = LastRequest();
    EXPECT_EQ(request.action,
              test.save ? sys::FileChooserAction::Save : sys::FileChooserAction::Open);
    // The title depends only on whether the dialog saves or opens, not on the kind of file.
    EXPECT_EQ(request.title, test.save ? "名前を付けて保存" : "ファイルを開く");
    EXPECT_EQ(FiltersOf(request), test.filters);
    // Sound files and any files have no default extension, shown as an empty string.
    EXPECT_EQ(request.defaultExtension, test.extension);
  }
}

TEST_F(FileDialogTest, SaveStartsInTheLastFolderAndOpenLeavesItToTheChooser) {
  package::CreatorSettings settings{};
  std::string path;
  frame::ChooseSaveFile(path, frame::kWorkFiles, settings.LastFolder());
  EXPECT_EQ(LastRequest().initialFolder, "") << "first run: the chooser decides";
  ASSERT_TRUE(settings.SetLastFolder("/home/作者/作品"));
  frame::ChooseSaveFile(path, frame::kPackageFiles, settings.LastFolder());
  EXPECT_EQ(LastRequest().initialFolder, "/home/作者/作品");
  // Open takes no folder, so its request starts empty even with one remembered.
  frame::ChooseOpenFile(path, frame::kWorkFiles);
  EXPECT_EQ(LastRequest().initialFolder, "");
}

// Answer still writes its answer into the path, so the empty path after cancel comes from the
// Choose functions.
TEST_F(FileDialogTest, CancelLeavesThePathEmpty) {
  TheScript().choose = false;
  package::CreatorSettings settings{};
  std::string path = "/previous/choice.svw";
  EXPECT_FALSE(frame::ChooseOpenFile(path, frame::kWorkFiles));
  EXPECT_EQ(path, "");
  path = "/previous/choice.svw";
  EXPECT_FALSE(frame::ChooseSaveFile(path, frame::kWorkFiles, settings.LastFolder()));
  EXPECT_EQ(path, "");
}

// Static for the same reason as TheScript: the recorder is a plain function.
std::vector<std::string>& BoxTexts() {
  static std::vector<std::string> texts;
  return texts;
}

// The caption is dropped; only the text is compared.
void RecordBox(const std::string& /*caption*/, const std::string& text) {
  BoxTexts().push_back(text);
}

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += piece;
  }
  return text;
}

// An Open dialog's path cannot be read; a Save dialog's cannot be written, and its box says why.
TEST_F(FileDialogTest, AChosenPathThatDoesNotFitAShiftJisFieldIsReportedAndCancelled) {
  struct Case {
    const char* name;
    std::string answer;
    bool fits;
    const char* whyNotSaved;
  };
  // The C library's texts for ENAMETOOLONG and EILSEQ, which a Save box puts after the path.
  const char* tooLong = "File name too long";
  const char* noShiftJis = "Invalid or incomplete multibyte or wide character";
  // The limit counts Shift-JIS bytes: "人" is two bytes there and three in UTF-8, so "/" and 127 of
  // them make 255 and fit, while a leading "a" makes 256. A path with no Shift-JIS form is
  // reported as such even when it is also too long.
  const Case cases[] = {
      {"255 bytes", "/" + std::string(254, 'a'), true, nullptr},
      {"256 bytes", "/" + std::string(255, 'a'), false, tooLong},
      {"255 in Shift-JIS, more in UTF-8", "/" + Repeat("人", 127), true, nullptr},
      {"256 in Shift-JIS", "/a" + Repeat("人", 127), false, tooLong},
      {"no Shift-JIS form", "/home/author/😀.png", false, noShiftJis},
      {"no Shift-JIS form, and long", "/" + std::string(300, 'a') + "é", false, noShiftJis},
      // Shift-JIS would bring these back as ～ and \: the path would name another file.
      {"a wave dash", "/home/author/a〜b/doll.png", false, noShiftJis},
      {"a yen sign", "/home/author/A¥B.png", false, noShiftJis},
      {"the full-width tilde", "/home/author/a～b/doll.png", true, nullptr},
  };
  sys::SetMessageBoxRecorder(RecordBox);
  package::CreatorSettings settings{};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each path goes through both Open and Save, which report a failure in different words.
    for (bool save : {false, true}) {
      BoxTexts().clear();
      TheScript().answer = test.answer;
      std::string path = "stale";
      bool chosen = save ? frame::ChooseSaveFile(path, frame::kPictureFiles,
                                                 settings.LastFolder())
                         : frame::ChooseOpenFile(path, frame::kPictureFiles);
      EXPECT_EQ(chosen, test.fits);
      // A path that does not fit leaves the result empty, not stale.
      EXPECT_EQ(path, test.fits ? test.answer : "");
      std::vector<std::string> expected;
      if (!test.fits) {
        // Open reports a read failure naming the path, and Save gives the path with the reason it
        // cannot be written.
        expected.push_back(save ? test.answer + ": " + test.whyNotSaved
                                : "ファイル読込エラー: " + test.answer + "の読み込みに失敗しました");
      }
      EXPECT_EQ(BoxTexts(), expected);
    }
  }
  // Unhooked so no later test records into BoxTexts.
  sys::SetMessageBoxRecorder(nullptr);
}

// The folder of the last choice, kept through the settings file, is where the next run's Save
// dialog starts.
class FileDialogAcrossRunsTest : public TempFolderTest {
 protected:
  // The temporary folder is set up before the chooser is scripted, and TearDown undoes them in the
  // opposite order.
  void SetUp() override {
    TempFolderTest::SetUp();
    TheScript() = Script();
    sys::SetScriptedFileChooser(Answer);
  }
  void TearDown() override {
    sys::SetScriptedFileChooser(nullptr);
    TempFolderTest::TearDown();
  }
};

// The first run's settings go out of scope after Save, so the next run sees the folder only
// through the settings file it loads.
TEST_F(FileDialogAcrossRunsTest, SaveStartsWhereThePreviousRunLastChose) {
  {
    package::CreatorSettings firstRun{};
    ASSERT_TRUE(firstRun.Load());
    std::string path;
    TheScript().answer = "/home/作者/作品/人形.svw";
    ASSERT_TRUE(frame::ChooseSaveFile(path, frame::kWorkFiles, firstRun.LastFolder()));
    // Nothing was remembered yet, so the first Save dialog leaves the folder to the chooser.
    EXPECT_EQ(TheScript().requests.back().initialFolder, "");
    // Keeps "/home/作者/作品", the folder part of the chosen path.
    frame::RememberFolder(path, firstRun);
    ASSERT_TRUE(firstRun.Save());
  }
  package::CreatorSettings nextRun{};
  ASSERT_TRUE(nextRun.Load());
  std::string path;
  frame::ChooseSaveFile(path, frame::kPackageFiles, nextRun.LastFolder());
  EXPECT_EQ(TheScript().requests.back().initialFolder, "/home/作者/作品");
}

// Each case first sets "/before", so an empty result shows that a bare name also replaces it. A
// file at the root keeps "/" as its folder.
TEST(RememberFolderTest, KeepsTheFolderPartOfThePath) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"/x/y/z.svp", "/x/y"},
      {"/name.svw", "/"},
      {"name.svw", ""},
      {"/作品/人形.svw", "/作品"},
  };
  for (const Case& test : cases) {
    package::CreatorSettings settings{};
    ASSERT_TRUE(settings.SetLastFolder("/before"));
    frame::RememberFolder(test.path, settings);
    EXPECT_EQ(settings.LastFolder(), test.folder) << test.path;
  }
}

// 300 bytes passes the 255-byte field, and the emoji has no Shift-JIS form; either way the folder
// stays as it was.
TEST(RememberFolderTest, FolderThatDoesNotFitTheFieldLeavesItAsItWas) {
  package::CreatorSettings settings{};
  ASSERT_TRUE(settings.SetLastFolder("/before"));
  frame::RememberFolder("/" + std::string(300, 'a') + "/z.svw", settings);
  EXPECT_EQ(settings.LastFolder(), "/before");
  frame::RememberFolder("/😀/z.svw", settings);
  EXPECT_EQ(settings.LastFolder(), "/before");
}

// FormatPath returns the Shift-JIS length, or -1 with the path emptied. 127 of "あ" plus "a" is 255
// bytes in Shift-JIS against 382 in UTF-8, and 128 of them is 256.
TEST(FormatPathTest, AcceptsUpTo255BytesOfShiftJis) {
  struct Case {
    const char* name;
    std::string folder;
    int expected;
  };
  const Case cases[] = {
      {"255 ascii", std::string(255, 'a'), 255},
      {"256 ascii", std::string(256, 'a'), -1},
      {"255 in Shift-JIS, 382 in UTF-8", Repeat("あ", 127) + "a", 255},
      {"256 in Shift-JIS", Repeat("あ", 128), -1},
      {"no Shift-JIS form", "/😀", -1},
      {"empty", "", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string path = "stale";
    EXPECT_EQ(frame::FormatPath(path, "%s", test.folder.c_str()), test.expected);
    EXPECT_EQ(path, test.expected < 0 ? "" : test.folder);
  }
}

TEST(FormatPathTest, FormatsWithTheCallersArguments) {
  std::string path;
  // "/work/doll/stage03" is 18 bytes.
  EXPECT_EQ(frame::FormatPath(path, "%s/stage%02d", "/work/doll", 3), 18);
  EXPECT_EQ(path, "/work/doll/stage03");
  std::string folder(251, 'f');
  // 251 bytes of folder plus ".svd" or "/svd" is exactly 255.
  EXPECT_EQ(frame::FormatPath(path, "%s.%s", folder.c_str(), "svd"), 255);
  EXPECT_EQ(frame::FormatPath(path, "%s/%s", folder.c_str(), "svd"), 255);
  // 251 plus "/stage01" is 259, past the limit.
  EXPECT_EQ(frame::FormatPath(path, "%s/stage%02d", folder.c_str(), 1), -1);
  EXPECT_EQ(path, "");
}

}  // namespace
