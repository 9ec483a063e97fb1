/*
 * Shows a file chooser for opening or saving and returns the chosen path, or calls a scripted
 * chooser instead when one is set. The GTK route starts GTK, builds the dialog with filters made
 * from Windows-style patterns, keeps it above the SDL window on X11, and loops: each accepted name
 * is completed with the default extension, then confirmed by a yes/no question when it would
 * overwrite or create a file, and a "no" shows the chooser again. The path is cleared before
 * either chooser runs and again when nothing was chosen.
 */
#include "system/file_chooser.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cctype>

#include "system/files.h"
#include "system/gtk_session.h"
#include "system/paths.h"

namespace sys {
namespace {

constexpr const char* kWindowsAllFiles = "*.*";
constexpr const char* kOverwriteQuestion = "%s は既に存在します。\n上書きしますか?";
constexpr const char* kCreateQuestion = "%s は存在しません。\n作成しますか?";

// While non-null this replaces the GTK dialog entirely.
ScriptedFileChooser& Script() {
  static ScriptedFileChooser script = nullptr;
  return script;
}

// Windows patterns ignore case and "*.*" names every file; GTK's globs do neither.
std::string GtkPattern(const std::string& windowsPattern) {
  // "*.*" becomes "*" so names without a dot are listed too; "*.PNG" takes the loop below and
  // gives "*.[pP][nN][gG]".
  if (windowsPattern == kWindowsAllFiles) {
    return "*";
  }
  std::string glob;
  for (char c : windowsPattern) {
    // The cast keeps bytes of non-ASCII text, which are negative as char, valid for isalpha.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      glob += '[';
      glob += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      glob += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

void AddFilters(GtkFileChooser* chooser, const std::vector<FileChooserFilter>& filters) {
  for (const FileChooserFilter& filter : filters) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, filter.description.c_str());
    size_t start = 0;
    // The <= lets the loop reach the text after the last ';'; "*.png;*.jpg" gives two patterns,
    // "*.png;" one, and an empty string none.
    while (start <= filter.patterns.size()) {
      size_t end = filter.patterns.find(';', start);
      if (end == std::string::npos) {
        end = filter.patterns.size();
      }
      std::string pattern = filter.patterns.substr(start, end - start);
      if (!pattern.empty()) {
        gtk_file_filter_add_pattern(gtkFilter, GtkPattern(pattern).c_str());
      }
      start = end + 1;
    }
    gtk_file_chooser_add_filter(chooser, gtkFilter);
    // The first filter in the list starts out selected.
    if (&filter == &filters.front()) {
      gtk_file_chooser_set_filter(chooser, gtkFilter);
    }
  }
}

// Keeps the dialog above the program's window where both live on the same X display.
void StayAbove(GtkWidget* dialog, void* ownerWindow) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  // Without an owner window or on a non-X11 display the dialog stays unowned.
  if (ownerWindow == nullptr || !GDK_IS_X11_DISPLAY(display)) {
    return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(ownerWindow), &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  // Realizing creates the dialog's GdkWindow, which gtk_widget_get_window returns for the
  // transient link.
  gtk_widget_realize(dialog);
  GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
  if (owner != nullptr) {
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), owner);
    g_object_unref(owner);
  }
#else
  (void)dialog;
  (void)ownerWindow;
#endif
}

// A yes/no question about the chosen file, over the chooser; "no" is the safe default.
bool AskAbout(GtkWidget* dialog, const std::string& title, const char* question,
              const std::string& path) {
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(dialog), GTK_DIALOG_MODAL,
                                          GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, question,
                                          FileTitle(path).c_str());
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(box), "はい(_Y)", GTK_RESPONSE_YES, "いいえ(_N)",
                         GTK_RESPONSE_NO, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
  bool yes = RunDialog(GTK_DIALOG(box)) == GTK_RESPONSE_YES;
  gtk_widget_destroy(box);
  return yes;
}

// Save asks before replacing a file; Open offers to create one that does not exist.
bool Confirmed(GtkWidget* dialog, const FileChooserRequest& request, const std::string& path) {
  // Save with a new name and Open with an existing one pass without a question.
  bool exists = FileExists(path);
  if (request.action == FileChooserAction::Save) {
    return !exists || AskAbout(dialog, request.title, kOverwriteQuestion, path);
  }
  return exists || AskAbout(dialog, request.title, kCreateQuestion, path);
}

// The file the user meant: Open keeps an existing file as chosen and otherwise looks for the
// name with the default extension, as Save always does.
std::string ChosenPath(const FileChooserRequest& request, const std::string& typed) {
  // Typing "notes" with extension "svw" opens "notes" when it exists and otherwise checks
  // "notes.svw"; Save always gets "notes.svw".
  if (request.action == FileChooserAction::Open && FileExists(typed)) {
    return typed;
  }
  return WithDefaultExtension(typed, request.defaultExtension);
}

bool RunGtkChooser(const FileChooserRequest& request, std::string& path) {
  if (!StartGtk()) {
    return false;
  }
  bool save = request.action == FileChooserAction::Save;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      request.title.c_str(), nullptr,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "キャンセル",
      GTK_RESPONSE_CANCEL, save ? "保存(_S)" : "開く(_O)", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, request.filters);
  if (!request.initialFolder.empty()) {
    gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
  }
  StayAbove(dialog, request.ownerWindow);

  bool chosen = false;
  // Cancel or closing the window ends the loop with nothing chosen; a refused confirmation shows
  // the chooser again.
  while (RunDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(chooser);
    if (name == nullptr) {
      break;
    }
    std::string candidate = ChosenPath(request, name);
    g_free(name);
    if (!Confirmed(dialog, request, candidate)) {
      continue;
    }
    path = candidate;
    chosen = true;
    break;
  }
  gtk_widget_destroy(dialog);
  FinishPendingDrawing();
  return chosen;
}

}  // namespace

bool RunFileChooser(const FileChooserRequest& request, std::string& path) {
  path.clear();
  bool chosen = Script() ? Script()(request, path) : RunGtkChooser(request, path);
  if (!chosen) {
    path.clear();
  }
  return chosen;
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  std::string name = FileTitle(path);
  // An empty extension, or a dot anywhere in FileTitle(path), returns the path unchanged; "save"
  // with "svw" gives "save.svw".
  if (extension.empty() || name.find('.') != std::string::npos) {
    return path;
  }
  return path + "." + extension;
}

void SetScriptedFileChooser(ScriptedFileChooser chooser) {
  Script() = chooser;
}

}  // namespace sys
