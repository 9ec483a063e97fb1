// The run form of the archive reader target's inputs: a run of one byte stands in for part of
// the archive, so that a small input holds a block that may decode to the largest compressed
// entry.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "archive/archive_decoder.h"

namespace fuzz {

constexpr uint8_t kRunMark = 'R';  // an archive input begins with "DX"
// Enough for every size the reader checks a block against; each longer run would only slow the
// fuzzer down, since every input then stands for that many bytes.
constexpr size_t kLongestRun =
    archive::kArchiveBlockHeadSize +
    (archive::kArchiveCompressLimit + archive::kArchiveMostDecodedPerByte - 1) /
        archive::kArchiveMostDecodedPerByte;
static_assert(archive::ArchiveMostDecodedSize(kLongestRun) >= archive::kArchiveCompressLimit,
              "a run holds a block that may decode past the largest compressed entry");

// Begins an input in the run form; the archive's other bytes follow it.
#pragma pack(push, 1)
struct RunHead {
  uint8_t mark;  // kRunMark
  uint8_t fill;  // the run's byte
  uint32_t at;      // where in the archive the run starts, up to the end of the other bytes
  uint32_t length;  // up to kLongestRun
};
#pragma pack(pop)

// The archive that an input stands for: the input itself unless it is in the run form.
inline std::string ArchiveOfInput(const uint8_t* data, size_t size) {
  RunHead run{};
  if (size < sizeof run || data[0] != kRunMark) {
    return std::string(reinterpret_cast<const char*>(data), size);
  }
  std::memcpy(&run, data, sizeof run);
  std::string bytes(reinterpret_cast<const char*>(data) + sizeof run, size - sizeof run);
  bytes.insert(std::min<size_t>(run.at, bytes.size()), std::min<size_t>(run.length, kLongestRun),
               static_cast<char>(run.fill));
  return bytes;
}

// The run form of an archive, its longest run of one byte taken out.
inline std::string RunFormOf(const std::string& archive) {
  size_t bestAt = 0;
  size_t bestLength = 0;
  for (size_t at = 0; at < archive.size();) {
    size_t end = archive.find_first_not_of(archive[at], at);
    end = end == std::string::npos ? archive.size() : end;
    if (end - at > bestLength) {
      bestAt = at;
      bestLength = end - at;
    }
    at = end;
  }
  bestLength = std::min(bestLength, kLongestRun);
  RunHead run{kRunMark, static_cast<uint8_t>(bestLength != 0 ? archive[bestAt] : 0),
              static_cast<uint32_t>(bestAt), static_cast<uint32_t>(bestLength)};
  std::string form(reinterpret_cast<const char*>(&run), sizeof run);
  return form + archive.substr(0, bestAt) + archive.substr(bestAt + bestLength);
}

}  // namespace fuzz
