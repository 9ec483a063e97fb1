// Name entries of the archive and the name comparison the writer uses.
#include "archive/archive_writer.h"

#include <cstring>

namespace archive {
namespace {

constexpr uint8_t kUpperFirst = 'A';
constexpr uint8_t kUpperLast = 'Z';
constexpr uint8_t kLowerFirst = 'a';
constexpr uint8_t kLowerLast = 'z';
constexpr uint8_t kCaseDistance = 'a' - 'A';

// Case folding covers ASCII letters only.
uint8_t ToLower(uint8_t b) { return b >= kUpperFirst && b <= kUpperLast ? b + kCaseDistance : b; }
uint8_t ToUpper(uint8_t b) { return b >= kLowerFirst && b <= kLowerLast ? b - kCaseDistance : b; }

}  // namespace

// Writes one name record: the ArchiveNameEntry, then the search form and the name as given, each
// units times the alignment in bytes and zero-filled together. Returns the bytes written; an empty
// name gives the root's all-zero record.
uint32_t ArchiveWriter::AddName(const std::string& name, uint8_t* destination) {
  if (name.empty()) {
    std::memset(destination, 0, kArchiveRootNameSize);
    return kArchiveRootNameSize;
  }
  const size_t length = name.size();
  // Uses the same unit rule as the reader's MakeSearchName, so at least one zero byte ends each
  // form and the two sides compare equal.
  const uint32_t units = static_cast<uint32_t>((length + kArchiveAlignment) / kArchiveAlignment);
  uint8_t* searchForm = destination + sizeof(ArchiveNameEntry);
  uint8_t* diskName = searchForm + kArchiveAlignment * units;
  std::memset(searchForm, 0, 2 * kArchiveAlignment * units);
  std::memcpy(diskName, name.data(), length);

  uint16_t parity = 0;
  for (size_t i = 0; i < length; ++i) {
    auto b = static_cast<uint8_t>(name[i]);
    // A two-byte character is kept as it is, even when its second byte looks like a letter.
    if (IsArchiveLeadByte(b) && i + 1 < length) {
      auto second = static_cast<uint8_t>(name[i + 1]);
      searchForm[i] = b;
      searchForm[i + 1] = second;
      parity = static_cast<uint16_t>(parity + b + second);
      ++i;
      continue;
    }
    // Parity sums the stored, upper-cased bytes, as the reader's search name does.
    searchForm[i] = ToUpper(b);
    parity = static_cast<uint16_t>(parity + searchForm[i]);
  }
  StoreRecord(destination, ArchiveNameEntry{static_cast<uint16_t>(units), parity});
  return static_cast<uint32_t>(sizeof(ArchiveNameEntry) + 2 * kArchiveAlignment * units);
}

// Returns 0 when the names match and 1 otherwise, so it gives no order. ASCII letters compare
// without case, and a lead byte and its follower must match exactly.
int32_t CompareNameNoCase(const char* name, const char* other) {
  auto a = reinterpret_cast<const uint8_t*>(name);
  auto b = reinterpret_cast<const uint8_t*>(other);
  for (;;) {
    if (*a == 0) {
      return *b == 0 ? 0 : 1;
    }
    if (*b == 0) {
      return 1;
    }
    if (IsArchiveLeadByte(*a)) {
      if (a[0] != b[0] || a[1] != b[1]) {
        return 1;
      }
      // Both followers are 0 here, so both strings ended together.
      if (a[1] == 0) {
        return 0;
      }
      a += 2;
      b += 2;
      continue;
    }
    if (ToLower(*a) != ToLower(*b)) {
      return 1;
    }
    ++a;
    ++b;
  }
}

}  // namespace archive
