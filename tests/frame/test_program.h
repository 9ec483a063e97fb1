// A program for the frame's tests: a small screen, no settings file, a scene that records
// what is done to it.
#pragma once
#include <string>
#include <vector>

#include "frame/base_scene.h"
#include "frame/program_traits.h"

namespace frame_test {

constexpr int kTestScreenWidth = 64;
constexpr int kTestScreenHeight = 48;

// What happened to the recording scenes, in order ("create 1", "update 1", ...).
std::vector<std::string>& SceneLog();

class RecordingScene : public frame::BaseScene {
 public:
  explicit RecordingScene(frame::IFSceneChanger* changer);
  ~RecordingScene() override;

  void Initialize() override;
  void Finalize() override;
  void Update() override;
  void Draw() override;

  const int number;  // counts the scenes made since the process started
};

// Installs the test program; saves succeed until SetSettingsSaveFails(true).
void InstallTestProgram();
void SetSettingsSaveFails(bool fails);

}  // namespace frame_test
