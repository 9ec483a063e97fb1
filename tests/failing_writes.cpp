/*
 * Replaces pwrite and fallocate for the whole test program so that writes to one chosen file can
 * fail on demand. FailRoomFor and FailWritesTo aim the single shared gFaults record at a file by
 * device and inode, and StopFailingWrites resets it. Calls on any other descriptor go straight to
 * the raw system calls.
 */
#include "tests/failing_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// A file aimed at by its device and inode; an inode of 0 aims at none.
struct Aim {
  struct stat file = {};

  void At(const std::string& path) {
    if (stat(path.c_str(), &file) != 0) {
      file = {};
    }
  }
  // Compares device and inode through fstat, so a descriptor opened under any name of the aimed
  // file matches.
  bool Hits(int fd) const {
    struct stat status;
    return file.st_ino != 0 && fstat(fd, &status) == 0 && status.st_dev == file.st_dev &&
           status.st_ino == file.st_ino;
  }
};

struct Faults {
  Aim room;
  int roomError = 0;
  Aim writes;
  int writeError = 0;
  int writeFailures = 0;
  off_t bytesBeforeFailing = 0;
};

Faults gFaults;

}  // namespace

void FailRoomFor(const std::string& path, int error) {
  gFaults.room.At(path);
  gFaults.roomError = error;
}

void FailWritesTo(const std::string& path, int error, int count, off_t after) {
  gFaults.writes.At(path);
  gFaults.writeError = error;
  gFaults.writeFailures = count;
  gFaults.bytesBeforeFailing = after;
}

void StopFailingWrites() {
  gFaults = Faults{};
}

// These take the place of the C library's own for the whole test program.
extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  if (gFaults.writeFailures == 0 || !gFaults.writes.Hits(fd)) {
    return syscall(SYS_pwrite64, fd, data, size, offset);
  }
  // With after at 100 and writes of 60 then 80 bytes, the first passes whole, the second writes
  // only 40 and returns 40, and the third fails.
  if (gFaults.bytesBeforeFailing > 0) {
    size_t part = std::min(size, static_cast<size_t>(gFaults.bytesBeforeFailing));
    ssize_t written = syscall(SYS_pwrite64, fd, data, part, offset);
    // A failed part write returns a negative count, which must not raise the remaining budget.
    gFaults.bytesBeforeFailing -= written > 0 ? written : 0;
    return written;
  }
  --gFaults.writeFailures;
  // Its result is ignored: only the half left in the file matters, and the caller sees -1.
  syscall(SYS_pwrite64, fd, data, size / 2, offset);
  errno = gFaults.writeError;
  return -1;
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (gFaults.roomError != 0 && gFaults.room.Hits(fd)) {
    errno = gFaults.roomError;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fallocate, fd, mode, offset, length));
}
