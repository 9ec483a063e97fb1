// Which confirmation dialog a command may ask for.
#pragma once
#include <cstdint>

namespace editor {

using ConfirmKind = int32_t;
constexpr ConfirmKind kNoConfirm = -1;
constexpr ConfirmKind kConfirmNew = 0;
constexpr ConfirmKind kConfirmOverwrite = 1;
constexpr ConfirmKind kConfirmDelete = 2;
// Asked only while the creator holds unsaved work.
constexpr ConfirmKind kConfirmOpen = 3;
constexpr ConfirmKind kConfirmQuit = 4;

}  // namespace editor
