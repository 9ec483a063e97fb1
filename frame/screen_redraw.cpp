/*
 * Keeps the running scene in a function-local pointer for RedrawScreen. A nonzero answer from
 * ClearDrawTarget skips the redraw, and nothing is presented.
 */
#include "frame/screen_redraw.h"

#include "kit/kit.h"

namespace frame {
namespace {

Task*& SceneOnScreen() {
  static Task* scene = nullptr;
  return scene;
}

}  // namespace

void SetSceneOnScreen(Task* scene) {
  SceneOnScreen() = scene;
}

void RedrawScreen() {
  Task* scene = SceneOnScreen();
  if (scene == nullptr || kit::ClearDrawTarget() != 0) {
    return;
  }
  scene->Draw();
  kit::PresentBackBuffer();
  kit::ClearDrawTarget();
}

}  // namespace frame
