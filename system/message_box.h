// Modal error boxes captioned "ERROR". Tests install a recorder instead of a real box.
#pragma once
#include <string>

namespace sys {

constexpr const char* kErrorCaption = "ERROR";

// Shows `text` with the error icon and an OK button, owned by no window; returns when closed.
void ShowErrorBox(const std::string& text);

using MessageBoxRecorder = void (*)(const std::string& caption, const std::string& text);
// nullptr restores the real box.
void SetMessageBoxRecorder(MessageBoxRecorder recorder);

}  // namespace sys
