// A small test-only writer of package archives in every layout version the reader takes
// (0 to 5), built straight from the tables of the format, so that the reader is checked against
// the format rather than against our own writer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_key.h"

struct FixtureEntry {
  std::string name;  // in the archive's code page
  bool isDirectory = false;
  std::string content;
  bool compress = false;  // stored as a compressed block (versions 2 and above)
  std::vector<FixtureEntry> children;
  uint64_t creationTime = 0;
  uint64_t lastWriteTime = 0;
};

FixtureEntry FixtureFile(const std::string& name, const std::string& content,
                         bool compress = false);
FixtureEntry FixtureFolder(const std::string& name, std::vector<FixtureEntry> children);

struct FixtureOptions {
  uint16_t version = 4;
  archive::ArchiveKey key = archive::ArchiveKey::Make(SORVANE_ARCHIVE_KEY);
  uint32_t codePage = 932;
};

std::string BuildFixtureArchive(const std::vector<FixtureEntry>& root,
                                const FixtureOptions& options = {});

// Layout facts a test needs to damage an archive on purpose (all unscrambled values).
struct FixtureLayout {
  uint32_t headerSize;
  uint32_t entryStride;
  uint32_t nameTableStart;
  uint32_t fileTableStart;       // from nameTableStart
  uint32_t directoryTableStart;  // from nameTableStart
};
FixtureLayout DescribeFixture(const std::vector<FixtureEntry>& root,
                              const FixtureOptions& options = {});

// A package of `parts` files, "bgm" alone or "bgm1", "bgm2" and on, each claiming `claim` bytes
// decoded from a block of literals just long enough that a block of its size could decode to
// `reach` bytes (the claim when not given). With Bodies::kShared every entry names the first
// one's block.
enum class Bodies { kOwn, kShared };
std::string ClaimingArchive(uint32_t claim, uint32_t parts = 1, Bodies bodies = Bodies::kOwn,
                            std::optional<uint32_t> reach = std::nullopt);
