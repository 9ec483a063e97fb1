// Listing the entries of one archive directory that match a wildcard pattern, in the kit's
// find record.
#pragma once
#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "kit/kit.h"

namespace archive {

struct ArchiveFindState {
  ArchiveReader* reader = nullptr;
  std::string pattern;  // upper case, in the archive's code page
  uint32_t directory = kRootDirectory;
  int32_t nextIndex = 0;  // 0 is ".", 1 is ".." below the root, then the entries in table order

  // 0 with the next match written to info (when given), -1 when none is left. Leaves
  // nextIndex on the match; the caller steps past it.
  int NextMatch(kit::FileInfo* info);
};

// A file time (100-ns intervals since 1601 UTC) in local calendar fields.
kit::LocalDateTime ToLocalDateTime(uint64_t fileTime);

}  // namespace archive
