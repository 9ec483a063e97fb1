/*
 * Picks the stream functions used for plain files, a set stored by tests or else the kit's own,
 * and opens and reads through whichever is current.
 */
#include "archive/plain_files.h"

#include <atomic>

namespace archive {
namespace {

// The atomic lets one thread store a set while another looks it up.
std::atomic<const kit::StreamFunctions*>& StandIn() {
  static std::atomic<const kit::StreamFunctions*> set{nullptr};
  return set;
}

}  // namespace

const kit::StreamFunctions& PlainFiles() {
  const kit::StreamFunctions* set = StandIn().load();
  return set != nullptr ? *set : kit::PlainFileSet();
}

void SetPlainFilesForTest(const kit::StreamFunctions* set) {
  StandIn().store(set);
}

kit::StreamHandle OpenPlainForReading(const char* path) {
  return PlainFiles().Open(path, /*useCache=*/0, /*blockRead=*/1, /*async=*/0);
}

size_t ReadPlainBytes(kit::StreamHandle file, void* buffer, size_t size) {
  size_t got = PlainFiles().Read(buffer, 1, size, file);
  // A count above `size` is answered as 0.
  return got <= size ? got : 0;
}

}  // namespace archive
