// The spine of both programs: start-up, the frame loop of the one scene, and shutdown.
#pragma once
#include "frame/frame_pacer.h"
#include "frame/program_traits.h"
#include "frame/scene_manager.h"

namespace frame {

constexpr int kColourBits = 32;
constexpr int kRefreshRate = 60;

class Application {
 public:
  // Configures and initialises the kit, then builds AppState and the fonts; a failure ends
  // the process through FatalError.
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs frames of the program's scene until the user ends it (Escape released, the close box,
  // each as the program's traits let them), the scene ends it, an end signal comes or the kit
  // fails a frame step.
  void RunMainLoop();

  FrameCount frames;
  FramePacer pacer;

 private:
  void StartUp();
  void ShutDown();
  void RunFrames(SceneManager& manager);
};

// Ends the main loop before the next frame, as the program's answer to the user's request.
void EndMainLoop();

// The entry point's body: installs the program, builds the singletons in their order, runs
// the loop. Returns the exit status, 0.
int RunProgram(const ProgramTraits& program);

}  // namespace frame
