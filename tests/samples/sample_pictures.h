// Pictures drawn on the spot for tests and benchmarks, with the features the tests look for.
#pragma once
#include <string>

namespace samples {

// figure.png: a figure on a transparent ground. Its top-left square is exactly the colour key
// (0, 0, 1); the pixel just right of it is fully transparent black; the eyes are opaque black.
constexpr int kFigureWidth = 320;
constexpr int kFigureHeight = 560;
constexpr int kKeySquareSide = 21;
constexpr int kFigureEyeX = 140;
constexpr int kFigureEyeY = 74;

// back.png: opaque, this colour over its top part.
constexpr int kSkyRed = 191;
constexpr int kSkyGreen = 224;
constexpr int kSkyBlue = 255;

// word_hello.png: white at this alpha over most of it.
constexpr int kWordAlpha = 0xC0;

// A PNG of one opaque colour at `path`, so that a pixel on screen tells which picture shows
// there.
bool WriteSolidPicture(const std::string& path, int width, int height, int red, int green, int blue);

// A PNG of random opaque-or-not pixels at `path`, the same for the same seed: like a photograph
// with grain, it packs no smaller.
bool WriteNoisyPicture(const std::string& path, int width, int height, unsigned seed);

// Writes figure.png, back.png, head.png, tops.png and word_hello.png into `folder`.
bool WritePictures(const std::string& folder);

}  // namespace samples
