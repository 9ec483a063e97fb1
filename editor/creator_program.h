// What the creator is to the shared frame: title, window, fonts, settings and its scene.
#pragma once
#include "frame/program_traits.h"

namespace editor {

constexpr const char* kCreatorTitle = "ソルヴァン作成ツール";
constexpr int kCreatorScreenWidth = 1024;
constexpr int kCreatorScreenHeight = 768;

const frame::ProgramTraits& CreatorProgram();

}  // namespace editor
