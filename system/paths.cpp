#include "system/paths.h"

namespace sys {
namespace {

constexpr char kSeparator = '/';

// Index where the last component starts.
size_t LastComponentStart(const std::string& path) {
  size_t slash = path.rfind(kSeparator);
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string RemoveExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < LastComponentStart(path)) {
    return path;
  }
  return path.substr(0, dot);
}

std::string RemoveFileSpec(const std::string& path) {
  size_t slash = path.rfind(kSeparator);
  if (slash == std::string::npos) {
    return "";
  }
  // The root keeps its slash so the result still names a folder.
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string FileTitle(const std::string& path) {
  return path.substr(LastComponentStart(path));
}

}  // namespace sys
