// The creator's export of a full project against `tar -czf` of the same source files, side by
// side in one run, for two projects of 9 stages, each stage with a figure, a background, music,
// 32 fashion items, 8 faces (one of them the default face, which has no file) and 8 words, every
// part a source file of its own:
// - small samples: the sample PNG files in turn, and the sample Ogg and MP3 and a long WAV as
//   music. Goal: at most 1.0 times the time of tar.
// - author-sized: noisy pictures drawn at run time at the sizes authors use (backgrounds of
//   800x600, about 2 MB; figures of 360x560, about 0.9 MB; items, faces and words of 200x200,
//   about 180 KB) and a minute of WAV as music. Goals: at most 0.25 times the time of tar, and
//   a peak resident size at most 300 MB above the process's before each export.
// Times are medians over the rounds; every figure is printed with the processor count and the
// load at that moment. Run on demand: bench_package_export.
#include <stdlib.h>
#include <unistd.h>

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
#include "tests/samples/sample_pictures.h"
#include "tests/samples/tone_wav.h"

namespace {

constexpr int kStages = 9;
constexpr int kSmallRounds = 15;
constexpr int kAuthorRounds = 7;
constexpr int kLongWavMilliseconds = 40000;
constexpr int kMinuteMilliseconds = 60000;
constexpr double kSmallGoal = 1.0;
constexpr double kAuthorGoal = 0.25;
constexpr long kResidentGoalMb = 300;
constexpr long kKbPerMb = 1024;
constexpr const char* kFolder = "/tmp/sorvane-bench-export";
const char* const kPictures[] = {"figure.png", "back.png", "head.png", "tops.png", "word_hello.png"};
const char* const kMusic[] = {"bgm_a.ogg", "bgm_b.mp3", "long.wav"};

struct Size {
  int width;
  int height;
};
constexpr Size kAuthorFigure = {360, 560};
constexpr Size kAuthorBackground = {800, 600};
constexpr Size kAuthorPart = {200, 200};

enum class Kind { kFigure, kBackground, kBgm, kPart };

// Writes the source file of one part at `path`; `index` tells the stage for music and the part's
// place in its stage otherwise.
using SourceWriter = bool (*)(const std::string& path, Kind kind, int index);

bool WriteSample(const std::string& path, Kind kind, int index) {
  std::string name = kind == Kind::kFigure       ? "figure.png"
                     : kind == Kind::kBackground ? "back.png"
                     : kind == Kind::kBgm        ? kMusic[static_cast<size_t>(index) % std::size(kMusic)]
                                                 : kPictures[static_cast<size_t>(index) % std::size(kPictures)];
  return name == "long.wav" ? sys::ReplaceFile(path, samples::ToneWav(kLongWavMilliseconds))
                            : sys::CopyFileReplacing(samples::Path(name), path);
}

bool WriteAuthorSized(const std::string& path, Kind kind, int) {
  static unsigned seed = 0;
  Size size = kind == Kind::kFigure ? kAuthorFigure : kind == Kind::kBackground ? kAuthorBackground : kAuthorPart;
  return kind == Kind::kBgm ? sys::ReplaceFile(path, samples::ToneWav(kMinuteMilliseconds))
                            : samples::WriteNoisyPicture(path, size.width, size.height, ++seed);
}

std::string Source(SourceWriter write, int stage, const std::string& part, Kind kind, int index) {
  std::string path = std::string(kFolder) + "/src/s" + std::to_string(stage) + "_" + part;
  if (!write(path, kind, index)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return path;
}

package::PartSnapshot Part(SourceWriter write, int stage, int index) {
  package::PartSnapshot part;
  part.path = Source(write, stage, std::to_string(index), Kind::kPart, index);
  part.name = "part" + std::to_string(index);
  part.x = 224 + index;
  part.y = index;
  return part;
}

// Writes the source files into a fresh source folder, where both routes read them.
package::ProjectSnapshot Project(SourceWriter write) {
  sys::DeleteFolderTree(kFolder);
  if (!sys::CreateFolder(kFolder) || !sys::CreateFolder(std::string(kFolder) + "/src")) {
    std::fprintf(stderr, "cannot make %s\n", kFolder);
    std::exit(1);
  }
  package::ProjectSnapshot project;
  for (int i = 0; i < kStages; ++i) {
    package::StageSnapshot stage;
    stage.figurePath = Source(write, i, "figure", Kind::kFigure, i);
    stage.backgroundPath = Source(write, i, "back", Kind::kBackground, i);
    stage.bgmPath = Source(write, i, "bgm", Kind::kBgm, i);
    int index = 0;
    for (int j = 0; j < package::kFashionSlots; ++j) {
      stage.fashionItems.push_back(Part(write, i, index++));
      stage.fashionItems.back().category = j % 6;
    }
    package::PartSnapshot defaultFace;
    defaultFace.isDefault = 1;
    defaultFace.name = "default";
    stage.faces.push_back(defaultFace);
    for (int m = 1; m < package::kFaceSlots; ++m) {
      stage.faces.push_back(Part(write, i, index++));
    }
    for (int k = 0; k < package::kWordSlots; ++k) {
      stage.words.push_back(Part(write, i, index++));
    }
    project.stages.push_back(stage);
  }
  return project;
}

uint64_t FileSize(const std::string& path) {
  sys::FolderEntry listed;
  return sys::StatPath(path, listed) ? listed.size : 0;
}

uint64_t SourceBytes(const package::ProjectSnapshot& project) {
  uint64_t bytes = 0;
  for (const package::StageSnapshot& stage : project.stages) {
    for (const std::string& path : {*stage.figurePath, *stage.backgroundPath, *stage.bgmPath}) {
      bytes += FileSize(path);
    }
    for (const auto* list : {&stage.fashionItems, &stage.faces, &stage.words}) {
      for (const package::PartSnapshot& part : *list) {
        bytes += part.isDefault != 0 ? 0 : FileSize(part.path);
      }
    }
  }
  return bytes;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The processor count and the load averages now, printed beside every figure.
std::string Machine() {
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  char text[96];
  std::snprintf(text, sizeof text, "nproc %ld, load %.2f %.2f %.2f", sysconf(_SC_NPROCESSORS_ONLN), load[0],
                load[1], load[2]);
  return text;
}

// A field of /proc/self/status in KB: VmRSS now, VmHWM the peak since the last ResetPeak.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::atol(line.c_str() + field.size() + 1);
    }
  }
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Figures {
  std::vector<double> exports;
  std::vector<double> tars;
  long peakAboveKb = 0;
};

// Exports the project and tars its sources, in turn, `rounds` times.
bool Measure(const package::ProjectSnapshot& project, int rounds, Figures& figures) {
  auto data = std::make_unique<package::StageDataFile>();
  const std::string packagePath = std::string(kFolder) + "/doll.svp";
  const std::string tar = "tar -czf " + std::string(kFolder) + "/doll.tgz -C " + kFolder + " src";
  for (int round = 0; round < rounds; ++round) {
    package::ClearStageData(*data);
    std::string error;
    ResetPeak();
    long before = StatusKb("VmRSS");
    auto start = std::chrono::steady_clock::now();
    if (!package::ExportPackage(packagePath, project, editor::kCanvas.x1, *data, error)) {
      std::fprintf(stderr, "export failed: %s\n", error.c_str());
      return false;
    }
    figures.exports.push_back(Seconds(start));
    figures.peakAboveKb = std::max(figures.peakAboveKb, StatusKb("VmHWM") - before);
    start = std::chrono::steady_clock::now();
    if (std::system(tar.c_str()) != 0) {
      std::fprintf(stderr, "tar failed\n");
      return false;
    }
    figures.tars.push_back(Seconds(start));
  }
  return true;
}

void PrintRoute(const char* route, const std::vector<double>& seconds, uint64_t bytes) {
  std::printf("%-10s %8.1fms %8.1fms %12llu   %s\n", route, Median(seconds) * 1000,
              *std::min_element(seconds.begin(), seconds.end()) * 1000, static_cast<unsigned long long>(bytes),
              Machine().c_str());
}

bool Run(const char* title, SourceWriter write, int rounds, double goal, bool residentGoal) {
  const package::ProjectSnapshot project = Project(write);
  Figures figures;
  if (!Measure(project, rounds, figures)) {
    return false;
  }
  std::printf("%s: %d stages, %llu bytes of parts, %d rounds\n", title, kStages,
              static_cast<unsigned long long>(SourceBytes(project)), rounds);
  std::printf("%-10s %10s %10s %12s\n", "route", "median", "fastest", "bytes");
  PrintRoute("export", figures.exports, FileSize(std::string(kFolder) + "/doll.svp"));
  PrintRoute("tar -czf", figures.tars, FileSize(std::string(kFolder) + "/doll.tgz"));
  std::printf("ratio of medians %.3f (goal: at most %.2f)   %s\n", Median(figures.exports) / Median(figures.tars),
              goal, Machine().c_str());
  std::string residentGoalText = residentGoal ? " (goal: at most " + std::to_string(kResidentGoalMb) + " MB)" : "";
  std::printf("export's peak resident size above before it: %ld MB%s   %s\n\n", figures.peakAboveKb / kKbPerMb,
              residentGoalText.c_str(), Machine().c_str());
  sys::DeleteFolderTree(kFolder);
  return true;
}

}  // namespace

int main() {
  return Run("small samples", WriteSample, kSmallRounds, kSmallGoal, false) &&
                 Run("author-sized", WriteAuthorSized, kAuthorRounds, kAuthorGoal, true)
             ? 0
             : 1;
}
