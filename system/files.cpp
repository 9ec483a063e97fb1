#include "system/files.h"

#include "system/paths.h"

#include <dirent.h>
#include <limits.h>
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
constexpr const char* kBesideName = ".sorvane-XXXXXX";
constexpr const char* kTempFolder = "/tmp";  // where TMPDIR names none
constexpr const char* kKeptName = "sorvane-former-XXXXXX";
constexpr const char* kKeptCopyText = "Its former contents are kept in ";
constexpr mode_t kPermissionBits = 0777;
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

// Writes all of `data` at `offset`: in-place writes start over the old contents at 0.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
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
bool CopyContents(int from, int to) {
  return ReadPieces(from, [to](const char* data, size_t size, off_t offset) {
    return WriteAllAt(to, data, size, offset);
  });
}

// The mode open() would give a new file; mkstemp makes them private.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// `name` in the folder of `path`.
std::string InFolderOf(const std::string& path, const std::string& name) {
  std::string folder = RemoveFileSpec(path);
  if (folder.empty()) {
    return name;
  }
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether a failure to make or rename a file lies with its folder, whose file may still be
// written: no new file allowed there, a sticky folder's file of another owner, another device.
bool RefusedByFolder(int error) {
  return error == EACCES || error == EPERM || error == EXDEV;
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

// The name form of the new files this thread makes beside others while a NewFilesNamedAfter
// lives, else null. A plain pointer: files are still written at exit, after the thread's own
// objects are gone.
const std::string*& NamedAfterForm() {
  thread_local const std::string* form = nullptr;
  return form;
}

// Opens a new file with a short name of its own in the folder of `path`, which `newPath` then
// names: a target whose name nearly fills the system's limit of one name still gets one.
// -1 with errno on failure.
int OpenNewFile(const std::string& path, std::string& newPath) {
  const std::string* form = NamedAfterForm();
  newPath = InFolderOf(path, form != nullptr ? *form : kBesideName);
  return mkostemp(newPath.data(), O_CLOEXEC);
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

bool Discard(const std::string& path) {
  RemoveKeepingErrno(path);
  return false;
}

// What a write in place writes: the contents of the file `path` when one is named, else `bytes`.
struct Contents {
  std::string path;
  std::string_view bytes;
};

// How a write in place ended.
enum class InPlace {
  kWritten,
  kUntouched,  // it failed before the first byte of the file was written over
  kRestored,   // it failed, and the former contents are back
  kDamaged,    // it failed, and the file holds neither the former contents nor the new ones
};

// Where a failed write in place left the former contents of its target, which it could not put
// back; kept per thread, as errno, for the text that reports the failure.
struct KeptCopy {
  std::string target;
  std::string path;
};
thread_local KeptCopy gKeptCopy;

void NoteKeptCopy(const std::string& target, const std::string& path) {
  gKeptCopy = KeptCopy{target, path};
}

void ForgetKeptCopy(const std::string& target) {
  if (gKeptCopy.target == target) {
    gKeptCopy = KeptCopy{};
  }
}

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

// Writes `contents` over the plain file `target` in place, never truncating it first: room for
// them is set aside before the first byte is written, so a full disk is found while the file is
// whole, and the file is cut to their length at the end. When the writing fails, `former` (when
// given) is written back the same way. errno tells why the writing failed. A kill half-way
// leaves the file part new, part old.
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

// The file `from` written over the plain file `target` in place, where its folder refuses a
// rename: the former contents are first copied beside `from`, to `formerPath`, which PutBack
// puts back. On failure `from` is gone, and so is the copy once `target` is whole again; when
// the former contents could not be put back the copy stays, and FileErrorText names it.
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

// The whole contents of the plain file `path`; false with errno when it cannot be read.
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

// Keeps `former`, the contents of `target` that a failed write in place could not put back, in
// a new private file of the temp folder, which FileErrorText then names.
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

int OpenRegularFile(const std::string& path) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status;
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

std::string FinalPath(const std::string& path) {
  std::string final = path;
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    std::string target(PATH_MAX, '\0');
    ssize_t length = readlink(final.c_str(), target.data(), target.size());
    if (length <= 0) {
      return final;
    }
    target.resize(static_cast<size_t>(length));
    final = target.front() == '/' ? target : InFolderOf(final, target);
  }
  return final;  // a loop of links, which every later use of the path refuses (ELOOP)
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

std::string FileErrorText(const std::string& path) {
  std::string text = path + ": " + LastSystemErrorText();
  if (!gKeptCopy.path.empty() && gKeptCopy.target == FinalPath(path)) {
    text += "\n" + (kKeptCopyText + gKeptCopy.path);
  }
  return text;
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
