// The end of the connection to the X server (the server stopped, the session ended, a remote
// display dropped). Xlib reports it to one handler for the whole process, which must not return;
// its default calls exit(), whose handlers would wait on the dead connection for ever.
#pragma once

namespace sys {

// Runs on a loss, once; must not return and must call nothing that uses the window system.
using DisplayLostAction = void (*)();

void SetDisplayLostAction(DisplayLostAction action);
// Installs the handler. Called after each library opens its connection, since GTK puts its own
// handler in place when it starts. Without an action a loss ends the process with status 1.
void WatchForDisplayLoss();
// True once the connection has been reported lost: from then on nothing may use it.
bool DisplayLost();

}  // namespace sys
