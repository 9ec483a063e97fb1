// Opening an author-sized package in the viewer (9 stages, each: a noisy 800x600 background, a
// noisy 360x560 figure, 32 noisy items of 200x200, 7 faces, 8 words and a minute of WAV), from
// the moment the Open dialog has answered (Table::LoadPackage) to the last stage drawn, textures
// made and the frame shown, in the real window when DISPLAY names an X display (otherwise
// SDL's dummy video driver). Each open runs in a process of its own, as the user's first open
// does, with nothing yet reused from an earlier one. Against, in the same run: decoding the
// same 441 pictures as plain files with SDL_image on one thread, and the kit loading and
// drawing them on one thread. Goal: the open at most 0.6 times the SDL_image decode (ratio of
// medians). Memory: the open's growth of anonymous resident memory; goal at most the decoded
// pictures plus 40 MB.
// Run on demand, in a Release build: bench_viewer_open.
#include <SDL_image.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_writer.h"
#include "bench/bench_support.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "frame/program_traits.h"
#include "kit/internal/decoding/picture_decoding.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "package/stage_data_file.h"
#include "system/files.h"
#include "viewer/table.h"
#include "viewer/viewer_program.h"
#include "viewer/viewer_settings.h"

namespace {

using namespace bench;

constexpr int kRounds = 5;
constexpr double kTimeGoal = 0.6;
constexpr const char* kFolder = "/tmp/sorvane-bench-viewer-open";

bool LoadDefaults(void* storage) {
  (new (storage) viewer::ViewerSettings())->SetDefaults();
  return true;
}
bool SaveNothing(void*) { return true; }

// One stage's files are written once and copied into every stage folder of the package "doll"
// (archive and stage data file) and of the same files unpacked in "plain".
bool WritePackage(std::vector<std::string>& plainPictures, double& partMegabytes) {
  const std::string parts = std::string(kFolder) + "/parts";
  sys::CreateFolder(parts);
  if (!WriteStageParts(parts)) {
    return false;
  }
  const std::string base = std::string(kFolder) + "/doll";
  std::vector<std::string> names = {package::kBgmFileName};
  for (const PartPicture& picture : StagePictures()) {
    names.push_back(picture.name);
  }
  partMegabytes = 0;
  for (const std::string& root : {base, std::string(kFolder) + "/plain"}) {
    sys::CreateFolder(root);
    for (int i = 0; i < kStages; ++i) {
      std::string stage = root + "/" + package::StageFolderName(i);
      sys::CreateFolder(stage);
      for (const std::string& name : names) {
        if (!sys::CopyFileReplacing(parts + "/" + name, stage + "/" + name)) {
          return false;
        }
        if (root == base) {
          std::ifstream file(stage + "/" + name, std::ios::binary | std::ios::ate);
          partMegabytes += static_cast<double>(file.tellg()) / kBytesPerMegabyte;
        } else if (name != package::kBgmFileName) {
          plainPictures.push_back(stage + "/" + name);
        }
      }
    }
  }
  auto data = std::make_unique<package::StageDataFile>();
  package::ClearStageData(*data);
  for (package::StageData& stage : data->stages) {
    stage.used = 1;
    stage.hasFigure = 1;
    stage.hasBackground = 1;
    stage.hasBgm = 1;
    for (int j = 0; j < kFashionItems; ++j) {
      stage.fashionItems[j].used = 1;
      stage.fashionItems[j].category = j % 6;
      stage.fashionItems[j].visible = 1;
    }
    for (int m = 0; m < kFaces; ++m) {
      stage.faces[m].used = 1;
    }
    for (int k = 0; k < kWords; ++k) {
      stage.words[k].used = 1;
    }
  }
  return package::WriteStageDataFile(base + ".svd", *data) &&
         archive::ArchiveWriter::EncodeFolder(base, base + ".svp") == 0 && sys::DeleteFolderTree(base) &&
         sys::DeleteFolderTree(parts);
}

double CpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor time beside the wall time: what the main thread spent, which the other threads
// cannot take over, and what all threads spent, which a loaded machine spreads over fewer cores.
struct OpenTimes {
  double wall = 0;
  double mainThread = 0;
  double allThreads = 0;
};

// The viewer: the dialog's answer to the last stage drawn, decoding ahead on `threads` threads
// (negative: one per processor).
OpenTimes OpenPackage(std::unique_ptr<viewer::Table>& table, int threads) {
  kit::testing::SetDecodeAheadThreads(threads);
  table = std::make_unique<viewer::Table>(nullptr);
  table->Initialize();
  DrawOneFrame(*table);
  const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  const double allStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  auto start = std::chrono::steady_clock::now();
  table->LoadPackage(std::string(kFolder) + "/doll.svp");
  DrawOneFrame(*table);
  return {Seconds(start), CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart,
          CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - allStart};
}

// The peer: the same pictures from plain files, then one frame of the last stage's pictures.
double LoadPlain(const std::vector<std::string>& paths, std::vector<int>& pictures) {
  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    pictures.push_back(kit::LoadPicture(path.c_str()));
  }
  kit::ClearDrawTarget();
  for (size_t i = pictures.size() - paths.size() / kStages; i < pictures.size(); ++i) {
    kit::DrawPicture(pictures[i], 0, 0, true);
  }
  kit::PresentBackBuffer();
  return Seconds(start);
}

