#include "system/in_place_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "system/file_steps.h"
#include "system/files.h"

namespace sys {
namespace {

constexpr const char* kTempFolder = "/tmp";  // where TMPDIR names none
constexpr const char* kKeptName = "sorvane-former-XXXXXX";

struct KeptCopy {
  std::string target;
  std::string path;
};
thread_local KeptCopy gKeptCopy;

// The length of `contents`; -1 with errno when a file's cannot be told.
off_t LengthOf(const Contents& contents) {
  if (contents.path.empty()) {
    return static_cast<off_t>(contents.bytes.size());
  }
  struct stat status;
  return stat(contents.path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Sets room aside for the first `length` bytes of the open file `fd` without changing its size,
// so that writing them over it cannot run out of space half-way.
bool ReserveRoom(int fd, off_t length) {
  if (length == 0) {
    return true;
  }
  struct stat before;
  if (fstat(fd, &before) != 0) {
    return false;
  }
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) {
    return true;
  }
  int error = errno;
  if (error == EOPNOTSUPP || error == ENOSYS) {
    // A file system that cannot set room aside: the bytes may only go where the file holds data
    // already, which a file system that writes in place overwrites without taking new room.
    if (lseek(fd, 0, SEEK_HOLE) >= length) {
      return true;
    }
    errno = EOPNOTSUPP;
    return false;
  }
  // Some file systems (ext4) keep what they set aside before they gave up, past the end of the
  // file, holding the last room of a full disk; cutting the file to its own size frees it.
  struct stat after;
  if (fstat(fd, &after) == 0 && after.st_blocks > before.st_blocks) {
    static_cast<void>(ftruncate(fd, after.st_size));
  }
  errno = error;
  return false;
}

// Writes `contents` over the open file `out` from its start, cuts the file to their `length`
// and flushes it, so that a failure shows while the former contents may still be put back.
bool WriteOver(int out, const Contents& contents, off_t length) {
  bool written = false;
  if (contents.path.empty()) {
    written = WriteAllAt(out, contents.bytes.data(), contents.bytes.size(), 0);
  } else if (int in = OpenRegularFile(contents.path); in >= 0) {
    written = CopyContents(in, out);
    CloseKeepingErrno(in);
  }
  return written && ftruncate(out, length) == 0 && fsync(out) == 0;
}

}  // namespace

InPlace OverwriteInPlace(const std::string& target, const Contents& contents, const Contents* former) {
  ForgetKeptCopy(target);
  const off_t length = LengthOf(contents);
  int out = length < 0 ? -1 : open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) {
    return InPlace::kUntouched;
  }
  if (!ReserveRoom(out, length)) {
    CloseKeepingErrno(out);
    return InPlace::kUntouched;
  }
  if (FillAndClose(out, [&contents, length](int fd) { return WriteOver(fd, contents, length); })) {
    return InPlace::kWritten;
  }
  int error = errno;
  bool restored = former != nullptr && OverwriteInPlace(target, *former, nullptr) == InPlace::kWritten;
  errno = error;
  return restored ? InPlace::kRestored : InPlace::kDamaged;
}

bool ReplaceInPlaceKeepingFormer(const std::string& from, const std::string& target, std::string& formerPath) {
  int in = OpenRegularFile(target);
  if (in < 0) {
    return Discard(from);
  }
  bool kept = WriteNewCopy(in, from, formerPath);
  CloseKeepingErrno(in);
  if (!kept) {
    formerPath.clear();
    return Discard(from);
  }
  const Contents former{formerPath, {}};
  InPlace outcome = OverwriteInPlace(target, Contents{from, {}}, &former);
  RemoveKeepingErrno(from);
  if (outcome == InPlace::kWritten) {
    return true;
  }
  if (outcome == InPlace::kDamaged) {
    NoteKeptCopy(target, formerPath);
  } else {
    RemoveKeepingErrno(formerPath);
  }
  formerPath.clear();
  return false;
}

bool ReadWhole(const std::string& path, std::string& contents) {
  int in = OpenRegularFile(path);
  if (in < 0) {
    return false;
  }
  bool read = ReadPieces(in, [&contents](const char* data, size_t size, off_t) {
    contents.append(data, size);
    return true;
  });
  CloseKeepingErrno(in);
  return read;
}

void KeepInTempFolder(const std::string& target, std::string_view former) {
  int error = errno;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : kTempFolder) + "/" + kKeptName;
  int out = mkostemp(path.data(), O_CLOEXEC);
  if (out >= 0 && FillNewFile(out, path, [former](int fd) {
        return WriteAllAt(fd, former.data(), former.size(), 0);
      })) {
    NoteKeptCopy(target, path);
  }
  errno = error;
}

std::string KeptCopyOf(const std::string& target) {
  return gKeptCopy.target == target ? gKeptCopy.path : std::string();
}

void NoteKeptCopy(const std::string& target, const std::string& path) {
  gKeptCopy = KeptCopy{target, path};
}

void ForgetKeptCopy(const std::string& target) {
  if (gKeptCopy.target == target) {
    gKeptCopy = KeptCopy{};
  }
}

}  // namespace sys
