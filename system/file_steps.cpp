/*
 * Holds the low-level steps the writing functions share: full positional writes, piece-by-piece
 * copies, naming new files beside a target, and cleanups that keep errno for the failure being
 * reported. OpenNewFile names its files after the form NamedAfterForm holds for this thread, and
 * WriteNewCopy chains it with fchmod and FillNewFile so that a failed copy leaves no file behind.
 */
#include "system/file_steps.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "system/paths.h"

namespace sys {
namespace {

constexpr const char* kBesideName = ".sorvane-XXXXXX";

}  // namespace

bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    // A short write moves data, size and offset on by what it wrote, so 10 bytes written as 4 then
    // 6 land at offset and offset+4; EINTR retries the same call.
    ssize_t written = pwrite(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
    offset += written;
  }
  return true;
}

bool CopyContents(int from, int to) {
  return ReadPieces(from, [to](const char* data, size_t size, off_t offset) {
    return WriteAllAt(to, data, size, offset);
  });
}

std::string InFolderOf(const std::string& path, const std::string& name) {
  std::string folder = RemoveFileSpec(path);
  if (folder.empty()) {
    return name;
  }
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void RemoveKeepingErrno(const std::string& path) {
  int error = errno;
  unlink(path.c_str());
  errno = error;
}

void CloseKeepingErrno(int fd) {
  int error = errno;
  close(fd);
  errno = error;
}

bool Discard(const std::string& path) {
  RemoveKeepingErrno(path);
  return false;
}

const std::string*& NamedAfterForm() {
  thread_local const std::string* form = nullptr;
  return form;
}

int OpenNewFile(const std::string& path, std::string& newPath) {
  const std::string* form = NamedAfterForm();
  newPath = InFolderOf(path, form != nullptr ? *form : kBesideName);
  // mkostemp replaces the trailing X's inside newPath itself, so on success newPath names the file
  // it made; O_CLOEXEC keeps the descriptor from child processes.
  return mkostemp(newPath.data(), O_CLOEXEC);
}

bool WriteNewCopy(int in, const std::string& to, std::string& newPath) {
  struct stat source;
  if (fstat(in, &source) != 0) {
    return false;
  }
  int out = OpenNewFile(to, newPath);
  if (out < 0) {
    return false;
  }
  if (fchmod(out, source.st_mode & kPermissionBits) != 0) {
    close(out);
    RemoveKeepingErrno(newPath);
    return false;
  }
  return FillNewFile(out, newPath, [in](int to) { return CopyContents(in, to); });
}

}  // namespace sys
