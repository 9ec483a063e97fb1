// Memory for decoded pixels, in huge pages where the system gives them. Fresh memory costs a
// fault and a clear for each small page on first touch, more than decoding into it; a package's
// pictures fill some twenty thousand small pages and under fifty huge ones.
#pragma once
#include <cstddef>

// Blocks cut from one mapping lie side by side, where AddressSanitizer sees no write past a
// block's end; its builds take each block from the heap, where it does.
#if defined(__SANITIZE_ADDRESS__)
#define SORVANE_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVANE_PIXELS_FROM_HEAP 1
#endif
#endif

namespace kit {

// At least `bytes` of writable memory, its pages already in place where the kernel can do that
// (5.14 on); null when the system gives no more, so that a picture too large for what is left
// fails as a damaged one does instead of bringing the out-of-memory killer. Safe from any thread.
void* TakePixelMemory(size_t bytes);

// Gives back what TakePixelMemory answered; false, and nothing done, for any other address.
bool GivePixelMemory(void* memory);

// The bytes taken and not yet given back, for the tests to see that every decode is freed.
size_t PixelMemoryInUse();

// For the tests (kit_testing): answers for the system when a block's pages are to be put in
// place, with 0 or the system's error: ENOMEM (no memory) fails the block, EINVAL (a kernel
// without the call) leaves the pages, of this block and the next, to their first write. Null
// gives the system back; either way the next block asks afresh.
using PixelPagesAnswer = int (*)(size_t bytes);
void SetPixelPagesAnswer(PixelPagesAnswer answer);

}  // namespace kit
