#include "system/owned_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "system/file_steps.h"
#include "system/files.h"
#include "system/paths.h"

namespace sys {
namespace {

bool IsUniqueLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `prefix` followed by exactly the unique letters: a folder of the form.
bool IsOwnedName(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + kUniqueLetterCount && name.substr(0, prefix.size()) == prefix &&
         std::all_of(name.begin() + prefix.size(), name.end(), IsUniqueLetter);
}

// "<owned>.XXXXXX": an entry made for the folder `owned` while it was held.
bool IsNamedAfter(std::string_view name, std::string_view owned) {
  return name.size() == owned.size() + 1 + kUniqueLetterCount && name.substr(0, owned.size()) == owned &&
         name[owned.size()] == '.' && std::all_of(name.begin() + owned.size() + 1, name.end(), IsUniqueLetter);
}

// A folder with everything in it; a file or a link alone.
void RemoveEntry(const std::string& path) {
  if (!DeleteFolderTree(path)) {
    unlink(path.c_str());
  }
}

// The mark of the folder `name` when nobody holds it, taken so that no run can take it while
// the folder is removed; -1 when a process holds it or it cannot be told.
int TakeDeadMark(int folderFd, const char* name) {
  int mark = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (mark >= 0 && flock(mark, LOCK_EX | LOCK_NB) != 0) {
    close(mark);
    return -1;
  }
  return mark;
}

}  // namespace

OwnedFolder::~OwnedFolder() {
  if (!path_.empty()) {
    DeleteFolderTree(path_);
  }
  if (mark_ >= 0) {
    close(mark_);
  }
}

bool OwnedFolder::Create(const std::string& path, const std::string& prefix) {
  std::string made = InFolderOf(path, prefix + std::string(kUniqueLetterCount, 'X'));
  if (mkdtemp(made.data()) == nullptr) {
    return false;
  }
  int mark = open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (mark < 0) {
    int error = errno;
    rmdir(made.c_str());
    errno = error;
    return false;
  }
  // A clean-up that took the folder for a dead one's in the moment before this lock removes it,
  // empty, before the lock is had; every later step in it then fails as in a vanished folder.
  while (flock(mark, LOCK_EX) != 0 && errno == EINTR) {
  }
  path_ = made;
  mark_ = mark;
  return true;
}

void RemoveDeadOwnedFolders(const std::string& path, const std::string& prefix) {
  const std::string folder = RemoveFileSpec(path);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> owned;
  std::vector<std::string> others;  // of the prefix, perhaps named after an owned folder
  while (struct dirent* e = readdir(dir)) {
    std::string_view name = e->d_name;
    if (IsOwnedName(name, prefix)) {
      owned.emplace_back(name);
    } else if (name.substr(0, prefix.size()) == prefix) {
      others.emplace_back(name);
    }
  }
  for (const std::string& name : owned) {
    int mark = TakeDeadMark(dirfd(dir), name.c_str());
    if (mark < 0) {
      continue;
    }
    // The folder goes last: a clean-up cut short still leaves it to tell the rest by.
    for (const std::string& other : others) {
      if (IsNamedAfter(other, name)) {
        RemoveEntry(InFolderOf(path, other));
      }
    }
    DeleteFolderTree(InFolderOf(path, name));
    close(mark);
  }
  closedir(dir);
}

}  // namespace sys
