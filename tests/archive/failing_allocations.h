// Allocations that fail by their size while a test asks for it, so that the handling of memory
// that cannot be had is exercised: arrays (the writer's buffers) give no memory, and single
// objects (the storage of containers, such as the compressor's tables) throw std::bad_alloc as
// the throwing allocation does. Everything else goes to malloc. The largest size allocated is
// kept, so that a test can tell that nothing of a claimed size was allocated.
#pragma once
#include <cstddef>

// Arrays of a size in [from, to).
void FailArrayAllocations(size_t from, size_t to);
// Single objects of a size in [from, to), allocated by the throwing form.
void FailObjectAllocations(size_t from, size_t to);
void StopFailingAllocations();

// The largest size allocated by new or new[] since the last reset.
void ResetLargestAllocation();
size_t LargestAllocation();
