// Opening a package in the viewer: 9 stages of 48 pictures each, from the moment the Open
// dialog has answered (Table::LoadPackage) to the first drawn frame, against loading the same
// pictures as plain files and drawing one frame, in the same run. Goal: at most 1.10 times the
// plain time (ratio of medians). Memory: the resident size after loading, against the decoded
// pictures; goal at most the decoded pictures plus 40 MB.
// Run on demand, in a Release build: bench_viewer_open.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_writer.h"
#include "frame/app_state.h"
#include "frame/file_dialogs.h"
#include "frame/program_traits.h"
#include "kit/app.h"
#include "kit/graphics.h"
#include "kit/streams.h"
#include "kit/testing.h"
#include "package/stage_data_file.h"
#include "system/files.h"
#include "tests/samples/sample_folder.h"
#include "viewer/table.h"
#include "viewer/viewer_program.h"
#include "viewer/viewer_settings.h"

namespace {

constexpr int kStages = 9;
constexpr int kFashionItems = 32;
constexpr int kFaces = 7;
constexpr int kWords = 7;  // with the figure and the background: 48 pictures a stage
constexpr int kRounds = 11;
constexpr double kTimeGoal = 1.10;
constexpr double kMemoryMarginMegabytes = 40.0;
constexpr const char* kFolder = "/tmp/sorvane-bench-viewer-open";

bool LoadDefaults(void* storage) {
  (new (storage) viewer::ViewerSettings())->SetDefaults();
  return true;
}
bool SaveNothing(void*) { return true; }

// A stage folder's files, by the sample picture each holds.
struct PartFile {
  std::string name;
  const char* sample;
};

std::vector<PartFile> StageFiles() {
  std::vector<PartFile> files = {{package::kFigureFileName, "figure.png"}, {package::kBackgroundFileName, "back.png"}};
  for (int j = 0; j < kFashionItems; ++j) {
    files.push_back({package::ItemFileName(package::kFashionKind, j), j % 2 == 0 ? "head.png" : "tops.png"});
  }
  for (int m = 0; m < kFaces; ++m) {
    files.push_back({package::ItemFileName(package::kFaceKind, m), "head.png"});
  }
  for (int k = 0; k < kWords; ++k) {
    files.push_back({package::ItemFileName(package::kWordKind, k), "word_hello.png"});
  }
  return files;
}

// The package "doll" (archive and stage data file) and the same files unpacked in "plain".
bool WritePackage(std::vector<std::string>& plainPictures) {
  auto data = std::make_unique<package::StageDataFile>();
  package::ClearStageData(*data);
  const std::string base = std::string(kFolder) + "/doll";
  for (const std::string& root : {base, std::string(kFolder) + "/plain"}) {
    sys::CreateFolder(root);
    for (int i = 0; i < kStages; ++i) {
      std::string stage = root + "/" + package::StageFolderName(i);
      sys::CreateFolder(stage);
      for (const PartFile& file : StageFiles()) {
        if (!sys::CopyFileReplacing(samples::Path(file.sample), stage + "/" + file.name)) {
          return false;
        }
        if (root != base) {
          plainPictures.push_back(stage + "/" + file.name);
        }
      }
    }
  }
  for (package::StageData& stage : data->stages) {
    stage.used = 1;
    stage.hasFigure = 1;
    stage.hasBackground = 1;
    for (int j = 0; j < kFashionItems; ++j) {
      stage.fashionItems[j].used = 1;
      stage.fashionItems[j].category = j % 6;
    }
    for (int m = 0; m < kFaces; ++m) {
      stage.faces[m].used = 1;
    }
    for (int k = 0; k < kWords; ++k) {
      stage.words[k].used = 1;
    }
  }
  return package::WriteStageDataFile(base + ".svd", *data) &&
         archive::ArchiveWriter::EncodeFolder(base, base + ".svp") == 0 &&
         sys::DeleteFolderTree(base);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DrawFrame() {
  kit::ClearDrawTarget();
}

// The viewer: the dialog's answer to the first drawn frame. Keeps the table when asked.
double OpenPackage(std::unique_ptr<viewer::Table>& table) {
  table = std::make_unique<viewer::Table>(nullptr);
  table->Initialize();
  auto start = std::chrono::steady_clock::now();
  table->LoadPackage(std::string(kFolder) + "/doll.svp");
  kit::ClearDrawTarget();
  table->Update();
  table->Draw();
  kit::PresentBackBuffer();
  return Seconds(start);
}

// The peer: the same pictures from plain files, then one frame of the last stage's pictures.
double LoadPlain(const std::vector<std::string>& paths, std::vector<int>& pictures) {
  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    pictures.push_back(kit::LoadPicture(path.c_str()));
  }
  kit::ClearDrawTarget();
  for (size_t i = pictures.size() - paths.size() / kStages; i < pictures.size(); ++i) {
    kit::DrawPicture(0, 0, pictures[i], true);
  }
  kit::PresentBackBuffer();
  return Seconds(start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return -1.0;
}

double DecodedMegabytes(const std::vector<int>& pictures) {
  double bytes = 0;
  for (int picture : pictures) {
    int width = 0;
    int height = 0;
    kit::GetPictureSize(picture, &width, &height);
    bytes += 4.0 * width * height;
  }
  return bytes / (1024.0 * 1024.0);
}

}  // namespace

int main() {
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = viewer::ViewerProgram();
    traits.settings = {LoadDefaults, SaveNothing};
    return traits;
  }();
  frame::InstallProgram(program);
  sys::DeleteFolderTree(kFolder);
  sys::CreateFolder(kFolder);
  std::vector<std::string> plainPaths;
  if (!WritePackage(plainPaths)) {
    std::fputs("the package could not be written\n", stderr);
    return 1;
  }

