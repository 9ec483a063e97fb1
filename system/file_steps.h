// The steps of reading and writing open files that the file functions share; for system's own
// sources, not its users.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace sys {

constexpr size_t kCopyBufferSize = 64 * 1024;
constexpr mode_t kPermissionBits = 0777;

// Writes all of `data` at `offset`: in-place writes start over the old contents at 0.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset);

// `name` in the folder of `path`.
std::string InFolderOf(const std::string& path, const std::string& name);

// A removal and a close that keep errno for the failure being reported.
void RemoveKeepingErrno(const std::string& path);
void CloseKeepingErrno(int fd);

// Removes `path` and answers false, errno kept: the end of a failed write of a new file.
bool Discard(const std::string& path);

// Hands the contents of the open file `in`, from its start, to `put` piece by piece.
template <typename Put>
bool ReadPieces(int in, Put put) {
  char buffer[kCopyBufferSize];
  for (off_t offset = 0;;) {
    ssize_t got = pread(in, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got == 0;
    }
    if (!put(buffer, static_cast<size_t>(got), offset)) {
      return false;
    }
    offset += got;
  }
}

// Copies the contents of the open file `from` into the open file `to`, both from their start.
bool CopyContents(int from, int to);

// The name form of the new files this thread makes beside others while a NewFilesNamedAfter
// lives, else null. A plain pointer: files are still written at exit, after the thread's own
// objects are gone.
const std::string*& NamedAfterForm();

// Opens a new file with a short name of its own in the folder of `path`, which `newPath` then
// names: a target whose name nearly fills the system's limit of one name still gets one.
// -1 with errno on failure.
int OpenNewFile(const std::string& path, std::string& newPath);

// Lets `fill` write the open file `out` and closes it; false with errno when either fails.
template <typename Fill>
bool FillAndClose(int out, Fill fill) {
  bool ok = fill(out);
  int error = errno;
  if (close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  errno = error;
  return ok;
}

// FillAndClose for the new file `newPath`, which a failure removes.
template <typename Fill>
bool FillNewFile(int out, const std::string& newPath, Fill fill) {
  if (FillAndClose(out, fill)) {
    return true;
  }
  RemoveKeepingErrno(newPath);
  return false;
}

// Fills a new file beside `to` with the contents of `in`, with the source's mode.
bool WriteNewCopy(int in, const std::string& to, std::string& newPath);

}  // namespace sys
