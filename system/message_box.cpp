#include "system/message_box.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "system/display_loss.h"
#include "system/end_signals.h"
#include "system/gtk_session.h"

namespace sys {
namespace {

MessageBoxRecorder& Recorder() {
  static MessageBoxRecorder recorder = nullptr;
  return recorder;
}

// A path has no spaces to wrap at: its line breaks at any character instead, so the text keeps
// to the width GTK gives a message dialog and the box, OK button included, stays on the screen.
// No hyphen is drawn at such a break: it would read as part of the path.
void WrapLongWords(GtkMessageDialog* box) {
  GList* parts =
      gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(box)));
  for (GList* part = parts; part != nullptr; part = part->next) {
    if (GTK_IS_LABEL(part->data)) {
      GtkLabel* label = GTK_LABEL(part->data);
      gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
      PangoAttrList* attributes = pango_attr_list_new();
      pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
      gtk_label_set_attributes(label, attributes);
      pango_attr_list_unref(attributes);
    }
  }
  g_list_free(parts);
}

// GTK draws the text with the desktop's fonts, so Japanese shows wherever GTK runs; SDL's own
// box needs the X core fonts.
bool ShowGtkBox(const std::string& text) {
  if (!StartGtk()) {
    return false;
  }
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), kErrorCaption);
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  WrapLongWords(GTK_MESSAGE_DIALOG(box));
  // GTK 3 no longer shows the message type's icon by itself, and giving it one makes the box
  // a plain message: the type is set again so it still reads as an error box.
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_show(icon);
  g_object_set(box, "message-type", GTK_MESSAGE_ERROR, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  RunDialog(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  FinishPendingDrawing();
  return true;
}

}  // namespace

void ShowErrorBox(const std::string& text) {
  if (MessageBoxRecorder recorder = Recorder()) {
    recorder(kErrorCaption, text);
    return;
  }
  if (!DisplayLost() && !EndSignalled() &&
      (ShowGtkBox(text) ||
       SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kErrorCaption, text.c_str(), nullptr) == 0)) {
    return;
  }
  // Without a display (or after it went away) the box cannot appear, and once the program has
  // been told to end no box may hold the end up; the text must still reach the user.
  std::fprintf(stderr, "%s: %s\n", kErrorCaption, text.c_str());
}

void SetMessageBoxRecorder(MessageBoxRecorder recorder) {
  Recorder() = recorder;
}

}  // namespace sys
