#include "system/files.h"

#include "system/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sys {
namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kNanosecondsPerFileTimeUnit = 100;
constexpr size_t kCopyBufferSize = 64 * 1024;

uint64_t FileTimeOf(const struct statx_timestamp& t) {
  return ToFileTime(t.tv_sec, t.tv_nsec);
}

// statx gives the birth time where the file system keeps one; elsewhere the last write stands in.
bool FillEntry(int dirFd, const char* path, int flags, FolderEntry& out) {
  struct statx st;
  if (statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    return false;
  }
  bool isFolder = S_ISDIR(st.stx_mode);
  out.attributes = isFolder ? kAttributeDirectory : kAttributeArchive;
  if ((st.stx_mode & S_IWUSR) == 0) {
    out.attributes |= kAttributeReadOnly;
  }
  out.size = isFolder ? 0 : st.stx_size;
  out.lastAccessTime = FileTimeOf(st.stx_atime);
  out.lastWriteTime = FileTimeOf(st.stx_mtime);
  out.creationTime = (st.stx_mask & STATX_BTIME) != 0 ? FileTimeOf(st.stx_btime) : out.lastWriteTime;
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool CopyContents(int from, int to) {
  char buffer[kCopyBufferSize];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got == 0;
    }
    if (!WriteAll(to, buffer, static_cast<size_t>(got))) {
      return false;
    }
  }
}

// Creates a new file named after `pattern` (its XXXXXX replaced) with `mode` and lets `fill`
// write it. On failure nothing is left behind and errno tells why.
template <typename Fill>
bool WriteNewFile(std::string& pattern, mode_t mode, Fill fill) {
  int out = mkostemp(pattern.data(), O_CLOEXEC);
  if (out < 0) {
    return false;
  }
  bool ok = fchmod(out, mode) == 0 && fill(out);
  int error = errno;
  if (close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    unlink(pattern.c_str());
    errno = error;
  }
  return ok;
}

// Fills a new file named after `pattern` with the contents of `in`, with the source's mode.
bool WriteNewCopy(int in, std::string& pattern) {
  struct stat source;
  if (fstat(in, &source) != 0) {
    return false;
  }
  if (S_ISDIR(source.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return WriteNewFile(pattern, source.st_mode & 0777, [in](int out) { return CopyContents(in, out); });
}

// The mode open() would give a new file; mkstemp makes them private.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string BesidePattern(const std::string& path) {
  return path + ".XXXXXX";
}

// Empties and removes the folder `name` inside `parentFd` without following any link.
bool DeleteTreeAt(int parentFd, const char* name) {
  int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (struct dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) {
      continue;
    }
    struct stat st;
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    bool removed = S_ISDIR(st.st_mode) ? DeleteTreeAt(fd, e->d_name) : unlinkat(fd, e->d_name, 0) == 0;
    ok = ok && removed;
  }
  closedir(dir);
  return ok && unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

bool CreateFolder(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0;
}

// The copy goes into a new file beside the target that then replaces it, so a copy that
// fails half-way leaves the old target whole.
bool CopyFileReplacing(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return false;
  }
  std::string temp = BesidePattern(to);
  bool ok = WriteNewCopy(in, temp);
  int error = errno;
  close(in);
  errno = error;
  return ok && RenameOver(temp, to);
}

bool WriteFileBeside(const std::string& path, std::string_view bytes, std::string& newPath) {
  newPath = BesidePattern(path);
  bool ok = WriteNewFile(newPath, NewFileMode(),
                         [bytes](int out) { return WriteAll(out, bytes.data(), bytes.size()); });
  if (!ok) {
    newPath.clear();
  }
  return ok;
}

bool RenameOver(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) {
    return true;
  }
  int error = errno;
  unlink(from.c_str());
  errno = error;
  return false;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string newPath;
  return WriteFileBeside(path, bytes, newPath) && RenameOver(newPath, path);
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& out) {
  out.clear();
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) {
    return false;
  }
  int fd = dirfd(dir);
  while (struct dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) {
      continue;
    }
    FolderEntry entry;
    entry.name = e->d_name;
    // A dangling link has no target to describe; it is listed as the link itself.
    if (FillEntry(fd, e->d_name, 0, entry) || FillEntry(fd, e->d_name, AT_SYMLINK_NOFOLLOW, entry)) {
      out.push_back(std::move(entry));
    }
  }
  closedir(dir);
  std::sort(out.begin(), out.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

bool StatPath(const std::string& path, FolderEntry& out) {
  if (!FillEntry(AT_FDCWD, path.c_str(), 0, out)) {
    return false;
  }
  out.name = FileTitle(path);
  return true;
}

bool DeleteFolderTree(const std::string& path) {
  // A trailing slash would make the system resolve a link named by the path; drop it first.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) {
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    return unlink(folder.c_str()) == 0;
  }
  return DeleteTreeAt(AT_FDCWD, folder.c_str());
}

bool FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::string GetCurrentFolder() {
  std::string folder(256, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) {
      return "";
    }
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

bool SetCurrentFolder(const std::string& path) {
  return chdir(path.c_str()) == 0;
}

uint64_t ToFileTime(int64_t seconds, int64_t nanoseconds) {
  int64_t since1601 = seconds + kSecondsFrom1601To1970;
  if (since1601 < 0) {
    return 0;
  }
  return static_cast<uint64_t>(since1601) * kFileTimeUnitsPerSecond +
         static_cast<uint64_t>(nanoseconds / kNanosecondsPerFileTimeUnit);
}

std::string LastSystemErrorText() {
  char buffer[256];
  return WithoutLineBreak(strerror_r(errno, buffer, sizeof buffer));
}

std::string WithoutLineBreak(std::string text) {
  for (char ending : {'\n', '\r'}) {
    if (!text.empty() && text.back() == ending) {
      text.pop_back();
    }
  }
  return text;
}

}  // namespace sys
