// Memory for decoded pixels, in huge pages where the system gives them. Fresh memory costs a
// fault and a clear for each small page on first touch, more than decoding into it; a package's
// pictures fill some twenty thousand small pages and under fifty huge ones.
#pragma once
#include <cstddef>

namespace kit {

// At least `bytes` of writable memory, its pages already in place; null when the system gives
// no more. Safe from any thread.
void* TakePixelMemory(size_t bytes);

// Gives back what TakePixelMemory answered; false, and nothing done, for any other address.
bool GivePixelMemory(void* memory);

}  // namespace kit
