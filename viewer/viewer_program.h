// What the viewer is to the shared frame: title, window, fonts, settings and its scene.
#pragma once
#include "frame/program_traits.h"

namespace viewer {

constexpr const char* kViewerTitle = "ソルヴァンビューア";
constexpr int kViewerScreenWidth = 800;
constexpr int kViewerScreenHeight = 600;

const frame::ProgramTraits& ViewerProgram();

}  // namespace viewer
