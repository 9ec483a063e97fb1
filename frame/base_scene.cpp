/*
 * Runs the fade to and from black and the hand-off of a scene change. DrawFade counts the fade
 * frames down, and a fade-out that ends with changeAfterFade set raises changePending. The next
 * BeginUpdate passes that change to the changer and deactivates the scene.
 */
#include "frame/base_scene.h"

#include "frame/program_traits.h"
#include "kit/kit.h"

namespace frame {
namespace {

constexpr double kFadeAlphaPerFrame = 8.5;  // 30 frames span the whole 0..255 range

// Checked in floating point first: counts far outside a fade would overflow an int.
void DrawBlackOverlay(double alpha) {
  if (alpha < 1.0 || alpha >= kit::kOpaqueAlpha + 1.0) {
    return;
  }
  const ProgramTraits& program = CurrentProgram();
  kit::SetBlendMode(kit::BlendMode::Alpha, static_cast<int>(alpha));
  kit::DrawBox(0, 0, program.screenWidth, program.screenHeight, kit::GetColour(0, 0, 0), true);
  kit::SetBlendMode(kit::BlendMode::Alpha, kit::kOpaqueAlpha);
}

}  // namespace

void BaseScene::DrawFade() {
  if (fadeInFrames > 0) {
    DrawBlackOverlay(fadeInFrames * kFadeAlphaPerFrame);
    fadeInFrames -= 1;
  } else if (fadeOutFrames > 0 || changePending == 1) {
    // Alpha climbs toward kOpaqueAlpha as fadeOutFrames falls and reaches it at 1. A pending
    // change with the count at 0 or below gives an alpha past the range, which draws nothing.
    DrawBlackOverlay(kit::kOpaqueAlpha - (fadeOutFrames - 1.0) * kFadeAlphaPerFrame);
    fadeOutFrames -= 1;
    if (fadeOutFrames <= 0 && changeAfterFade == 1) {
      changePending = 1;
      changeAfterFade = 0;
    }
  }
}

void BaseScene::BeginScene() {
  active = 1;
  changePending = 0;
  changeAfterFade = 0;
  fadeOutFrames = 0;
  fadeInFrames = 0;
}

bool BaseScene::BeginUpdate() {
  if (changePending != 0) {
    changer->ChangeScene(nextSceneId);
    active = 0;
    changePending = 0;
    return false;
  }
  return fadeInFrames <= 0 && fadeOutFrames <= 0;
}

}  // namespace frame
