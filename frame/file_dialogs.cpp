#include "frame/file_dialogs.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "frame/error_report.h"
#include "frame/screen_redraw.h"
#include "kit/kit.h"
#include "system/file_chooser.h"
#include "system/text.h"

namespace frame {
namespace {

// A chosen path that no record field can hold: an Open dialog's cannot be read, and a Save
// dialog's cannot be written, which its box says by the path and the reason.
void Refuse(sys::FileChooserAction action, const std::string& path) {
  if (action == sys::FileChooserAction::Open) {
    ShowFileReadError(path);
    return;
  }
  errno = sys::SjisLength(path) < 0 ? EILSEQ : ENAMETOOLONG;
  ShowFileError(path);
}

bool Choose(std::string& path, sys::FileChooserAction action, const char* title,
            const FileKind& kind, const std::string& initialFolder) {
  sys::FileChooserRequest request;
  request.action = action;
  request.title = title;
  for (size_t i = 0; i < kind.filterCount; ++i) {
    request.filters.push_back({kind.filters[i].description, kind.filters[i].patterns});
  }
  if (request.filters.empty()) {
    request.filters.push_back({kAllFilesFilter.description, kAllFilesFilter.patterns});
  }
  request.defaultExtension = kind.defaultExtension != nullptr ? kind.defaultExtension : "";
  request.initialFolder = initialFolder;
  request.ownerWindow = kit::GetMainWindowHandle();
  bool chosen = sys::RunFileChooser(request, path);
  kit::DropQueuedInput();
  // No caller may store a path that its record field cannot hold.
  if (chosen && !sys::FitsTextField(path)) {
    Refuse(action, path);
    path.clear();
    return false;
  }
  if (chosen) {
    RedrawScreen();  // what the path is chosen for may take long
  }
  return chosen;
}

}  // namespace

bool ChooseOpenFile(std::string& path, const FileKind& kind) {
  return Choose(path, sys::FileChooserAction::Open, kOpenDialogTitle, kind, "");
}

bool ChooseSaveFile(std::string& path, const FileKind& kind, const std::string& startFolder) {
  return Choose(path, sys::FileChooserAction::Save, kSaveDialogTitle, kind, startFolder);
}

int FormatPath(std::string& path, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  path.clear();
  if (length >= 0) {
    path.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(path.data(), path.size(), format, again);
    path.resize(static_cast<size_t>(length));
  }
  va_end(again);
  if (length < 0 || !sys::FitsTextField(path)) {
    path.clear();
    return -1;
  }
  return sys::SjisLength(path);
}

}  // namespace frame