// Where the plain time goes: the same files decoded into pixels alone, with no texture made.
double DecodePlain(const std::vector<std::string>& paths) {
  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    kit::FreePixels(kit::DecodePicture(path.c_str(), kit::GetColour(0, 0, 1)));
  }
  return Seconds(start);
}

double DecodedMegabytes(const std::vector<int>& pictures) {
  double bytes = 0;
  for (int picture : pictures) {
    int width = 0;
    int height = 0;
    kit::GetPictureSize(picture, &width, &height);
    bytes += 4.0 * width * height;
  }
  return bytes / kBytesPerMegabyte;
}

// The viewer's window and kit as the program starts them, in the real window when there is a
// display; never a sound device.
bool StartViewerKit() {
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = viewer::ViewerProgram();
    traits.settings = {LoadDefaults, SaveNothing};
    return traits;
  }();
  frame::InstallProgram(program);
  archive::RegisterArchivePathLayer();
  kit::SetUseArchive(true);
  archive::SetArchiveExtension(frame::kPackageFiles.defaultExtension);
  archive::SetArchiveKeyString(archive::kArchiveKeyString);
  return StartProgramKit(viewer::kViewerScreenWidth, viewer::kViewerScreenHeight);
}

void EndViewerKit() {
  frame::AppState::Instance().DeleteFonts();
  kit::EndKit();
}

// One open in a process of its own: its times and its growth of anonymous memory.
struct OpenRound {
  OpenTimes times;
  double anonymousGrowth = 0;
};

constexpr const char* kOpenOnce = "--open-once";

// The child's part: one open on `threads` threads, its figures printed for the parent.
int OpenOnce(int threads) {
  if (!StartViewerKit()) {
    return 1;
  }
  const double before = AnonymousResident();
  std::unique_ptr<viewer::Table> table;
  const OpenTimes open = OpenPackage(table, threads);
  std::printf("%f %f %f %f\n", open.wall, open.mainThread, open.allThreads, AnonymousResident() - before);
  table->Finalize();
  table.reset();
  EndViewerKit();
  return 0;
}

