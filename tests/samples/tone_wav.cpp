/*
 * Builds a mono 16-bit PCM WAV in memory: a 44-byte little-endian header (RIFF, fmt and data
 * chunks) followed by a 440 Hz sine with uniform noise added, scaled by `loudness`. The noise
 * engine is reseeded with 1 on every call, so equal arguments give identical bytes.
 */
#include "tests/samples/tone_wav.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace samples {
namespace {

constexpr uint32_t kRate = 22050;
constexpr uint16_t kBytesPerSample = 2;
constexpr double kPitch = 440.0;
constexpr double kNoisePerLoudness = 0.05;
constexpr double kPi = 3.14159265358979323846;

void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::string ToneWav(int milliseconds, double loudness) {
  // For 3000 ms: 22050 × 3000 / 1000 = 66150 samples, 132300 data bytes.
  const uint32_t samples = kRate * static_cast<uint32_t>(milliseconds) / 1000;
  const uint32_t dataBytes = samples * kBytesPerSample;
  std::string wav = "RIFF";
  // 36 counts "WAVE", the 24-byte fmt chunk and the 8-byte data chunk header.
  Put32(wav, 36 + dataBytes);
  wav += "WAVEfmt ";
  Put32(wav, 16);  // size of the format chunk
  Put16(wav, 1);   // PCM
  Put16(wav, 1);   // mono
  Put32(wav, kRate);
  Put32(wav, kRate * kBytesPerSample);
  Put16(wav, kBytesPerSample);
  Put16(wav, 8 * kBytesPerSample);
  wav += "data";
  Put32(wav, dataBytes);
  std::minstd_rand noise(1);
  std::uniform_real_distribution<double> hiss(-kNoisePerLoudness, kNoisePerLoudness);
  for (uint32_t i = 0; i < samples; ++i) {
    double level = loudness * (std::sin(2.0 * kPi * kPitch * i / kRate) + hiss(noise));
    // Negative levels pass through int16_t so their two's-complement bits are written.
    Put16(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(level))));
  }
  return wav;
}

}  // namespace samples
