// Full paths and the search for the archive that stands for one of a path's folders.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_path_layer.h"
#include "system/files.h"

namespace archive {
namespace {

// An extension with more letters is looked for in its own case only: each letter doubles the tries.
constexpr size_t kMostCaseLetters = 8;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Opens the archive `candidate` whose extension, its last `extensionLength` bytes, may differ
// from the one set in the case of its letters, as a file system that ignores case would find
// it: as set first, then in every other case. `candidate` then names the one opened.
int OpenInAnyCase(ArchiveCache& cache, std::string& candidate, size_t extensionLength, const char* keyString) {
  int index = cache.Open(-1, candidate, keyString, 0, 0);
  std::vector<size_t> letters;
  for (size_t i = candidate.size() - extensionLength; i < candidate.size(); ++i) {
    if (IsAsciiLetter(candidate[i])) {
      letters.push_back(i);
    }
  }
  if (letters.size() > kMostCaseLetters) {
    return index;
  }
  constexpr char kCaseBit = 'a' - 'A';
  for (uint32_t flips = 1; index < 0 && flips < (1u << letters.size()); ++flips) {
    std::string variant = candidate;
    for (size_t bit = 0; bit < letters.size(); ++bit) {
      if ((flips & (1u << bit)) != 0) {
        variant[letters[bit]] ^= kCaseBit;
      }
    }
    index = cache.Open(-1, variant, keyString, 0, 0);
    if (index >= 0) {
      candidate = variant;
    }
  }
  return index;
}

}  // namespace

std::string ArchivePathLayer::MakeFullPath(const char* path) {
  if (path == nullptr) {
    return sys::GetCurrentFolder();
  }
  // Built without a trailing '/'; empty stands for the root. Absolute paths, which the
  // programs use, spare the system call for the current folder.
  std::string full;
  if (!IsSeparator(path[0])) {
    full = sys::GetCurrentFolder();
    if (!full.empty() && full.back() == '/') {
      full.pop_back();
    }
  }
  const char* at = path;
  while (*at != 0) {
    while (IsSeparator(*at)) {
      ++at;
    }
    if (*at == 0) {
      break;
    }
    const char* start = at;
    while (*at != 0 && !IsSeparator(*at)) {
      ++at;
    }
    std::string_view component(start, at - start);
    // The last component is the file's own name, kept even when it is "." or "..".
    bool last = *at == 0;
    if (!last && component == ".") {
      continue;
    }
    if (!last && component == "..") {
      size_t parent = full.rfind('/');
      full.erase(parent == std::string::npos ? 0 : parent);  // the root stays the root
      continue;
    }
    full += '/';
    full += component;
  }
  return full.empty() ? "/" : full;
}

int ArchivePathLayer::FindArchiveForPath(const char* path, std::string* archivePath,
                                         std::string* entryPath) {
  ArchivePathLayerState& layer = State();
  const std::string full = MakeFullPath(path);
  const char* keyString = layer.keySet != 0 ? layer.keyString.c_str() : nullptr;
  int index = -1;
  size_t folderLength = layer.lastFolderLength;
  if (folderLength != 0 && full.size() > folderLength && full[folderLength] == '/' &&
      SamePathIgnoringCase(full, layer.lastArchivePath, folderLength)) {
    index = layer.cache.Open(layer.lastArchiveIndex, layer.lastArchivePath, keyString, 0, 0);
    if (index < 0) {
      return -1;
    }
  } else {
    // Every folder on the path is a candidate, the shallowest first; the file's own name never.
    const std::string& extension =
        layer.extension.empty() ? std::string(kDefaultArchiveExtension) : layer.extension;
    size_t separator = 0;
    while (index < 0) {
      separator = full.find('/', separator + 1);
      if (separator == std::string::npos) {
        return -1;
      }
      std::string candidate = full.substr(0, separator) + '.' + extension;
      index = OpenInAnyCase(layer.cache, candidate, extension.size(), keyString);
      if (index >= 0) {
        layer.lastArchivePath = candidate;
        layer.lastFolderLength = separator;
        layer.lastArchiveIndex = index;
      }
    }
    folderLength = separator;
  }
  if (archivePath != nullptr) {
    *archivePath = layer.lastArchivePath;
  }
  if (entryPath != nullptr) {
    *entryPath = full.substr(folderLength + 1);
  }
  return index;
}

}  // namespace archive
