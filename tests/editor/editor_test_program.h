// The creator as the editor's tests run it: its fonts and window, and a settings record that
// touches no file (a test process has no folder to keep it in).
#pragma once

namespace editor_test {

void InstallCreatorForTests();

}  // namespace editor_test
