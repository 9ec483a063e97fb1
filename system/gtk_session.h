// The one GTK session that the file dialogs and the error boxes share.
#pragma once

namespace sys {

// Starts GTK once per process; false when no display can be opened.
bool StartGtk();

// Lets GTK take down a closed dialog's window before control goes back to the caller.
void FinishPendingDrawing();

}  // namespace sys