  kit::testing::UseHeadlessDrivers();
  archive::RegisterArchivePathLayer();
  kit::SetUseArchive(1);
  archive::SetArchiveExtension(frame::kPackageFiles.defaultExtension);
  archive::SetArchiveKeyString(archive::kArchiveKeyString);
  kit::SetScreenMode(viewer::kViewerScreenWidth, viewer::kViewerScreenHeight, 32, 60);
  kit::SetDrawArea(0, 0, viewer::kViewerScreenWidth, viewer::kViewerScreenHeight);
  if (kit::Initialize() != 0 || kit::SetDrawTargetBackBuffer() != 0) {
    std::fputs("the kit could not start\n", stderr);
    return 1;
  }
  kit::SetColourKey(0, 0, 1);
  frame::AppState::Instance().CreateFonts();
  double startMegabytes = ResidentMegabytes();

  std::vector<double> viewerTimes;
  std::vector<double> plainTimes;
  double viewerMegabytes = 0;
  double plainMegabytes = 0;
  double decodedMegabytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::unique_ptr<viewer::Table> table;
    viewerTimes.push_back(OpenPackage(table));
    viewerMegabytes = std::max(viewerMegabytes, ResidentMegabytes());
    table->Finalize();
    table.reset();

    std::vector<int> pictures;
    plainTimes.push_back(LoadPlain(plainPaths, pictures));
    plainMegabytes = std::max(plainMegabytes, ResidentMegabytes());
    decodedMegabytes = DecodedMegabytes(pictures);
    for (int picture : pictures) {
      kit::DeletePicture(picture);
    }
  }
  double viewerSeconds = Median(viewerTimes);
  double plainSeconds = Median(plainTimes);
  double ratio = viewerSeconds / plainSeconds;
  std::printf("%d pictures, medians of %d rounds\n", static_cast<int>(plainPaths.size()), kRounds);
  std::printf("  viewer, dialog answer to first frame: %8.1f ms\n", 1000 * viewerSeconds);
  std::printf("  plain files, loaded and drawn:        %8.1f ms\n", 1000 * plainSeconds);
  std::printf("  ratio %.3f (goal at most %.2f): %s\n", ratio, kTimeGoal, ratio <= kTimeGoal ? "met" : "NOT met");
  std::printf("resident size: %.1f MB before loading, %.1f MB with the package, %.1f MB with the plain files\n",
              startMegabytes, viewerMegabytes, plainMegabytes);
  double memoryGoal = decodedMegabytes + kMemoryMarginMegabytes;
  std::printf("  decoded pictures %.1f MB; goal at most %.1f MB: %s\n", decodedMegabytes, memoryGoal,
              viewerMegabytes <= memoryGoal ? "met" : "NOT met");

  frame::AppState::Instance().DeleteFonts();
  kit::End();
  sys::DeleteFolderTree(kFolder);
  return 0;
}
