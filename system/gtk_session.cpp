#include "system/gtk_session.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <clocale>
#include <string>

#include "system/display_loss.h"
#include "system/end_signals.h"

namespace sys {
namespace {

gboolean CloseOnEndSignal(gint /*descriptor*/, GIOCondition /*condition*/, gpointer dialog) {
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
  return G_SOURCE_REMOVE;
}

}  // namespace

// GTK may change the whole process locale while it starts; only its own texts should follow
// the user's language, so everything else is put back.
bool StartGtk() {
  static const bool started = [] {
    std::string saved = std::setlocale(LC_ALL, nullptr);
    bool ok = gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_MESSAGES, "");
    // GTK's own handler for a lost display calls exit(): ours is put back.
    sys::WatchForDisplayLoss();
    return ok;
  }();
  return started;
}

int RunDialog(GtkDialog* dialog) {
  if (EndSignalled()) {
    return GTK_RESPONSE_DELETE_EVENT;
  }
  const int descriptor = EndSignalDescriptor();
  if (descriptor < 0) {
    return gtk_dialog_run(dialog);
  }
  // A signal that came after the check above has filled the pipe already: the watch fires at once.
  GSource* watch = g_unix_fd_source_new(descriptor, G_IO_IN);
  g_source_set_callback(watch, G_SOURCE_FUNC(CloseOnEndSignal), dialog, nullptr);
  g_source_attach(watch, nullptr);
  const int response = gtk_dialog_run(dialog);
  g_source_destroy(watch);
  g_source_unref(watch);
  return response;
}

void FinishPendingDrawing() {
  while (gtk_events_pending()) {
    gtk_main_iteration();
  }
}

}  // namespace sys
