// A screen that can ask for another screen and fade to and from black.
#pragma once
#include <cstdint>

#include "frame/scene_changer.h"
#include "frame/task.h"

namespace frame {

class BaseScene : public Task {
 public:
  explicit BaseScene(IFSceneChanger* changer) : changer(changer) {}

  // The last step of a scene's Draw: this frame's fade overlay, if any.
  void DrawFade();

  IFSceneChanger* changer;  // not owned
  uint8_t active = 0;
  int32_t changePending = 0;
  int32_t changeAfterFade = 0;
  SceneId nextSceneId = kSceneTable;
  int32_t fadeOutFrames = 0;
  int32_t fadeInFrames = 0;

 protected:
  // Opens Initialize: the scene is current and no change or fade is under way.
  void BeginScene();
  // Opens Update: hands a pending change to the changer; false while the scene's own
  // update must not run (that change, or a fade, which takes no input).
  bool BeginUpdate();
};

}  // namespace frame
