// A WAV file made on the spot, for tests and benchmarks that need a sound.
#pragma once
#include <string>

namespace samples {

// The bytes of a mono 16-bit 22050 Hz WAV file: a soft tone lasting `milliseconds`.
std::string ToneWav(int milliseconds);

}  // namespace samples
