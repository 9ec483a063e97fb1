// File-system services with the Windows meanings the formats rely on: attributes, FILETIME.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeArchive = 0x20;  // a plain file
// The letters that make a new file's name its own: as many as the system puts in place of the
// X's that end a name pattern ([A-Za-z0-9]).
constexpr size_t kUniqueLetterCount = 6;

struct FolderEntry {
  std::string name;           // file name only, UTF-8
  uint32_t attributes = 0;    // kAttribute* bits
  uint64_t size = 0;
  uint64_t creationTime = 0;  // FILETIME: 100-ns intervals since 1601-01-01 UTC
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
};

// Creates one folder; false when it exists or cannot be made.
bool CreateFolder(const std::string& path);
// Opens a file read from outside for reading without ever waiting: a FIFO or a device named
// where a file should be is refused (EISDIR for a folder, EINVAL otherwise) instead of blocking
// the program in its open. -1 with errno on failure.
int OpenRegularFile(const std::string& path);
// OpenRegularFile as a C stream for binary reading; null with errno on failure.
std::FILE* OpenRegularStream(const std::string& path);
// Copies a file with its last-write time, replacing the target when it exists. On failure
// `failedPath`, when given, names the side that failed (`from` or `to`) and errno tells why.
bool CopyFileReplacing(const std::string& from, const std::string& to, std::string* failedPath = nullptr);
// The file that `path` finally names: symbolic links followed to their end, also to a file
// that does not exist yet. The functions below that replace a file replace that one, so a link
// stays a link and its target gets the new contents.
std::string FinalPath(const std::string& path);
// Writes `bytes` into a new file with a short name of its own beside the file `path` finally
// names, with that file's mode and, where the process may set them, its owner and group; where
// that folder takes no new file, beside `path` itself. `newPath` then names it. On failure
// nothing is left behind, `newPath` is empty and errno tells why.
bool WriteFileBeside(const std::string& path, std::string_view bytes, std::string& newPath);
// Opens a new empty file for writing, made as WriteFileBeside makes its files; `newPath` names
// it. -1 with errno on failure.
int CreateFileBeside(const std::string& path, std::string& newPath);
// While one lives, the new files that this thread makes beside others (the functions above and
// below) are named "<stem>.XXXXXX" instead of ".sorvane-XXXXXX", so that what a killed run left
// can be told as that run's.
class NewFilesNamedAfter {
 public:
  explicit NewFilesNamedAfter(const std::string& stem);
  ~NewFilesNamedAfter();
  NewFilesNamedAfter(const NewFilesNamedAfter&) = delete;
  NewFilesNamedAfter& operator=(const NewFilesNamedAfter&) = delete;

 private:
  std::string form_;
  const std::string* previous_;
};
// Renames `from` over the file `to` finally names; where that folder refuses the rename but the
// file may be written, `from` is written over it in place (see ReplaceFile). On failure `from` is
// removed and errno tells why. A `to` that this process may not write, or that is no plain file,
// is refused (EACCES, EISDIR for a folder, EINVAL otherwise) as opening it for writing would be.
bool RenameOver(const std::string& from, const std::string& to);
// RenameOver that keeps the file `to` named before: `formerPath` then names it (empty when there
// was none), and PutBack(formerPath, to) puts it back.
bool RenameKeepingFormer(const std::string& from, const std::string& to, std::string& formerPath);
// Puts the former file that RenameKeepingFormer kept back in place of `to`. On failure it stays
// where `formerPath` names it, errno tells why and FileErrorText(to) names it.
bool PutBack(const std::string& formerPath, const std::string& to);
// Writes the new contents beside `path` and renames them over it only when whole, so a failed
// write leaves the old file as it was. Where no file may be made beside it but the file itself
// may be written, it is written in place: room for the new contents is set aside first, so that
// a full disk leaves the file untouched, and a write that fails later puts the former contents
// back; should that fail too, they are kept in a file of their own that FileErrorText names.
// Only a kill half-way through a write in place leaves a file part new, part old.
bool ReplaceFile(const std::string& path, std::string_view bytes);
// Lists a folder sorted by name (byte order), without "." and "..". False when it cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& out);
// Fills the entry of one path (name is the last component). False when it does not exist.
bool StatPath(const std::string& path, FolderEntry& out);
// Deletes a folder and everything in it; symbolic links are removed, never followed.
bool DeleteFolderTree(const std::string& path);
bool FileExists(const std::string& path);

std::string GetCurrentFolder();
bool SetCurrentFolder(const std::string& path);

// FILETIME of a Unix time given in seconds and nanoseconds.
uint64_t ToFileTime(int64_t seconds, int64_t nanoseconds);

// The text of the last failed system call of this thread (errno), without a trailing line break.
std::string LastSystemErrorText();
// What a failure box says of a file: "<path>: <the system's text of the last error>", and on a
// second line where the file's former contents are kept when a failed write in place of this
// thread could not put them back.
std::string FileErrorText(const std::string& path);
// A system message as the error box shows it: one trailing line feed removed, then one
// trailing carriage return, so "text\r\n" loses both.
std::string WithoutLineBreak(std::string text);

}  // namespace sys
