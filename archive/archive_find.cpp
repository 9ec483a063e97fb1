/*
 * Lists the entries of one archive directory whose names match a wildcard pattern. FindFirst
 * splits the pattern into a directory part and a name part and upper-cases ASCII letters outside
 * lead-byte pairs. It resolves the directory through ChangeDirectory, then restores the reader's
 * current directory, and asks NextMatch for the first hit. The returned state keeps nextIndex one
 * past that hit, so each later NextMatch call resumes the walk over the virtual "." and ".."
 * entries and then the directory's consecutive file-table records. Names are matched by their
 * search form and reported by their disk name in UTF-8.
 */
#include "archive/archive_find.h"

#include <cstring>
#include <ctime>


namespace archive {
namespace {

constexpr int64_t kFileTimeTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
// With a parent, index 0 is "." and 1 is ".."; the root has only ".", so its entries start at
// index 1.
constexpr int kFirstEntryIndex = 2;  // below the root; the root has no ".."

bool IsSeparator(uint8_t byte) {
  return byte == '\\' || byte == '/';
}

// Bytes of a zero-padded name field up to its first zero.
std::string_view FieldText(const uint8_t* field, size_t capacity) {
  const void* end = std::memchr(field, 0, capacity);
  // A field with no zero byte uses its whole capacity.
  size_t length = end != nullptr ? static_cast<const uint8_t*>(end) - field : capacity;
  return {reinterpret_cast<const char*>(field), length};
}

// The name in UTF-8 when it converts and fits the kit's record.
bool SetInfoName(ArchiveCharset charset, std::string_view archiveText, kit::FileInfo& info) {
  std::string utf8;
  if (!FromArchiveText(charset, archiveText, utf8) || utf8.size() >= sizeof info.name) {
    return false;
  }
  std::memcpy(info.name, utf8.c_str(), utf8.size() + 1);
  return true;
}

}  // namespace

// Every file time, up to the year 58000 or so, lies in the C library's calendar and in the
// record's 16-bit year.
kit::LocalDateTime ToLocalDateTime(uint64_t fileTime) {
  // Ticks below a whole second are dropped; for example 116444736000000000 ticks give 11644473600
  // seconds, which becomes 0, the Unix epoch.
  std::time_t seconds =
      static_cast<std::time_t>(fileTime / kFileTimeTicksPerSecond) - kSecondsFrom1601To1970;
  std::tm local{};
  localtime_r(&seconds, &local);
  return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
          static_cast<uint16_t>(local.tm_mday),        static_cast<uint16_t>(local.tm_hour),
          static_cast<uint16_t>(local.tm_min),         static_cast<uint16_t>(local.tm_sec),
          0};
}

void ArchiveReader::SplitPath(std::string_view pathPattern, std::string* fileName,
                              std::string* directoryPart) const {
  size_t split = std::string_view::npos;
  // The last separator or ':' wins; for example "DATA\\*.BMP" gives "*.BMP" and "DATA". A lead
  // byte skips its partner, so a second byte equal to '\\' is never taken for a separator.
  for (size_t i = 0; i < pathPattern.size(); ++i) {
    auto byte = static_cast<uint8_t>(pathPattern[i]);
    if (IsLeadByte(charset, byte) && i + 1 < pathPattern.size()) {
      ++i;
    } else if (IsSeparator(byte) || byte == ':') {
      split = i;
    }
  }
  if (fileName != nullptr) {
    *fileName = split == std::string_view::npos ? pathPattern : pathPattern.substr(split + 1);
  }
  if (directoryPart != nullptr) {
    *directoryPart = split == std::string_view::npos ? "" : pathPattern.substr(0, split);
  }
}

// Returns 0 on a match and -1 otherwise; lead-byte pairs are compared as two literal bytes. For
// example "A.TXT" against "*.TXT": the star finds '.' at 1, so n becomes 2 and p becomes 2, and
// then "TXT" matches with both ends reached.
int ArchiveReader::MatchWildcard(std::string_view name, std::string_view pattern) const {
  auto onlyStars = [](std::string_view rest) {
    return rest.find_first_not_of('*') == std::string_view::npos;
  };
  // An empty name matches only an empty pattern or one made only of stars.
  if (name.empty()) {
    return onlyStars(pattern) ? 0 : -1;
  }
  size_t n = 0;
  size_t p = 0;
  while (p < pattern.size()) {
    auto byte = static_cast<uint8_t>(pattern[p]);
    if (IsLeadByte(charset, byte) && p + 1 < pattern.size()) {
      if (name.compare(n, 2, pattern.substr(p, 2)) != 0) {
        return -1;
      }
      n += 2;
      p += 2;
    } else if (byte == '*') {
      if (onlyStars(pattern.substr(p))) {
        return 0;
      }
      // The pattern is not all stars here, so p lands on a real byte.
      p = pattern.find_first_not_of('*', p);
      // No backtracking: the first occurrence of the byte after the stars is taken, even '?'.
      size_t found = name.find(pattern[p], n);
      if (found == std::string_view::npos) {
        return -1;
      }
      n = found + 1;
      ++p;
    } else {
      // name[n] is in range because the loop returns as soon as n reaches the end of the name.
      if (byte != '?' && name[n] != pattern[p]) {
        return -1;
      }
      ++n;
      ++p;
    }
    // A finished pattern needs a finished name; a finished name leaves nothing to match.
    if (p == pattern.size() || n == name.size()) {
      return p == pattern.size() && n == name.size() ? 0 : -1;
    }
  }
  return -1;
}

