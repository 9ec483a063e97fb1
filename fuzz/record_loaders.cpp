// Any bytes on disk decode into a record without running past it, and a settings record
// filled from them reads its folder field safely.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "package/creator_settings.h"
#include "package/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view disk(reinterpret_cast<const char*>(data), size);
  package::CreatorSettings settings{};
  size_t filled = package::DecodeTextMode(disk, &settings, sizeof settings);
  if (filled > sizeof settings) {
    __builtin_trap();
  }
  settings.LastFolder();
  return 0;
}
