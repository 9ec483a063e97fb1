// What the benchmarks of opening share: an author-sized stage's pictures, noisy PNGs, timing,
// medians, resident memory, the machine's load and the yardstick of SDL_image on one thread.
#pragma once
#include <SDL_image.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/app_state.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "package/stage_data_file.h"
#include "tests/samples/tone_wav.h"

namespace bench {

constexpr int kStages = 9;
constexpr int kFashionItems = 32;
constexpr int kFaces = 7;
constexpr int kWords = 8;
constexpr int kMusicMilliseconds = 60 * 1000;
constexpr double kMemoryMarginMegabytes = 40.0;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// A stage folder's picture, by its name in the folder and its size.
struct PartPicture {
  std::string name;
  int width;
  int height;
  bool opaque;
};

// An author's stage: a noisy 800x600 background, a noisy 360x560 figure, 32 noisy items of
// 200x200, 7 faces and 8 words.
inline std::vector<PartPicture> StagePictures() {
  std::vector<PartPicture> pictures = {{package::kBackgroundFileName, 800, 600, true},
                                       {package::kFigureFileName, 360, 560, false}};
  for (int j = 0; j < kFashionItems; ++j) {
    pictures.push_back({package::ItemFileName(package::kFashionKind, j), 200, 200, false});
  }
  for (int m = 0; m < kFaces; ++m) {
    pictures.push_back({package::ItemFileName(package::kFaceKind, m), 200, 200, false});
  }
  for (int k = 0; k < kWords; ++k) {
    pictures.push_back({package::ItemFileName(package::kWordKind, k), 320, 96, false});
  }
  return pictures;
}

inline double DecodedMegabytes(const std::vector<PartPicture>& pictures) {
  double bytes = 0;
  for (const PartPicture& picture : pictures) {
    bytes += 4.0 * picture.width * picture.height;
  }
  return bytes / kBytesPerMegabyte;
}

// Noise packs no smaller than the pixels, as photographs and painted pictures nearly do.
inline bool WriteNoisyPng(const std::string& path, const PartPicture& picture, std::mt19937& noise) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  if (!surface) {
    return false;
  }
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < picture.width; ++x) {
      row[x] = picture.opaque ? (noise() | 0xFF000000u) : noise();
    }
  }
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  return static_cast<bool>(file);
}

// The program's window and kit as its start-up makes them, with the settings made before this
// call, in the real window when there is a display; never a sound device.
inline bool StartProgramKit(int width, int height) {
  if (std::getenv("DISPLAY") == nullptr) {
    kit::testing::UseHeadlessDrivers();
  } else {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  kit::SetScreenMode(width, height, 32, 60);
  kit::SetDrawArea(0, 0, width, height);
  if (kit::StartKit() != 0 || kit::SetDrawTargetBackBuffer() != 0) {
    std::fputs("the kit could not start\n", stderr);
    return false;
  }
  kit::SetColourKey(0, 0, 1);
  frame::AppState::Instance().CreateFonts();
  return true;
}

// One frame of the program's screen. The program has drawn many before the user can choose a
// file, so each open's clock starts after one: the window's first present and the first use of
// its fonts are no part of what an open makes the user wait for.
template <class Table>
void DrawOneFrame(Table& table) {
  kit::ClearDrawTarget();
  table.Update();
  table.Draw();
  kit::PresentBackBuffer();
}

// One stage's files, the noisy pictures and the music, in `folder`.
inline bool WriteStageParts(const std::string& folder) {
  std::mt19937 noise(22);
  for (const PartPicture& picture : StagePictures()) {
    if (!WriteNoisyPng(folder + "/" + picture.name, picture, noise)) {
      return false;
    }
  }
  return WriteFile(folder + "/" + package::kBgmFileName, samples::ToneWav(kMusicMilliseconds));
}

inline double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Anonymous resident memory in MB.
inline double AnonymousResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("RssAnon:", 0) == 0) {
      return std::stod(line.substr(8)) / 1024.0;
    }
  }
  return 0;
}

// The machine beside every figure: its processors and its load over the last minute.
inline std::string Machine() {
  double load[1] = {-1};
  getloadavg(load, 1);
  char text[64];
  std::snprintf(text, sizeof text, "[nproc %ld, load %.2f]", sysconf(_SC_NPROCESSORS_ONLN), load[0]);
  return text;
}

// The yardstick of the goals: the same files decoded by SDL_image on one thread.
inline double DecodeWithSdlImage(const std::vector<std::string>& paths) {
  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    SDL_FreeSurface(IMG_Load(path.c_str()));
  }
  return Seconds(start);
}

// Runs this program again with `arguments` and reads what it prints: each round in a process
// of its own, as the user's first act is, with nothing yet reused from an earlier one.
inline bool RunSelf(const std::string& arguments, std::string& printed) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) < 0) {
    return false;
  }
  FILE* child = popen(("'" + std::string(self) + "' " + arguments).c_str(), "r");
  if (child == nullptr) {
    return false;
  }
  printed.clear();
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, child) != nullptr) {
    printed += buffer;
  }
  return pclose(child) == 0;
}

}  // namespace bench
