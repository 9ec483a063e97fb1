// A WAV file made on the spot, for tests and benchmarks that need a sound.
#pragma once
#include <string>

namespace samples {

constexpr double kToneLoudness = 8000.0;

// The bytes of a mono 16-bit 22050 Hz WAV file: a soft tone lasting `milliseconds` (silence at
// a loudness of 0).
std::string ToneWav(int milliseconds, double loudness = kToneLoudness);

}  // namespace samples
