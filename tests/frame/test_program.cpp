/*
 * Builds the program the frame's tests install: a 64 by 48 screen, a fixed font table, a settings
 * record that never touches a file, and RecordingScene as the starting scene. Each RecordingScene
 * takes the next number from a process-wide counter and appends what is done to it to SceneLog,
 * which tests read and clear. The counter, the save-failure flag and the log are function-local
 * statics, so they persist across tests in one process. SetSettingsSaveFails switches the settings
 * record's load and save between succeeding and failing.
 */
#include "test_program.h"

#include <iterator>

#include "frame/app_state.h"

namespace frame_test {
namespace {

int& ScenesMade() {
  static int made = 0;
  return made;
}

bool& SaveFails() {
  static bool fails = false;
  return fails;
}

void Log(const char* what, int number) {
  SceneLog().push_back(std::string(what) + " " + std::to_string(number));
}

// A settings record that touches no file. Its load acts as for a missing file, which saves.
struct NoFileSettings {
  unsigned char bytes[16];
  // Load and Save both follow the same flag, so while saves are set to fail the load reports
  // failure too.
  bool Load() { return !SaveFails(); }
  bool Save() { return !SaveFails(); }
};

// Each entry pairs a font member of frame::AppState with its size.
constexpr frame::FontSpec kTestFonts[] = {
    {&frame::AppState::startTitleFont, 28},
    {&frame::AppState::buttonFont, 14},
    {&frame::AppState::stripFont, 12},
};

frame::BaseScene* CreateRecordingScene(frame::IFSceneChanger* changer) {
  return new RecordingScene(changer);
}

}  // namespace

std::vector<std::string>& SceneLog() {
  static std::vector<std::string> log;
  return log;
}

RecordingScene::RecordingScene(frame::IFSceneChanger* changer)
    : BaseScene(changer), number(++ScenesMade()) {
  Log("create", number);
}

RecordingScene::~RecordingScene() {
  Log("destroy", number);
}

void RecordingScene::Initialize() {
  // BeginScene runs before the entry is logged, so scene setup is done before "initialize"
  // appears.
  BeginScene();
  Log("initialize", number);
}

void RecordingScene::Finalize() {
  Log("finalize", number);
}

void RecordingScene::Update() {
  Log("update", number);
  // "update" is always logged; "own update" only when BeginUpdate lets the frame proceed, which
  // the scene manager tests use to see fades and pending changes.
  if (BeginUpdate()) {
    Log("own update", number);
  }
}

void RecordingScene::Draw() {
  // Only an active scene draws, so a scene that has handed over a change logs no "draw".
  if (active == 1) {
    Log("draw", number);
    DrawFade();
  }
}

void InstallTestProgram() {
  // A function-local static, so the traits are built once and every call installs the same object.
  static const frame::ProgramTraits program{
      "frame test",
      kTestScreenWidth,
      kTestScreenHeight,
      false,
      nullptr,  // plain files
      kTestFonts,
      static_cast<int>(std::size(kTestFonts)),
      frame::SettingsHooksFor<NoFileSettings>(),
      CreateRecordingScene,
      nullptr,  // ends at once
  };
  frame::InstallProgram(program);
}

// Stays set for the rest of the process until it is called again with false.
void SetSettingsSaveFails(bool fails) {
  SaveFails() = fails;
}

}  // namespace frame_test
