// Writes over a file in place, for folders that take no new file beside it; for system's own
// sources, not its users.
#pragma once
#include <string>
#include <string_view>

namespace sys {

// What a write in place writes: the contents of the file `path` when one is named, else `bytes`.
struct Contents {
  std::string path;
  std::string_view bytes;
};

// How a write in place ended.
enum class InPlace {
  kWritten,
  kUntouched,  // it failed before the first byte of the file was written over
  kRestored,   // it failed, and the former contents are back
  kDamaged,    // it failed, and the file holds neither the former contents nor the new ones
};

// Writes `contents` over the plain file `target` in place, never truncating it first: room for
// them is set aside before the first byte is written, so a full disk is found while the file is
// whole, and the file is cut to their length at the end. When the writing fails, `former` (when
// given) is written back the same way. errno tells why the writing failed. A kill half-way
// leaves the file part new, part old.
InPlace OverwriteInPlace(const std::string& target, const Contents& contents, const Contents* former);

// The file `from` written over the plain file `target` in place, where its folder refuses a
// rename: the former contents are first copied beside `from`, to `formerPath`, which PutBack
// puts back. On failure `from` is gone, and so is the copy once `target` is whole again; when
// the former contents could not be put back the copy stays, and FileErrorText names it.
bool ReplaceInPlaceKeepingFormer(const std::string& from, const std::string& target, std::string& formerPath);

// The whole contents of the plain file `path`; false with errno when it cannot be read.
bool ReadWhole(const std::string& path, std::string& contents);

// Keeps `former`, the contents of `target` that a failed write in place could not put back, in
// a new private file of the temp folder, which FileErrorText then names.
void KeepInTempFolder(const std::string& target, std::string_view former);

// Where a failed write in place left the former contents of `target`, which it could not put
// back; empty when nothing is kept. Noted per thread, as errno, for the text that reports it.
std::string KeptCopyOf(const std::string& target);
void NoteKeptCopy(const std::string& target, const std::string& path);
void ForgetKeptCopy(const std::string& target);

}  // namespace sys
