// For the tests of pictures decoded ahead: on which thread each picture file was opened, and a
// picture told by its pixels.
#pragma once
#include <algorithm>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "kit/kit.h"
#include "kit/testing/kit_testing.h"

// How many picture files were opened on the main thread and how many elsewhere, on which threads.
struct PictureOpens {
  std::mutex lock;
  std::thread::id mainThread = std::this_thread::get_id();
  int onMain = 0;
  int elsewhere = 0;
  std::set<std::thread::id> otherThreads;

  void Clear() {
    onMain = 0;
    elsewhere = 0;
    otherThreads.clear();
  }
};

inline PictureOpens& Opens() {
  static PictureOpens opens;
  return opens;
}

// The stream set that `Base` gives, counting the opens of every file but the music, whose
// names hold "bgm" (the random name of a temporary folder above them may hold it too).
template <const kit::StreamFunctions& (*Base)()>
const kit::StreamFunctions& PictureOpensWatched() {
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions watched = Base();
    watched.Open = [](const char* path, int useCache, int blockRead, int async) {
      const std::string whole(path);
      if (whole.find("bgm", whole.find_last_of('/') + 1) == std::string::npos) {
        std::lock_guard<std::mutex> hold(Opens().lock);
        const std::thread::id thread = std::this_thread::get_id();
        if (thread == Opens().mainThread) {
          ++Opens().onMain;
        } else {
          ++Opens().elsewhere;
          Opens().otherThreads.insert(thread);
        }
      }
      return Base().Open(path, useCache, blockRead, async);
    };
    return watched;
  }();
  return set;
}

// A picture by its size and the colours it leaves on black, sampled on a grid of at most
// 48 points a side: the colour key's transparency shows as black.
inline void DescribePicture(int picture, std::ostream& out) {
  constexpr int kNoPicture = -1;
  constexpr int kMostSamplesPerSide = 48;
  if (picture == kNoPicture) {
    out << " none";
    return;
  }
  int width = 0;
  int height = 0;
  kit::GetPictureSize(picture, &width, &height);
  out << ' ' << width << 'x' << height << std::hex;
  kit::ClearDrawTarget();
  kit::DrawPicture(picture, 0, 0, true);
  const int stepX = std::max(1, width / kMostSamplesPerSide);
  const int stepY = std::max(1, height / kMostSamplesPerSide);
  for (int y = 0; y < height; y += stepY) {
    for (int x = 0; x < width; x += stepX) {
      out << ' ' << kit::testing::ReadPixel(x, y);
    }
  }
  out << std::dec;
}
