// Resolving entry paths: search names, directory walks and file look-ups.
#include <cstring>
#include <vector>

#include "archive/archive_reader.h"

namespace archive {
namespace {

bool IsSeparator(uint8_t byte) {
  return byte == '\\' || byte == '/';
}

uint8_t UpperAscii(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - ('a' - 'A')) : byte;
}

}  // namespace

// Builds the compared form of one path component, stopping at the terminator or a separator: ASCII
// letters are upper-cased, a lead byte and its follower are copied unchanged, and parity is the
// 16-bit wrapping sum of the stored bytes. Returns the component's byte length.
size_t ArchiveReader::MakeSearchName(const char* component,
                                     ArchiveSearchName* searchName) const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(component);
  uint16_t parity = 0;
  size_t length = 0;
  auto put = [&](uint8_t byte) {
    // Bytes past the buffer still count toward length and parity; such a name gets unit count 0,
    // which SameName never matches.
    if (length < kSearchFormCapacity) {
      searchName->searchForm[length] = byte;
    }
    parity = static_cast<uint16_t>(parity + byte);
    ++length;
  };
  while (bytes[length] != 0 && !IsSeparator(bytes[length])) {
    if (IsLeadByte(charset, bytes[length]) && bytes[length + 1] != 0) {
      uint8_t second = bytes[length + 1];
      put(bytes[length]);
      put(second);
    } else {
      put(UpperAscii(bytes[length]));
    }
  }
  // At least one zero byte always follows the name: a length of 0 gives one unit, and a length
  // equal to the alignment gives two.
  size_t units = (length + kArchiveAlignment) / kArchiveAlignment;
  bool fits = units * kArchiveAlignment <= kSearchFormCapacity;
  // Only the units compared are zero-filled behind the name.
  if (fits) {
    std::memset(searchName->searchForm + length, 0, units * kArchiveAlignment - length);
  }
  searchName->unitCount = fits ? static_cast<uint16_t>(units) : 0;
  searchName->parity = parity;
  return length;
}

// Unit count and parity reject most names before the memcmp, which also compares the zero padding,
// so a prefix never matches.
bool ArchiveReader::SameName(uint32_t nameOffset, const ArchiveSearchName& searchName) const {
  ArchiveNameView name = NameAt(nameOffset);
  return searchName.unitCount != 0 && name.unitCount == searchName.unitCount &&
         name.parity == searchName.parity &&
         std::memcmp(name.searchForm, searchName.searchForm,
                     size_t{kArchiveAlignment} * name.unitCount) == 0;
}

// Returns the first entry of the current directory whose kind and name match.
std::optional<ArchiveFileEntry> ArchiveReader::FindInCurrent(
    const ArchiveSearchName& searchName, bool directories) const {
  ArchiveDirectoryEntry listing = DirectoryAt(currentDirectory);
  for (uint32_t i = 0; i < listing.entryCount; ++i) {
    ArchiveFileEntry entry = FileEntryAt(listing.firstEntryOffset + i * EntryStride());
    bool isDirectory = (entry.attributes & kAttributeDirectory) != 0;
    if (isDirectory == directories && SameName(entry.nameOffset, searchName)) {
      return entry;
    }
  }
  return std::nullopt;
}

int ArchiveReader::EnterSubdirectory(const ArchiveSearchName& searchName) {
  FinishLoad();
  if (!IsOpen()) {
    return -1;
  }
  std::optional<ArchiveFileEntry> directory = FindInCurrent(searchName, true);
  if (!directory) {
    return -1;
  }
  // A directory entry's dataOffset is the offset of its directory record, the form that
  // DirectoryAt and currentDirectory use.
  currentDirectory = directory->dataOffset;
  return 0;
}

int ArchiveReader::ChangeDirectory(const char* directoryPath, int restoreOnFailure,
                                   ArchiveSearchName* lastName) {
  FinishLoad();
  if (!IsOpen()) {
    return -1;
  }
  std::string_view whole(directoryPath);
  // These whole-path forms are handled only alone; inside a longer path, '.' and '..' are looked
  // up as ordinary names.
  if (whole == ".") {
    return 0;
  }
  if (whole == "\\" || whole == "/") {
    currentDirectory = kRootDirectory;
    return 0;
  }
  if (whole == "..") {
    uint32_t parent = DirectoryAt(currentDirectory).parentOffset;
    if (parent == kArchiveUnset) {
      return -1;
    }
    currentDirectory = parent;
    return 0;
  }

  ArchiveSearchName name;
  const uint32_t start = currentDirectory;
  const char* at = directoryPath;
  while (true) {
    size_t length = MakeSearchName(at, &name);
    // Updated for every component, so after a failure it holds the name that could not be entered.
    if (lastName != nullptr) {
      *lastName = name;
    }
    // An empty component before a separator (a leading one, or one between doubled separators)
    // restarts the walk at the root.
    if (length == 0 && IsSeparator(at[0])) {
      currentDirectory = kRootDirectory;
    } else if (EnterSubdirectory(name) != 0) {
      if (restoreOnFailure != 0) {
        currentDirectory = start;
      }
      return -1;
    }
    at += length;
    // Ends with success at the terminator, or when a single trailing separator is all that is
    // left.
    if (at[0] == 0 || at[1] == 0) {
      return 0;
    }
    ++at;
  }
}

std::optional<ArchiveFileEntry> ArchiveReader::FindFile(const char* entryPath) {
  FinishLoad();
  if (!IsOpen()) {
    return std::nullopt;
  }
  const uint32_t start = currentDirectory;
  ArchiveSearchName name;
  size_t length = MakeSearchName(entryPath, &name);
  std::optional<ArchiveFileEntry> found;
  bool oneName = entryPath[length] == 0;
  // A walk that passes every component named a directory; where it stops is the file's name.
  if (oneName || ChangeDirectory(entryPath, 0, &name) != 0) {
    // For "a\b\c.txt" the walk enters a and b, fails on c.txt, and leaves the directory at b with
    // name holding the search form of C.TXT.
    found = FindInCurrent(name, false);
  }
  currentDirectory = start;
  return found;
}

int ArchiveReader::LocateEntry(const char* entryPath, uint64_t* position, uint32_t* size) {
  std::optional<ArchiveFileEntry> entry = FindFile(entryPath);
  if (!entry) {
    return -1;
  }
  if (position != nullptr) {
    *position = BodyStart(*entry);
  }
  if (size != nullptr) {
    *size = entry->size;
  }
  return 0;
}

// Only in-memory images of the keyed-by-size version are touched. Because Apply is its own
// inverse, a second call scrambles the bodies again, which Close relies on for a caller's image.
int ArchiveReader::UnscrambleEntries() {
  if (inMemory == 0) {
    return -1;
  }
  if (header.version != kVersionKeyedBySize) {
    return 0;
  }
  // An explicit stack walks every directory from the root; empty files are skipped because they
  // have no body.
  std::vector<uint32_t> pending{kRootDirectory};
  while (!pending.empty()) {
    ArchiveDirectoryEntry listing = DirectoryAt(pending.back());
    pending.pop_back();
    for (uint32_t i = 0; i < listing.entryCount; ++i) {
      ArchiveFileEntry entry = FileEntryAt(listing.firstEntryOffset + i * EntryStride());
      if ((entry.attributes & kAttributeDirectory) != 0) {
        pending.push_back(entry.dataOffset);
      } else if (entry.size != 0) {
        ArchiveKey::Apply(image + BodyStart(entry), StoredSize(entry), BodyKeyPosition(entry, 0),
                          key);
      }
    }
  }
  return 0;
}

}  // namespace archive
