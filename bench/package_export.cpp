// The creator's export of a full project against `tar -czf` of the same source files, in the
// same run: 9 stages, each with a figure, a background, music and 48 parts (32 fashion items, 8
// faces, 8 words), every part a source file of its own holding one of the sample PNG files in
// turn, and music of a few MB in all (the sample Ogg and MP3 and a long WAV). Goal: at most 1.0 times the time of tar (ratio of
// medians). Run on demand: bench_package_export.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/screen_layout.h"
#include "package/package_export.h"
#include "system/files.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/tone_wav.h"

namespace {

constexpr int kStages = 9;
constexpr int kRounds = 15;
constexpr int kLongWavMilliseconds = 40000;
constexpr const char* kFolder = "/tmp/sorvane-bench-export";
const char* const kPictures[] = {"figure.png", "back.png", "head.png", "tops.png", "word_hello.png"};
const char* const kMusic[] = {"bgm_a.ogg", "bgm_b.mp3", "long.wav"};

std::string Source(const std::string& name) { return std::string(kFolder) + "/src/" + name; }

// A source file of its own for a part: a copy of the sample `name`.
std::string PartSource(int stage, const std::string& part, const std::string& name) {
  std::string path = Source("s" + std::to_string(stage) + "_" + part + "_" + name);
  bool copied = name == "long.wav" ? sys::ReplaceFile(path, samples::ToneWav(kLongWavMilliseconds))
                                   : sys::CopyFileReplacing(samples::Path(name), path);
  if (!copied) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return path;
}

package::PartSnapshot Part(int stage, int index) {
  package::PartSnapshot part;
  part.path = PartSource(stage, std::to_string(index), kPictures[static_cast<size_t>(index) % std::size(kPictures)]);
  part.name = "part" + std::to_string(index);
  part.x = 224 + index;
  part.y = index;
  return part;
}

// Writes the source files into the source folder, where both routes read them.
package::ProjectSnapshot Project() {
  sys::DeleteFolderTree(kFolder);
  if (!sys::CreateFolder(kFolder) || !sys::CreateFolder(std::string(kFolder) + "/src")) {
    std::fprintf(stderr, "cannot make %s\n", kFolder);
    std::exit(1);
  }
  package::ProjectSnapshot project;
  for (int i = 0; i < kStages; ++i) {
    package::StageSnapshot stage;
    stage.figurePath = PartSource(i, "figure", "figure.png");
    stage.backgroundPath = PartSource(i, "back", "back.png");
    stage.bgmPath = PartSource(i, "bgm", kMusic[static_cast<size_t>(i) % std::size(kMusic)]);
    int index = 0;
    for (int j = 0; j < package::kFashionSlots; ++j) {
      stage.fashionItems.push_back(Part(i, index++));
      stage.fashionItems.back().category = j % 6;
    }
    for (int m = 0; m < package::kFaceSlots; ++m) {
      stage.faces.push_back(Part(i, index++));
    }
    for (int k = 0; k < package::kWordSlots; ++k) {
      stage.words.push_back(Part(i, index++));
    }
    project.stages.push_back(stage);
  }
  return project;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const package::ProjectSnapshot project = Project();
  auto data = std::make_unique<package::StageDataFile>();
  const std::string packagePath = std::string(kFolder) + "/doll.svp";
  const std::string tar = "tar -czf " + std::string(kFolder) + "/doll.tgz -C " + kFolder + " src";
  std::vector<double> exports;
  std::vector<double> tars;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    package::ClearStageData(*data);
    std::string error;
    if (!package::ExportPackage(packagePath, project, editor::kCanvas.x1, *data, error)) {
      std::fprintf(stderr, "export failed: %s\n", error.c_str());
      return 1;
    }
    exports.push_back(Seconds(start));
    start = std::chrono::steady_clock::now();
    if (std::system(tar.c_str()) != 0) {
      std::fprintf(stderr, "tar failed\n");
      return 1;
    }
    tars.push_back(Seconds(start));
  }
  sys::FolderEntry source;
  sys::FolderEntry archive;
  sys::FolderEntry tarball;
  sys::StatPath(packagePath, archive);
  sys::StatPath(std::string(kFolder) + "/doll.tgz", tarball);
  size_t sourceBytes = 0;
  for (const package::StageSnapshot& stage : project.stages) {
    for (const std::string& path : {*stage.figurePath, *stage.backgroundPath, *stage.bgmPath}) {
      sys::StatPath(path, source);
      sourceBytes += source.size;
    }
    for (const auto* list : {&stage.fashionItems, &stage.faces, &stage.words}) {
      for (const package::PartSnapshot& part : *list) {
        sys::StatPath(part.path, source);
        sourceBytes += source.size;
      }
    }
  }
  std::printf("%d stages, %zu bytes of parts, %d rounds\n", kStages, sourceBytes, kRounds);
  std::printf("%-10s %9s %9s %12s\n", "route", "median", "fastest", "bytes");
  std::printf("%-10s %7.1fms %7.1fms %12llu\n", "export", Median(exports) * 1000,
              *std::min_element(exports.begin(), exports.end()) * 1000,
              static_cast<unsigned long long>(archive.size));
  std::printf("%-10s %7.1fms %7.1fms %12llu\n", "tar -czf", Median(tars) * 1000,
              *std::min_element(tars.begin(), tars.end()) * 1000,
              static_cast<unsigned long long>(tarball.size));
  std::printf("ratio of medians %.3f (goal: at most 1.0)\n", Median(exports) / Median(tars));
  sys::DeleteFolderTree(kFolder);
  return 0;
}
