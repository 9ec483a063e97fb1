/*
 * Carries out the file-system services on POSIX calls and reports them in Windows terms: FillEntry
 * turns statx results into FolderEntry attributes and FILETIME values through ToFileTime, for both
 * ListFolder and StatPath. FinalPath follows symbolic links by hand so that the replacing
 * functions act on a link's target, and FileErrorText looks up a kept copy by that same final
 * path.
 */
#include "system/files.h"

#include <dirent.h>
#include <limits.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/file_steps.h"
#include "system/in_place_writes.h"
#include "system/paths.h"

namespace sys {
namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kNanosecondsPerFileTimeUnit = 100;
constexpr const char* kKeptCopyText = "Its former contents are kept in ";
constexpr int kMostLinksFollowed = 40;  // as many as the system follows in one path

uint64_t FileTimeOf(const struct statx_timestamp& t) {
  return ToFileTime(t.tv_sec, t.tv_nsec);
}

// statx gives the birth time where the file system keeps one; elsewhere the last write stands in.
bool FillEntry(int dirFd, const char* path, int flags, FolderEntry& out) {
  struct statx st;
  if (statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    return false;
  }
  // Anything not a folder, a link listed as itself included, is marked kAttributeArchive, and only
  // the owner's write bit decides read-only, whatever the group and other bits say.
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
    // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a link, so unlinkat removes the link
    // and leaves the tree it points to alone.
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    // `removed` is worked out before it joins `ok`, so one failed entry does not stop the rest
    // from being removed; the folder itself then stays, as its removal below runs only when every
    // entry went.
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

int OpenRegularFile(const std::string& path) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status;
  // Anything neither a plain file nor a folder, such as a FIFO, device or socket, ends with
  // EINVAL.
  int error = EINVAL;
  if (fstat(fd, &status) != 0) {
    error = errno;
  } else if (S_ISREG(status.st_mode)) {
    // Reads of a plain file wait as usual again.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  } else if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
  }
  close(fd);
  errno = error;
  return -1;
}

std::FILE* OpenRegularStream(const std::string& path) {
  int fd = OpenRegularFile(path);
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

std::string FinalPath(const std::string& path) {
  std::string final = path;
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    std::string target(PATH_MAX, '\0');
    // readlink fails on a name that is no link or does not exist, which ends the walk there; a
    // relative target is read from the link's folder, so a link /a/l holding b/c leads to /a/b/c.
    ssize_t length = readlink(final.c_str(), target.data(), target.size());
    if (length <= 0) {
      return final;
    }
    target.resize(static_cast<size_t>(length));
    final = target.front() == '/' ? target : InFolderOf(final, target);
  }
  return final;  // a loop of links, which every later use of the path refuses (ELOOP)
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
  // Flags 0 follow links, so the entry describes a link's target and a dangling link gives false.
  if (!FillEntry(AT_FDCWD, path.c_str(), 0, out)) {
    return false;
  }
  out.name = FileTitle(path);
  return true;
}

bool DeleteFolderTree(const std::string& path) {
  // A trailing slash would make the system resolve a link named by the path; drop it first.
  std::string folder = path;
  // The loop stops at one character, so "/" stays "/" while "a//" becomes "a".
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
  // getcwd fails with ERANGE while the buffer is too short; the buffer doubles from 256 bytes
  // until the path fits, and any other error gives an empty string.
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

// Times before 1601 give 0. Seconds 1 and nanoseconds 250 give (1 + 11644473600) * 10000000 + 2,
// the leftover 50 nanoseconds dropped by the integer division.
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
  // This char* form of strerror_r may return a text of its own instead of filling `buffer`, so its
  // return value is used, not the buffer.
  return WithoutLineBreak(strerror_r(errno, buffer, sizeof buffer));
}

std::string FileErrorText(const std::string& path) {
  std::string text = path + ": " + LastSystemErrorText();
  // The kept copy is looked up by the final path, the key under which PutBack notes it, so a link
  // and its target find the same copy.
  if (const std::string kept = KeptCopyOf(FinalPath(path)); !kept.empty()) {
    text += "\n" + (kKeptCopyText + kept);
  }
  return text;
}

std::string WithoutLineBreak(std::string text) {
  // '\n' is checked before '\r', so "\n\r" loses only its '\r'.
  for (char ending : {'\n', '\r'}) {
    if (!text.empty() && text.back() == ending) {
      text.pop_back();
    }
  }
  return text;
}

}  // namespace sys
