#include "archive/archive_mapping.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "system/files.h"

namespace archive {
namespace {

// Touching a mapped page that a truncation took away raises SIGBUS. A copy out of a mapping
// sets this guard, and the handler turns such a signal into a failed copy instead of a crash.
thread_local sigjmp_buf* tCopyGuard = nullptr;

struct sigaction& PreviousBusAction() {
  static struct sigaction previous;
  return previous;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  if (tCopyGuard != nullptr) {
    siglongjmp(*tCopyGuard, 1);
  }
  // Not a copy of ours: the signal goes where it went before. A default action is restored,
  // and the faulting access, run again on return, meets it.
  const struct sigaction& previous = PreviousBusAction();
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    sigaction(SIGBUS, &previous, nullptr);
  }
}

void InstallBusHandlerOnce() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    // Not blocked while handled: the jump out never returns to unblock it.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &PreviousBusAction()) == 0;
  }();
  (void)installed;
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modifiedSeconds = status.st_mtim.tv_sec;
  identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return identity;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modifiedSeconds == other.modifiedSeconds &&
         modifiedNanoseconds == other.modifiedNanoseconds;
}

bool IdentifyFile(const char* path, FileIdentity* identity) {
  struct stat status;
  if (stat(path, &status) != 0) {
    return false;
  }
  *identity = IdentityOf(status);
  return true;
}

std::unique_ptr<ArchiveMapping> ArchiveMapping::Map(const char* path) {
  int fd = sys::OpenRegularFile(path);
  if (fd < 0) {
    return nullptr;
  }
  struct stat status;
  if (fstat(fd, &status) != 0) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ArchiveMapping> mapping(new ArchiveMapping);
  mapping->identity_ = IdentityOf(status);
  mapping->size_ = static_cast<size_t>(status.st_size);
  if (mapping->size_ > 0) {
    void* bytes = mmap(nullptr, mapping->size_, PROT_READ, MAP_SHARED, fd, 0);
    if (bytes == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    mapping->bytes_ = static_cast<const uint8_t*>(bytes);
    InstallBusHandlerOnce();
  }
  // The mapping keeps the file itself alive; the descriptor is no longer needed.
  close(fd);
  return mapping;
}

ArchiveMapping::~ArchiveMapping() {
  if (bytes_ != nullptr) {
    munmap(const_cast<uint8_t*>(bytes_), size_);
  }
}

bool ArchiveMapping::Copy(uint64_t offset, void* out, size_t size) const {
  if (offset > size_ || size > size_ - offset) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) {
    tCopyGuard = nullptr;
    return false;
  }
  // The fences keep the compiler from dropping the guard as a store nobody reads.
  tCopyGuard = &guard;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(out, bytes_ + offset, size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tCopyGuard = nullptr;
  return true;
}

}  // namespace archive
