#include "system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace sys {
namespace {

constexpr const char* kFallbackFolder = "/tmp";

// The runtime folder is private to the user; /tmp is shared, so there the uid keeps users apart.
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return runtime;
  }
  return kFallbackFolder;
}

// Hex of the UTF-8 bytes: any title becomes a plain file name, with no '/' or "..".
std::string HexOf(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0F];
  }
  return hex;
}

}  // namespace

bool AcquireInstanceLock(const std::string& name) {
  std::string path = LockFolder() + "/sorvane-" + std::to_string(getuid()) + "-" + HexOf(name) + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Without a lock file there is no way to tell a second instance apart; do not refuse the start.
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    close(fd);
    return error != EWOULDBLOCK;
  }
  // The descriptor stays open on purpose: the lock lasts as long as the process.
  return true;
}

}  // namespace sys
