// Writing files so that a failure half-way leaves the older file whole: a new file beside the
// target takes its place, or, where the folder takes no new file, the target is written in place.
#include "system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system/file_steps.h"
#include "system/in_place_writes.h"

namespace sys {
namespace {

// The mode open() would give a new file; mkstemp makes them private.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether a failure to make or rename a file lies with its folder, whose file may still be
// written: no new file allowed there, a sticky folder's file of another owner, another device.
bool RefusedByFolder(int error) {
  return error == EACCES || error == EPERM || error == EXDEV;
}

// Gives a new file the mode of the file `target` that it is to replace, and its owner and group
// where the process may set them; with no such file, the mode open() gives a new file.
bool TakeOver(int fd, const std::string& target) {
  struct stat status;
  if (stat(target.c_str(), &status) != 0) {
    return fchmod(fd, NewFileMode()) == 0;
  }
  // Only root may give a file away; a member of the file's group may still keep that.
  static_cast<void>(fchown(fd, status.st_uid, status.st_gid) == 0 ||
                    fchown(fd, static_cast<uid_t>(-1), status.st_gid) == 0);
  return fchmod(fd, status.st_mode & kPermissionBits) == 0;
}

// Gives the copy `path` the last-write time of the file `in`, as a copy keeps it. A copy whose
// time cannot be set is still whole, so that is no failure.
void KeepModificationTime(int in, const std::string& path) {
  struct stat source;
  if (fstat(in, &source) == 0) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}

// Whether opening `path` for writing would be allowed: a file that may not be written is not
// replaced either, nor is anything but a plain file (a folder gives EISDIR). A missing file may be.
bool MayReplace(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

// The copy goes into a new file beside the target that then replaces it, so a copy that
// fails half-way leaves the old target whole.
bool CopyFileReplacing(const std::string& from, const std::string& to, std::string* failedPath) {
  int in = OpenRegularFile(from);
  if (in < 0) {
    if (failedPath != nullptr) {
      *failedPath = from;
    }
    return false;
  }
  std::string temp;
  bool ok = WriteNewCopy(in, to, temp);
  if (ok) {
    KeepModificationTime(in, temp);
  }
  CloseKeepingErrno(in);
  ok = ok && RenameOver(temp, to);
  if (!ok && failedPath != nullptr) {
    *failedPath = to;
  }
  return ok;
}

bool WriteFileBeside(const std::string& path, std::string_view bytes, std::string& newPath) {
  int out = CreateFileBeside(path, newPath);
  bool ok = out >= 0 &&
            FillNewFile(out, newPath, [bytes](int fd) { return WriteAllAt(fd, bytes.data(), bytes.size(), 0); });
  if (!ok) {
    newPath.clear();
  }
  return ok;
}

int CreateFileBeside(const std::string& path, std::string& newPath) {
  const std::string target = FinalPath(path);
  int fd = OpenNewFile(target, newPath);
  if (fd < 0 && RefusedByFolder(errno) && target != path) {
    fd = OpenNewFile(path, newPath);  // beside the link, to be copied in place
  }
  if (fd >= 0 && !TakeOver(fd, target)) {
    CloseKeepingErrno(fd);
    Discard(newPath);
    return -1;
  }
  return fd;
}

NewFilesNamedAfter::NewFilesNamedAfter(const std::string& stem)
    : form_(stem + "." + std::string(kUniqueLetterCount, 'X')), previous_(NamedAfterForm()) {
  NamedAfterForm() = &form_;
}

NewFilesNamedAfter::~NewFilesNamedAfter() {
  NamedAfterForm() = previous_;
}

bool RenameOver(const std::string& from, const std::string& to) {
  const std::string target = FinalPath(to);
  ForgetKeptCopy(target);
  if (!MayReplace(target)) {
    return Discard(from);
  }
  if (rename(from.c_str(), target.c_str()) == 0) {
    return true;
  }
  if (!RefusedByFolder(errno) || !FileExists(target)) {
    return Discard(from);
  }
  std::string former;
  if (!ReplaceInPlaceKeepingFormer(from, target, former)) {
    return false;
  }
  unlink(former.c_str());
  return true;
}

bool RenameKeepingFormer(const std::string& from, const std::string& to, std::string& formerPath) {
  formerPath.clear();
  const std::string target = FinalPath(to);
  ForgetKeptCopy(target);
  if (!FileExists(target)) {
    return RenameOver(from, to);  // nothing to keep
  }
  if (!MayReplace(target)) {
    return Discard(from);
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    formerPath = from;
    return true;
  }
  if (RefusedByFolder(errno)) {
    return ReplaceInPlaceKeepingFormer(from, target, formerPath);
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return Discard(from);
  }
  // A file system that cannot exchange two names: the former file is moved aside first, so
  // for a moment neither is in place.
  std::string aside;
  int fd = OpenNewFile(target, aside);
  if (fd < 0) {
    return Discard(from);
  }
  close(fd);
  if (rename(target.c_str(), aside.c_str()) != 0) {
    Discard(aside);
    return Discard(from);
  }
  if (rename(from.c_str(), target.c_str()) != 0) {
    int error = errno;
    rename(aside.c_str(), target.c_str());
    errno = error;
    return Discard(from);
  }
  formerPath = aside;
  return true;
}

bool PutBack(const std::string& formerPath, const std::string& to) {
  const std::string target = FinalPath(to);
  if (rename(formerPath.c_str(), target.c_str()) == 0) {
    return true;
  }
  int refusal = errno;
  if (RefusedByFolder(refusal) && FileExists(target)) {
    if (OverwriteInPlace(target, Contents{formerPath, {}}, nullptr) == InPlace::kWritten) {
      unlink(formerPath.c_str());
      return true;
    }
  } else {
    errno = refusal;
  }
  NoteKeptCopy(target, formerPath);
  return false;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string newPath;
  if (WriteFileBeside(path, bytes, newPath)) {
    return RenameOver(newPath, path);
  }
  // No folder takes a new file, but the file itself may be written: in place.
  int refusal = errno;
  const std::string target = FinalPath(path);
  if (!RefusedByFolder(refusal) || !FileExists(target)) {
    errno = refusal;
    return false;
  }
  std::string former;
  if (!MayReplace(target) || !ReadWhole(target, former)) {
    return false;
  }
  const Contents formerContents{{}, former};
  InPlace outcome = OverwriteInPlace(target, Contents{{}, bytes}, &formerContents);
  if (outcome == InPlace::kDamaged) {
    KeepInTempFolder(target, former);
  }
  return outcome == InPlace::kWritten;
}

}  // namespace sys
