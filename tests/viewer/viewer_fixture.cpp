/*
 * Implements the ViewerTest fixture: it installs the viewer's program with settings hooks that
 * load defaults in place and save nothing, and routes every message box into Boxes(). SetUp
 * configures the archive layer, starts the headless kit, then builds and initializes a Table and
 * runs one frame. TearDown undoes these steps in roughly reverse order. Input helpers push SDL
 * events and then run frames, so each event is handled by the next Frame's pump.
 */
#include "tests/viewer/viewer_fixture.h"

#include <new>

#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "frame/input_state.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "system/message_box.h"
#include "tests/input_events.h"
#include "viewer/viewer_program.h"
#include "viewer/viewer_settings.h"

namespace viewer_test {
namespace {

// Placement-constructs the settings record in the storage the frame passes in, then fills in
// defaults; returning true reports a successful load without touching any file.
bool LoadDefaults(void* storage) {
  (new (storage) viewer::ViewerSettings())->SetDefaults();
  return true;
}

// Reports success without writing, so a save leaves no file behind.
bool SaveNothing(void*) { return true; }

void PushMotion(int x, int y) {
  SDL_Event event = input_events::MouseMotion(x, y);
  SDL_PushEvent(&event);
}

void PushLeftButtonAt(int x, int y, bool down) {
  SDL_Event event = input_events::LeftButton(x, y, down);
  SDL_PushEvent(&event);
}

// A box with the error caption is stored as its bare text; any other box is stored as "caption:
// text", so tests compare plain strings.
void RecordBox(const std::string& caption, const std::string& text) {
  Boxes().push_back(caption == sys::kErrorCaption ? text : caption + ": " + text);
}

}  // namespace

const frame::ProgramTraits& ViewerTestProgram() {
  // Built once on first use: the viewer's own traits with only the settings hooks replaced, so
  // every SetUp installs the same object.
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = viewer::ViewerProgram();
    traits.settings = {LoadDefaults, SaveNothing};
    return traits;
  }();
  return program;
}

std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

std::string ReadErrorText(const std::string& path) {
  return "ファイル読込エラー: " + path + "の読み込みに失敗しました";
}

void ViewerTest::SetUp() {
  frame::InstallProgram(ViewerTestProgram());
  TempFolderTest::SetUp();
  Boxes().clear();
  sys::SetMessageBoxRecorder(RecordBox);
  // As the viewer's start-up sets the archive layer, before the kit starts.
  archive::RegisterArchivePathLayer();
  kit::SetUseArchive(true);
  archive::SetArchiveExtension(frame::kPackageFiles.defaultExtension);
  archive::SetArchiveKeyString(archive::kArchiveKeyString);
  // The layer's state is static, so a folder length remembered by an earlier test is cleared here.
  archive::ArchivePathLayer::State().lastFolderLength = 0;
  StartKit(kWidth, kHeight);
  // If the kit failed to start, the rest of SetUp is skipped; table_ stays null, and TearDown
  // checks for that.
  if (HasFatalFailure()) {
    return;
  }
  // Pixels of (0, 0, 1) become see-through, which the stage layering test depends on.
  kit::SetColourKey(0, 0, 1);
  frame::AppState& state = frame::AppState::Instance();
  state.CreateFonts();
  viewer::Settings().SetDefaults();
  // Clears keys and buttons left held by an earlier test.
  frame::InputState::Instance() = frame::InputState();
  table_ = std::make_unique<viewer::Table>(nullptr);
  table_->Initialize();
  // Places the pointer at a known spot and runs one frame before the test body starts.
  MoveTo(0, 0);
}

void ViewerTest::TearDown() {
  if (table_ != nullptr) {
    table_->Finalize();
    table_.reset();
  }
  frame::AppState::Instance().DeleteFonts();
  // The settings live as long as the process: a test that runs the program's own loop next
  // must find them as the program would load them.
  viewer::Settings().SetDefaults();
  kit::UnloadAllSounds();
  kit::UnloadAllPictures();
  EndKit();
  archive::SetArchiveExtension(nullptr);
  archive::SetArchiveKeyString(nullptr);
  archive::ArchivePathLayer::State().lastFolderLength = 0;
  sys::SetMessageBoxRecorder(nullptr);
  TempFolderTest::TearDown();
}

void ViewerTest::Frame() {
  // A nonzero result from either call ends the frame before Update and Draw run.
  ASSERT_EQ(kit::ProcessMessages(), 0);
  ASSERT_EQ(kit::ClearDrawTarget(), 0);
  table_->Update();
  table_->Draw();
}

void ViewerTest::MoveTo(int x, int y) {
  PushMotion(x, y);
  Frame();
}

void ViewerTest::Click(int x, int y) {
  PushMotion(x, y);
  // The press and the release land in separate frames, so the button is seen as down in one frame
  // and up in the next.
  PushLeftButtonAt(x, y, true);
  Frame();
  PushLeftButtonAt(x, y, false);
  Frame();
}

void ViewerTest::TapF1() {
  PushKey(SDL_SCANCODE_F1, true);
  Frame();
  PushKey(SDL_SCANCODE_F1, false);
  Frame();
}

void ViewerTest::Shot(const std::string& name) {
  // Without the variable, no shot is written.
  if (const char* folder = SDL_getenv("SORVANE_SHOTS")) {
    kit::testing::SaveBackBuffer((std::string(folder) + "/" + name + ".bmp").c_str());
  }
}

}  // namespace viewer_test
