#include "tests/failing_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct Faults {
  struct stat file = {};  // the file aimed at; an inode of 0 aims at none
  int roomError = 0;
  int writeError = 0;
  int writeFailures = 0;
};

Faults gFaults;

void Aim(const std::string& path) {
  if (stat(path.c_str(), &gFaults.file) != 0) {
    gFaults.file = {};
  }
}

bool Aimed(int fd) {
  struct stat status;
  return gFaults.file.st_ino != 0 && fstat(fd, &status) == 0 && status.st_dev == gFaults.file.st_dev &&
         status.st_ino == gFaults.file.st_ino;
}

}  // namespace

void FailRoomFor(const std::string& path, int error) {
  Aim(path);
  gFaults.roomError = error;
}

void FailWritesTo(const std::string& path, int error, int count) {
  Aim(path);
  gFaults.writeError = error;
  gFaults.writeFailures = count;
}

void StopFailingWrites() {
  gFaults = Faults{};
}

// These take the place of the C library's own for the whole test program.
extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  if (gFaults.writeFailures > 0 && Aimed(fd)) {
    --gFaults.writeFailures;
    syscall(SYS_pwrite64, fd, data, size / 2, offset);
    errno = gFaults.writeError;
    return -1;
  }
  return syscall(SYS_pwrite64, fd, data, size, offset);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (gFaults.roomError != 0 && Aimed(fd)) {
    errno = gFaults.roomError;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fallocate, fd, mode, offset, length));
}
