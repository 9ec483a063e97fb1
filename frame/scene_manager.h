// Owns the current scene, carries out a requested change and forwards the Task operations.
#pragma once
#include "frame/base_scene.h"
#include "frame/scene_changer.h"
#include "frame/task.h"

namespace frame {

// Creates the program's one scene, given the changer it will ask for changes.
using SceneFactory = BaseScene* (*)(IFSceneChanger* changer);

class SceneManager : public IFSceneChanger, public Task {
 public:
  explicit SceneManager(SceneFactory createScene) : createScene_(createScene) {}
  // Leaves the current scene alone: the process exit that follows reclaims it.
  ~SceneManager() override = default;

  void ChangeScene(SceneId id) override;
  void Initialize() override;
  void Finalize() override;
  void Update() override;
  void Draw() override;

  BaseScene* scene = nullptr;  // owned; nullptr while there is no current scene
  SceneId nextSceneId = kNoSceneChange;

 private:
  SceneFactory createScene_;
};

}  // namespace frame
