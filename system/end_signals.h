// Termination signals (a logout's SIGHUP, a kill's SIGTERM, a terminal's Ctrl+C) end the program
// at once, asking nothing, so the normal shutdown keeps the settings: the frame loop ends at its
// next message pump, and a modal dialog that is open closes as cancelled first.
#pragma once

namespace sys {

// Installs the handlers and forgets a request of an earlier run.
void CatchEndSignals();
// True once such a signal has come.
bool EndSignalled();
// Turns readable once such a signal has come, for a loop that waits in poll (a dialog's);
// -1 before the handlers are installed.
int EndSignalDescriptor();

}  // namespace sys
