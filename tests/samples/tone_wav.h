// A WAV file made on the spot, for tests and benchmarks that need a sound.
#pragma once
#include <string>

namespace samples {

constexpr double kToneLoudness = 8000.0;

// The bytes of a mono 16-bit 22050 Hz WAV file: a soft tone lasting `milliseconds` (silence at
// a loudness of 0). A little noise, the same on every call, keeps the tone from packing far
// smaller than recorded sound does.
std::string ToneWav(int milliseconds, double loudness = kToneLoudness);

}  // namespace samples
