/*
 * Defers scene changes: ChangeScene only records the id. The next Update finalizes and deletes the
 * old scene, creates the new one unless the id is kSceneNone, then initializes it and updates it
 * in the same frame.
 */
#include "frame/scene_manager.h"

namespace frame {

void SceneManager::ChangeScene(SceneId id) {
  nextSceneId = id;
}

void SceneManager::Initialize() {
  if (scene != nullptr) {
    scene->Initialize();
  }
}

void SceneManager::Finalize() {
  if (scene != nullptr) {
    scene->Finalize();
  }
}

void SceneManager::Update() {
  if (scene == nullptr) {
    return;
  }
  if (nextSceneId != kNoSceneChange) {
    scene->Finalize();
    delete scene;
    scene = nextSceneId == kSceneNone ? nullptr : createScene_(this);
    nextSceneId = kNoSceneChange;
    Initialize();
  }
  if (scene != nullptr) {
    scene->Update();
  }
}

void SceneManager::Draw() {
  if (scene != nullptr) {
    scene->Draw();
  }
}

}  // namespace frame
