// What the archive tests share: a sample tree, reading whole entries, and a plain file set that
// fails on request.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "kit/kit.h"
#include "tests/archive/fixture_archive.h"

// Nested folders, stored and compressed files, an empty file, an empty folder and Shift-JIS names.
std::vector<FixtureEntry> SampleTree();
// Every file of a tree by its entry path ("stage01/deep/x"), with its content.
std::vector<std::pair<std::string, std::string>> FilesOf(const std::vector<FixtureEntry>& tree);
// Deterministic bytes: incompressible noise or a compressible text.
std::string NoiseBytes(size_t size, unsigned seed);
std::string TextBytes(size_t size);

// The whole entry through an ArchiveEntryStream, read in pieces of `piece` bytes.
bool ReadEntry(archive::ArchiveReader& reader, const std::string& entryPath, std::string& out,
               int async = 0, size_t piece = 4096);

int OpenDescriptorCount();

// The archive with `size` bytes at `offset` of its unscrambled form replaced (the whole file
// keyed by offset, as below version 5).
std::string PatchedBytes(std::string archive, size_t offset, const void* bytes, size_t size);
template <typename T>
std::string Patched(const std::string& archive, size_t offset, T value) {
  return PatchedBytes(archive, offset, &value, sizeof value);
}

// A plain file set over the kit's that can refuse opens or deliver short reads.
struct PlainFaults {
  int opensLeft = -1;       // opens that still succeed; -1 for all
  size_t shortReadsFrom = SIZE_MAX;  // reads that ask this much or more deliver half of it
  bool seeksFail = false;
};
class FaultyPlainFiles {
 public:
  FaultyPlainFiles();
  ~FaultyPlainFiles();
  PlainFaults& faults();
};
