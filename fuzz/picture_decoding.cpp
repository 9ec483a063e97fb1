// Any bytes read as a picture through the kit's stream table decode or are refused, within the
// limits that CI's runs set on time and memory; what decodes has sides within the kit's limit.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/memory_file_set.h"
#include "kit/internal/decoding/picture_decoding.h"
#include "kit/kit.h"

namespace {

constexpr const char* kInputPath = "input";
constexpr kit::Colour kColourKey = 0x000001;  // (0, 0, 1), as both programs set it

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kit::SetStreamFunctions(&fuzz::MemoryFileSet::Functions());
  fuzz::MemoryFileSet::Serve(kInputPath, {reinterpret_cast<const char*>(data), size});
  SDL_Surface* pixels = kit::DecodePicture(kInputPath, kColourKey);
  if (pixels != nullptr) {
    if (pixels->w > kit::kMaxPictureSide || pixels->h > kit::kMaxPictureSide) {
      __builtin_trap();
    }
    kit::FreePixels(pixels);
  }
  return 0;
}
