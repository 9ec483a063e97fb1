#include "tests/samples/sample_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "system/files.h"
#include "tests/samples/sample_pictures.h"
#include "tests/samples/tone_wav.h"

namespace samples {
namespace {

bool MakeSamples(const std::string& folder) {
  for (const char* sound : {"bgm_a.ogg", "bgm_b.mp3"}) {
    if (!sys::CopyFileReplacing(std::string(SORVANE_SAMPLE_SOUNDS) + "/" + sound, folder + "/" + sound)) {
      return false;
    }
  }
  std::ofstream(folder + "/bgm_c.wav", std::ios::binary) << ToneWav(kWavMilliseconds);
  return sys::FileExists(folder + "/bgm_c.wav") && WritePictures(folder);
}

}  // namespace

const std::string& Folder() {
  // A plain array, still there when the exit handler runs after the string is gone.
  static char made[] = "/tmp/sorvane-samples-XXXXXX";
  static const std::string folder = [] {
    if (mkdtemp(made) == nullptr || !MakeSamples(made)) {
      // Every test that uses the samples would fail on its own, each less clearly.
      std::fprintf(stderr, "the sample files could not be made in %s\n", made);
      std::abort();
    }
    std::atexit([] { sys::DeleteFolderTree(made); });
    return std::string(made);
  }();
  return folder;
}

std::string Path(const std::string& name) {
  return Folder() + "/" + name;
}

}  // namespace samples
