// Termination signals (a logout's SIGHUP, a kill's SIGTERM, a terminal's Ctrl+C) end the frame
// loop at once, asking nothing, so the normal shutdown keeps the settings.
#pragma once

namespace kit {

// Installs the handlers and forgets a request of an earlier run.
void CatchEndSignals();
// True once such a signal has come.
bool EndSignalled();

}  // namespace kit
