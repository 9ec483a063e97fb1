#include "system/gtk_session.h"

#include <gtk/gtk.h>

#include <clocale>
#include <string>

#include "system/display_loss.h"

namespace sys {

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

void FinishPendingDrawing() {
  while (gtk_events_pending()) {
    gtk_main_iteration();
  }
}

}  // namespace sys
