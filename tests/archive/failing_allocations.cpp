/*
 * Replaces the global new, new[] and their deletes so that a test can make allocations whose size
 * falls in a chosen range fail, and can read back the largest size asked for. Arrays and single
 * objects each have their own range. Every allocation that is not failed goes to malloc and is
 * released with free.
 */
#include "tests/archive/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

struct Range {
  std::atomic<size_t> from{0};
  std::atomic<size_t> to{0};

  // The range is half-open. After Set(0, 0) no size satisfies it, which is how
  // StopFailingAllocations turns failing off.
  bool Holds(size_t size) const { return size >= from && size < to; }
  void Set(size_t first, size_t end) {
    from = first;
    to = end;
  }
};

Range gArrays;
Range gObjects;
std::atomic<size_t> gLargest{0};

void* Allocate(size_t size) {
  size_t largest = gLargest.load();
  // compare_exchange_weak reloads largest when it fails, so the loop ends once size no longer
  // exceeds the stored value or the store succeeds. This keeps the maximum correct when threads
  // race.
  while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
  }
  // A zero-size request still gets a distinct pointer, so new of zero bytes does not throw.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void FailArrayAllocations(size_t from, size_t to) { gArrays.Set(from, to); }
void FailObjectAllocations(size_t from, size_t to) { gObjects.Set(from, to); }
void StopFailingAllocations() {
  gArrays.Set(0, 0);
  gObjects.Set(0, 0);
}
void ResetLargestAllocation() { gLargest = 0; }
size_t LargestAllocation() { return gLargest; }

void* operator new[](std::size_t size) {
  // An allocation is turned into bad_alloc either when its size is in the range or when malloc
  // itself returns null.
  void* p = gArrays.Holds(size) ? nullptr : Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow array form reports a size in the range by returning null instead of throwing.
  return gArrays.Holds(size) ? nullptr : Allocate(size);
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The form that does not throw never fails here: the C++ library would otherwise build it on
// the throwing form.
void* operator new(std::size_t size) {
  void* p = gObjects.Holds(size) ? nullptr : Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