int ArchiveFindState::NextMatch(kit::FileInfo* info) {
  ArchiveDirectoryEntry listing = reader->DirectoryAt(directory);
  const bool hasParent = listing.parentOffset != kArchiveUnset;
  const int32_t firstEntry = hasParent ? kFirstEntryIndex : kFirstEntryIndex - 1;
  // For example, a root with 3 entries has candidates 0 to 3, and index 2 reads the record one
  // stride past firstEntryOffset.
  const int32_t candidates = firstEntry + static_cast<int32_t>(listing.entryCount);
  for (; nextIndex < candidates; ++nextIndex) {
    if (nextIndex < firstEntry) {
      std::string_view name = nextIndex == 0 ? "." : "..";
      if (reader->MatchWildcard(name, pattern) != 0) {
        continue;
      }
      if (info != nullptr) {
        *info = {};
        std::memcpy(info->name, name.data(), name.size());
        info->isDirectory = 1;
      }
      return 0;
    }
    uint32_t offset = listing.firstEntryOffset +
                      static_cast<uint32_t>(nextIndex - firstEntry) * reader->EntryStride();
    ArchiveFileEntry entry = reader->FileEntryAt(offset);
    ArchiveNameView name = reader->NameAt(entry.nameOffset);
    // Both name fields are 4 bytes per unit, so one size bounds both reads.
    size_t fieldSize = size_t{kArchiveAlignment} * name.unitCount;
    if (reader->MatchWildcard(FieldText(name.searchForm, fieldSize), pattern) != 0) {
      continue;
    }
    // A name that UTF-8 cannot carry, or that overflows the record, is left out of listings.
    kit::FileInfo found{};
    if (!SetInfoName(reader->charset, FieldText(name.diskName, fieldSize), found)) {
      continue;
    }
    if (info != nullptr) {
      found.isDirectory = (entry.attributes & kAttributeDirectory) != 0 ? 1 : 0;
      found.size = entry.size;
      found.creationTime = ToLocalDateTime(entry.creationTime);
      found.lastWriteTime = ToLocalDateTime(entry.lastWriteTime);
      *info = found;
    }
    return 0;
  }
  return -1;
}

std::unique_ptr<ArchiveFindState> ArchiveReader::FindFirst(const char* pathPattern,
                                                           kit::FileInfo* info) {
  FinishLoad();
  if (!IsOpen()) {
    return nullptr;
  }
  std::string fileName;
  std::string directoryPart;
  SplitPath(pathPattern, &fileName, &directoryPart);
  // Upper-casing lets the pattern compare against the upper-case search form; trail bytes of
  // lead-byte pairs are left alone.
  for (std::string* part : {&fileName, &directoryPart}) {
    for (size_t i = 0; i < part->size(); ++i) {
      auto byte = static_cast<uint8_t>((*part)[i]);
      if (IsLeadByte(charset, byte)) {
        ++i;
      } else if (byte >= 'a' && byte <= 'z') {
        (*part)[i] = static_cast<char>(byte - ('a' - 'A'));
      }
    }
  }
  auto state = std::make_unique<ArchiveFindState>();
  state->reader = this;
  state->directory = currentDirectory;
  if (!directoryPart.empty()) {
    const uint32_t start = currentDirectory;
    // The walk moves currentDirectory. The saved start is put back whether or not the walk
    // succeeds, so a search never changes the reader's directory.
    int walked = ChangeDirectory(directoryPart.c_str(), 0, nullptr);
    state->directory = currentDirectory;
    currentDirectory = start;
    if (walked != 0) {
      return nullptr;
    }
  }
  state->pattern = fileName;
  if (state->NextMatch(info) != 0) {
    return nullptr;
  }
  // NextMatch leaves nextIndex on the match, so the next search starts after it.
  ++state->nextIndex;
  return state;
}

}  // namespace archive