bool OpenInNewProcess(int threads, OpenRound& round) {
  std::string printed;
  return RunSelf(std::string(kOpenOnce) + " " + std::to_string(threads), printed) &&
         std::sscanf(printed.c_str(), "%lf %lf %lf %lf", &round.times.wall, &round.times.mainThread,
                     &round.times.allThreads, &round.anonymousGrowth) == 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kOpenOnce) {
    return OpenOnce(std::atoi(argv[2]));
  }
  sys::DeleteFolderTree(kFolder);
  sys::CreateFolder(kFolder);
  std::vector<std::string> plainPaths;
  double partMegabytes = 0;
  if (!WritePackage(plainPaths, partMegabytes) || !StartViewerKit()) {
    std::fputs("the package could not be written\n", stderr);
    return 1;
  }
  std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());

  std::vector<double> viewerTimes;
  std::vector<double> mainThreadTimes;
  std::vector<double> oneThreadTimes;
  std::vector<double> sdlImageTimes;
  std::vector<double> plainTimes;
  std::vector<double> decodeTimes;
  double growth = 0;
  double decodedMegabytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    OpenRound open;
    OpenRound oneThread;
    if (!OpenInNewProcess(-1, open) || !OpenInNewProcess(0, oneThread)) {
      std::fputs("an open in a new process failed\n", stderr);
      return 1;
    }
    viewerTimes.push_back(open.times.wall);
    mainThreadTimes.push_back(open.times.mainThread);
    growth = std::max(growth, open.anonymousGrowth);
    std::printf("  round %d: viewer on all cores %8.1f ms (processor time: main thread %.1f ms, all threads %.1f ms) %s\n",
                round + 1, 1000 * open.times.wall, 1000 * open.times.mainThread, 1000 * open.times.allThreads,
                Machine().c_str());
    oneThreadTimes.push_back(oneThread.times.wall);
    std::printf("  round %d: viewer on one thread %8.1f ms %s\n", round + 1, 1000 * oneThreadTimes.back(),
                Machine().c_str());
    sdlImageTimes.push_back(DecodeWithSdlImage(plainPaths));
    std::printf("  round %d: plain files decoded by SDL_image %8.1f ms %s\n", round + 1, 1000 * sdlImageTimes.back(),
                Machine().c_str());

    std::vector<int> pictures;
    plainTimes.push_back(LoadPlain(plainPaths, pictures));
    std::printf("  round %d: plain files loaded by the kit %8.1f ms %s\n", round + 1, 1000 * plainTimes.back(),
                Machine().c_str());
    decodeTimes.push_back(DecodePlain(plainPaths));
    std::printf("  round %d: plain files decoded by the kit %8.1f ms %s\n", round + 1, 1000 * decodeTimes.back(),
                Machine().c_str());
    decodedMegabytes = DecodedMegabytes(pictures);
    for (int picture : pictures) {
      kit::UnloadPicture(picture);
    }
  }
  const double viewerSeconds = Median(viewerTimes);
  const double sdlImageSeconds = Median(sdlImageTimes);
  const double ratio = viewerSeconds / sdlImageSeconds;
  std::printf("%d pictures, %.0f MB of parts, medians of %d rounds\n", static_cast<int>(plainPaths.size()),
              partMegabytes, kRounds);
  std::printf("  viewer, dialog answer to last stage drawn: %8.1f ms %s\n", 1000 * viewerSeconds, Machine().c_str());
  std::printf("  of which the main thread's processor time: %8.1f ms %s\n", 1000 * Median(mainThreadTimes),
              Machine().c_str());
  std::printf("  the same, decoding on one thread:          %8.1f ms %s\n", 1000 * Median(oneThreadTimes),
              Machine().c_str());
  std::printf("  plain files decoded by SDL_image:          %8.1f ms %s\n", 1000 * sdlImageSeconds, Machine().c_str());
  std::printf("  plain files loaded and drawn by the kit:   %8.1f ms %s\n", 1000 * Median(plainTimes),
              Machine().c_str());
  std::printf("  plain files decoded by the kit:            %8.1f ms %s\n", 1000 * Median(decodeTimes),
              Machine().c_str());
  std::printf("  ratio %.3f (goal at most %.2f): %s %s\n", ratio, kTimeGoal, ratio <= kTimeGoal ? "met" : "NOT met",
              Machine().c_str());
  const double memoryGoal = decodedMegabytes + kMemoryMarginMegabytes;
  std::printf("anonymous growth of an open %.1f MB, decoded pictures %.1f MB; goal at most %.1f MB: %s\n", growth,
              decodedMegabytes, memoryGoal, growth <= memoryGoal ? "met" : "NOT met");

  EndViewerKit();
  sys::DeleteFolderTree(kFolder);
  return 0;
}
