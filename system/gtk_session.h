// The one GTK session that the file dialogs and the error boxes share.
#pragma once

typedef struct _GtkDialog GtkDialog;

namespace sys {

// Starts GTK once per process; false when no display can be opened.
bool StartGtk();

// Runs the dialog modally and answers its response. An end signal closes it as its window's
// close button would (GTK_RESPONSE_DELETE_EVENT), and once one has come no dialog opens: the
// program is to end at once, and nobody may be there to answer.
int RunDialog(GtkDialog* dialog);

// Lets GTK take down a closed dialog's window before control goes back to the caller.
void FinishPendingDrawing();

}  // namespace sys
