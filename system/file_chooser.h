// The desktop's common Open and Save dialogs: GTK's file chooser, run modally.
// Tests install a scripted chooser that answers in place of the user.
#pragma once
#include <string>
#include <vector>

namespace sys {

struct FileChooserFilter {
  std::string description;
  std::string patterns;  // Windows style, ';' between patterns: "*.wav;*.mp3"; "*.*" is every file
};

enum class FileChooserAction { Open, Save };

struct FileChooserRequest {
  FileChooserAction action = FileChooserAction::Open;
  std::string title;
  std::vector<FileChooserFilter> filters;  // the first one is selected
  std::string defaultExtension;            // without the dot; empty for none
  std::string initialFolder;               // empty leaves the folder to the chooser
  void* ownerWindow = nullptr;             // the SDL_Window the dialog stays above, or null
};

// True with the chosen full path in `path`; false, `path` empty, when the user cancelled or
// no dialog could be shown. A name without an extension gets `defaultExtension` (Open keeps an
// existing file as it is); Save asks before it names an existing file, Open before it names
// a file that does not exist.
bool RunFileChooser(const FileChooserRequest& request, std::string& path);

// `path` with ".extension" appended when its last component has no extension of its own.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Answers in place of the user: same contract as RunFileChooser. nullptr restores the dialog.
using ScriptedFileChooser = bool (*)(const FileChooserRequest& request, std::string& path);
void SetScriptedFileChooser(ScriptedFileChooser chooser);

}  // namespace sys
