// A work folder that a running process holds as its own, and the clean-up of those that dead
// processes left. The mark is a lock on the folder itself, which the system lets go when the
// process ends, however it ends: a folder that nobody holds is a dead run's. What the run makes
// beside others while it holds the folder is named after it (NewFilesNamedAfter), so it goes
// with the folder.
#pragma once
#include <string>

namespace sys {

class OwnedFolder {
 public:
  OwnedFolder() = default;
  OwnedFolder(const OwnedFolder&) = delete;
  OwnedFolder& operator=(const OwnedFolder&) = delete;
  // Deletes the folder with everything in it, then lets the mark go.
  ~OwnedFolder();

  // Makes a new folder, private to the user, named `prefix` and unique letters, in the folder
  // of `path`, and marks it. False with errno. Where the file system keeps no locks the folder
  // goes unmarked, and no clean-up can then take it for a dead run's either.
  bool Create(const std::string& path, const std::string& prefix);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int mark_ = -1;
};

// In the folder of `path`, removes every folder named `prefix` and unique letters that no
// process holds, together with the entries named after it ("<its name>.XXXXXX"). Anything of
// another name, and a held folder with what is named after it, is left alone.
void RemoveDeadOwnedFolders(const std::string& path, const std::string& prefix);

}  // namespace sys
