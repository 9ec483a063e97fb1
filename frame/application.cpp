#include "frame/application.h"

#include <cstdio>
#include <cstdlib>

#include "frame/app_state.h"
#include "frame/error_report.h"
#include "frame/input_state.h"
#include "frame/scene_manager.h"
#include "frame/screen_redraw.h"
#include "kit/kit.h"
#include "system/display_loss.h"

namespace frame {
namespace {

constexpr int kDisplayLostStatus = 1;

// The X server has gone: the exit handlers would end the kit through the dead connection, so
// only the settings are saved, as at a normal end, and the process ends here. The instance lock
// goes with the process.
[[noreturn]] void EndAfterDisplayLoss() {
  MarkExitUnderWay();
  AppState::SaveSettingsIfBuilt();
  std::fflush(nullptr);
  std::_Exit(kDisplayLostStatus);
}

bool& LoopEnding() {
  static bool ending = false;
  return ending;
}

// Escape released or the close box pressed: both are taken, so neither waits for a later frame.
bool UserAsksToEnd(InputState& input) {
  const bool closeBox = kit::TakeCloseRequest();
  const bool escape = input.KeyReleased(key::kEscape);
  return closeBox || escape;
}

// AppState exists on every fatal path of the start-up, so the settings are saved at exit.
[[noreturn]] void StartUpFailed(FatalErrorCode code) {
  AppState::Instance();
  FatalError(code);
}

}  // namespace

Application::Application() {
  StartUp();
}

Application::~Application() {
  ShutDown();
}

void Application::StartUp() {
  const ProgramTraits& program = CurrentProgram();
  sys::SetDisplayLostAction(EndAfterDisplayLoss);
  if (program.startFileStreams != nullptr) {
    program.startFileStreams();
  }
  kit::SetLogFile(false);
  frames.frameCounter = 0;
  frames.framesPerSecond = kFramesPerSecond;
  kit::SetRefuseSecondInstance(true);
  kit::SetWindowTitle(program.title);
  kit::SetScreenMode(program.screenWidth, program.screenHeight, kColourBits, kRefreshRate);
  kit::SetDrawArea(0, 0, program.screenWidth, program.screenHeight);
  if (kit::ChangeWindowMode(true) != 0) {
    StartUpFailed(kErrorWindowMode);
  }
  if (kit::StartKit() != 0) {
    StartUpFailed(kErrorKitInitialize);
  }
  if (kit::SetDrawTargetBackBuffer() != 0) {
    StartUpFailed(kErrorDrawTarget);
  }
  kit::ShowMouseCursor(true);
  kit::SetColourKey(0, 0, 1);
  // No graphics-reset flag, no stream setting: the back buffer survives, sounds always stream.
  if (program.textInputBlink) {
    kit::SetKeyInputCursorBlink(true);
  }
  AppState::Instance().CreateFonts();
}

void Application::ShutDown() {
  AppState::Instance().DeleteFonts();
  kit::UnloadAllPictures();
  kit::UnloadAllSounds();
  kit::EndKit();
}

void EndMainLoop() {
  LoopEnding() = true;
}

void Application::RunMainLoop() {
  LoopEnding() = false;
  SceneManager manager(CurrentProgram().createTable);
  manager.scene = CurrentProgram().createTable(&manager);
  manager.scene->Initialize();
  SetSceneOnScreen(&manager);
  if (kit::PresentBackBuffer() == 0) {
    RunFrames(manager);
  }
  SetSceneOnScreen(nullptr);
  manager.Finalize();
}

void Application::RunFrames(SceneManager& manager) {
  InputState& input = InputState::Instance();
  const auto asksBeforeEnd = CurrentProgram().asksBeforeEnd;
  for (;;) {
    if (kit::ProcessMessages() != 0 || kit::ClearDrawTarget() != 0) {
      return;
    }
    if (UserAsksToEnd(input) && (asksBeforeEnd == nullptr || !asksBeforeEnd(*manager.scene))) {
      EndMainLoop();
    }
    if (LoopEnding()) {
      return;
    }
    manager.Update();
    manager.Draw();
    pacer.Wait(frames);
    if (kit::PresentBackBuffer() != 0) {
      return;
    }
  }
}

int RunProgram(const ProgramTraits& program) {
  InstallProgram(program);
  static Application application;
  AppState::Instance();
  InputState::Instance();
  application.RunMainLoop();
  return 0;
}

}  // namespace frame
