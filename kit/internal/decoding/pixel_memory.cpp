#include "kit/internal/decoding/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {
namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;
// A package's pictures fit in two or three regions; a picture larger than one gets its own.
constexpr size_t kRegionBytes = 32 * kHugePage;
// Every block starts on a cache line.
constexpr size_t kGrain = 64;
constexpr size_t kSmallPage = 4096;
#ifdef SORVANE_PIXELS_FROM_HEAP
constexpr bool kFromHeap = true;
#else
constexpr bool kFromHeap = false;
#endif
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = -1;  // headers older than the call: as a kernel without it
#endif

size_t RoundUp(size_t value, size_t step) {
  return (value + step - 1) / step * step;
}

// One mapping, cut into blocks by first fit; freed neighbours join again.
struct Region {
  char* base = nullptr;
  size_t size = 0;
  std::map<size_t, size_t> free;   // offset to length
  std::map<size_t, size_t> taken;  // offset to length
};

struct PixelMemory {
  std::mutex lock;
  std::vector<std::unique_ptr<Region>> regions;
  std::map<void*, size_t> fromHeap;  // block to length
  size_t inUse = 0;
};

constexpr bool kPopulates = kPopulateWrite >= 0 && !kFromHeap;
// Until the system says that it knows no such call.
std::atomic<bool> populating{kPopulates};
std::atomic<PixelPagesAnswer> pagesAnswer{nullptr};

// Never destroyed, as the picture table whose pixels live here.
PixelMemory& Memory() {
  static auto* memory = new PixelMemory;
  return *memory;
}

// Aligned to a huge page, so that each whole huge page of it can be one. Counted against the
// system's overcommit rules, as the heap's memory is.
char* MapRegion(size_t size) {
  const size_t reserved = size + kHugePage;
  void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    return nullptr;
  }
  char* start = static_cast<char*>(mapped);
  char* base = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(start), kHugePage));
  if (base > start) {
    munmap(start, static_cast<size_t>(base - start));
  }
  char* end = start + reserved;
  if (end > base + size) {
    munmap(base + size, static_cast<size_t>(end - (base + size)));
  }
  // Without huge pages the region still serves, a small page at a time.
  madvise(base, size, MADV_HUGEPAGE);
  return base;
}

// Call under the lock.
void* TakeFrom(Region& region, size_t bytes) {
  for (auto block = region.free.begin(); block != region.free.end(); ++block) {
    if (block->second < bytes) {
      continue;
    }
    const size_t offset = block->first;
    const size_t rest = block->second - bytes;
    region.free.erase(block);
    if (rest > 0) {
      region.free.emplace(offset + bytes, rest);
    }
    region.taken.emplace(offset, bytes);
    return region.base + offset;
  }
  return nullptr;
}

// Call under the lock.
void* TakeLocked(PixelMemory& memory, size_t bytes) {
  for (const std::unique_ptr<Region>& region : memory.regions) {
    if (void* block = TakeFrom(*region, bytes)) {
      return block;
    }
  }
  auto region = std::make_unique<Region>();
  region->size = std::max(kRegionBytes, RoundUp(bytes, kHugePage));
  region->base = MapRegion(region->size);
  if (region->base == nullptr) {
    return nullptr;
  }
  region->free.emplace(0, region->size);
  memory.regions.push_back(std::move(region));
  return TakeFrom(*memory.regions.back(), bytes);
}

// Call under the lock.
void GiveBack(Region& region, std::map<size_t, size_t>::iterator taken) {
  size_t offset = taken->first;
  size_t length = taken->second;
  region.taken.erase(taken);
  auto next = region.free.lower_bound(offset);
  if (next != region.free.end() && offset + length == next->first) {
    length += next->second;
    next = region.free.erase(next);
  }
  if (next != region.free.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == offset) {
      offset = previous->first;
      length += previous->second;
      region.free.erase(previous);
    }
  }
  region.free.emplace(offset, length);
}

void* TakeBlock(size_t bytes) {
  PixelMemory& memory = Memory();
  std::lock_guard<std::mutex> hold(memory.lock);
  void* block = kFromHeap ? std::aligned_alloc(kGrain, bytes) : TakeLocked(memory, bytes);
  if (block != nullptr) {
    memory.inUse += bytes;
    if (kFromHeap) {
      memory.fromHeap.emplace(block, bytes);
    }
  }
  return block;
}

// 0, or why the system cannot put the block's pages in place.
int Populate(void* block, size_t bytes) {
  if (const PixelPagesAnswer answer = pagesAnswer.load()) {
    return answer(bytes);
  }
  if (!kPopulates) {
    return EINVAL;
  }
  const uintptr_t first = reinterpret_cast<uintptr_t>(block) / kSmallPage * kSmallPage;
  const uintptr_t end = RoundUp(reinterpret_cast<uintptr_t>(block) + bytes, kSmallPage);
  return madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite) == 0 ? 0 : errno;
}

// All pages in one call instead of a fault each, outside the lock so that the threads decoding
// ahead do it side by side; and where the system is short of memory, a refusal here instead of
// the out-of-memory killer at the first write. A kernel before 5.14 knows no such call and says
// EINVAL: then the pages come at the first write, as the heap's do, checked only by the
// overcommit rules when the region was mapped. Touching each page now would check nothing more.
// The heap's blocks are left as the heap gives them, and headers without the call build as for
// a kernel without it.
bool PlacePages(void* block, size_t bytes) {
  if (!populating.load(std::memory_order_relaxed)) {
    return true;
  }
  const int error = Populate(block, bytes);
  if (error == EINVAL) {
    populating.store(false, std::memory_order_relaxed);
    return true;
  }
  return error == 0;
}

}  // namespace

void SetPixelPagesAnswer(PixelPagesAnswer answer) {
  pagesAnswer.store(answer);
  populating.store(answer != nullptr || kPopulates);
}

void* TakePixelMemory(size_t bytes) {
  bytes = RoundUp(std::max<size_t>(bytes, 1), kGrain);
  void* block = TakeBlock(bytes);
  if (block != nullptr && !PlacePages(block, bytes)) {
    GivePixelMemory(block);
    return nullptr;
  }
  return block;
}

bool GivePixelMemory(void* memory) {
  char* address = static_cast<char*>(memory);
  PixelMemory& pixels = Memory();
  std::lock_guard<std::mutex> hold(pixels.lock);
  const auto onHeap = pixels.fromHeap.find(memory);
  if (onHeap != pixels.fromHeap.end()) {
    pixels.inUse -= onHeap->second;
    pixels.fromHeap.erase(onHeap);
    std::free(memory);
    return true;
  }
  for (auto region = pixels.regions.begin(); region != pixels.regions.end(); ++region) {
    Region& found = **region;
    if (address < found.base || address >= found.base + found.size) {
      continue;
    }
    auto taken = found.taken.find(static_cast<size_t>(address - found.base));
    if (taken == found.taken.end()) {
      return false;
    }
    pixels.inUse -= taken->second;
    GiveBack(found, taken);
    if (found.taken.empty()) {
      munmap(found.base, found.size);
      pixels.regions.erase(region);
    }
    return true;
  }
  return false;
}

size_t PixelMemoryInUse() {
  PixelMemory& memory = Memory();
  std::lock_guard<std::mutex> hold(memory.lock);
  return memory.inUse;
}

}  // namespace kit
