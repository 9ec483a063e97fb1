// Any bytes read as a picture through the kit's stream table decode or are refused, within the
// limits that CI's runs set on time and memory; what decodes has sides within the kit's limit.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kit/picture_decoding.h"
#include "kit/streams.h"

namespace {

// The fuzz input, served as the one file of a stream set of its own.
struct Input {
  const uint8_t* data = nullptr;
  int64_t size = 0;
  int64_t position = 0;
};

Input& Current() {
  static Input input;
  return input;
}

constexpr kit::StreamHandle kInputHandle = 1;
constexpr kit::Colour kColourKey = 0x000001;  // (0, 0, 1), as both programs set it

kit::StreamFunctions InputSet() {
  kit::StreamFunctions set = kit::PlainFileSet();
  set.Open = [](const char*, int, int, int) {
    Current().position = 0;
    return kInputHandle;
  };
  set.Close = [](kit::StreamHandle) { return 0; };
  set.Tell = [](kit::StreamHandle) { return Current().position; };
  set.Seek = [](kit::StreamHandle, int64_t offset, int origin) {
    Input& input = Current();
    const int64_t from = origin == kit::kSeekEnd ? input.size : origin == kit::kSeekCurrent ? input.position : 0;
    if (offset < -from || offset > INT64_MAX - from) {
      return -1;
    }
    input.position = from + offset;
    return 0;
  };
  set.Read = [](void* buffer, size_t size, size_t count, kit::StreamHandle) -> size_t {
    Input& input = Current();
    if (size == 0 || input.position >= input.size) {
      return 0;
    }
    const size_t items = std::min(count, static_cast<size_t>(input.size - input.position) / size);
    std::memcpy(buffer, input.data + input.position, items * size);
    input.position += static_cast<int64_t>(items * size);
    return items;
  };
  set.Eof = [](kit::StreamHandle) { return Current().position >= Current().size ? -1 : 0; };
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kit::StreamFunctions set = InputSet();
  kit::SetStreamFunctions(&set);
  Current() = {data, static_cast<int64_t>(size), 0};
  SDL_Surface* pixels = kit::DecodePicture("input", kColourKey);
  if (pixels != nullptr) {
    if (pixels->w > kit::kMaxPictureSide || pixels->h > kit::kMaxPictureSide) {
      __builtin_trap();
    }
    SDL_FreeSurface(pixels);
  }
  return 0;
}
