// What the creator is to the shared frame: title, window, fonts, settings and its scene.
#pragma once
#include "editor/screen_layout.h"
#include "frame/program_traits.h"
#include "package/creator_settings.h"

namespace editor {

constexpr const char* kCreatorTitle = "ソルヴァン作成ツール";

const frame::ProgramTraits& CreatorProgram();

// The record AppState holds for the running creator.
package::CreatorSettings& Settings();

}  // namespace editor
