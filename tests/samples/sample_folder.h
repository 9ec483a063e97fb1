// One folder of sample files for a test or benchmark program, made when first asked for and
// removed at exit: the pictures, bgm_a.ogg, bgm_b.mp3 (committed beside this file, see
// make_sounds.sh) and bgm_c.wav (three seconds).
#pragma once
#include <string>

namespace samples {

constexpr int kWavMilliseconds = 3000;

const std::string& Folder();

// The full path of the sample file `name`.
std::string Path(const std::string& name);

}  // namespace samples
