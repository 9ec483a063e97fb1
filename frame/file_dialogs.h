// The common Open and Save dialogs as the programs use them, the folder a Save dialog
// starts in, and the bounded formatting of paths.
#pragma once
#include <cstddef>
#include <string>

#include "system/paths.h"
#include "system/text.h"

namespace frame {

struct FileDialogFilter {
  const char* description;
  const char* patterns;  // ';' between patterns
};

// What one kind of file offers in the dialogs: its filters (the first is selected) and the
// extension a bare name gets.
struct FileKind {
  const FileDialogFilter* filters;
  size_t filterCount;
  const char* defaultExtension;  // nullptr: none
};

inline constexpr FileDialogFilter kAllFilesFilter{"すべてのファイル(*.*)", "*.*"};
inline constexpr FileDialogFilter kPackageFilters[] = {{"パッケージファイル(*.svp)", "*.svp"}};
inline constexpr FileDialogFilter kWorkFilters[] = {{"作業ファイル(*.svw)", "*.svw"}};
inline constexpr FileDialogFilter kPictureFilters[] = {{"pngファイル(*.png)", "*.png"},
                                                      kAllFilesFilter};
inline constexpr FileDialogFilter kSoundFilters[] = {{"サウンドファイル", "*.wav;*.mp3;*.ogg"},
                                                    kAllFilesFilter};

// Exported packages (Save) and the viewer's packages (Open).
inline constexpr FileKind kPackageFiles{kPackageFilters, 1, "svp"};
// Work files, opened and saved under a name.
inline constexpr FileKind kWorkFiles{kWorkFilters, 1, "svw"};
// Figure, background, fashion item, face and word pictures.
inline constexpr FileKind kPictureFiles{kPictureFilters, 2, "png"};
// Background music: no extension is added to a bare name.
inline constexpr FileKind kSoundFiles{kSoundFilters, 2, nullptr};
// A dialog with no filter of its own offers every file.
inline constexpr FileKind kAnyFiles{nullptr, 0, nullptr};

constexpr const char* kOpenDialogTitle = "ファイルを開く";
constexpr const char* kSaveDialogTitle = "名前を付けて保存";

// Modal, over the kit's window. True with the chosen full path in `path`; false with `path`
// empty when the author cancelled or no dialog could be shown, and after the read-error box
// when the chosen path has no Shift-JIS form of at most sys::kTextFieldMaxBytes that reads
// back as itself (sys::FitsTextField).
bool ChooseOpenFile(std::string& path, const FileKind& kind);
// The same with the Save dialog, which starts in `startFolder` and asks before it names an
// existing file; a path that does not fit is refused with the box of a file that cannot be
// written ("File name too long", or for no Shift-JIS form "Invalid or incomplete multibyte or
// wide character").
bool ChooseSaveFile(std::string& path, const FileKind& kind, const std::string& startFolder);

// The record's last folder := the folder part of `path` ("/x/y/z.svp" gives "/x/y",
// "/z.svp" gives "/", a bare name ""). The record decides what a folder that does not fit does.
template <class FolderRecord>
void RememberFolder(const std::string& path, FolderRecord& record) {
  record.SetLastFolder(sys::RemoveFileSpec(path));
}

// printf into `path`. Answers the bytes its Shift-JIS form takes, or -1 with `path` empty
// when that form would not fit sys::kTextFieldMaxBytes or does not exist, so callers can refuse it.
int FormatPath(std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace frame
