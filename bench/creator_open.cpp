// The creator's two long acts on an author-sized project of plain files (9 stages of the
// pictures of bench_support.h and a minute of WAV each), in the real window when DISPLAY names
// an X display (otherwise SDL's dummy video driver): opening its work file, from the Open
// dialog's answer (Table::LoadWorkFile) to the ninth stage drawn, and "ｽﾃｰｼﾞｺﾋﾟｰ" of a full stage,
// from the click to the new stage drawn. Each round runs in a process of its own, decoding ahead
// on every core and on none. Against, in the same run: decoding the same pictures (all 441, and
// the 49 of one stage) with SDL_image on one thread. Goals: the open at most 0.35 and the copy at
// most 0.5 times that decode (ratios of medians); the open's growth of anonymous resident memory
// at most the decoded pictures plus 40 MB.
// Run on demand, in a Release build: bench_creator_open.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/creator_program.h"
#include "editor/screen_layout.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "package/creator_settings.h"
#include "package/work_file.h"
#include "system/files.h"

namespace {

using namespace bench;

constexpr int kRounds = 3;
constexpr double kOpenGoal = 0.35;
constexpr double kCopyGoal = 0.5;
constexpr const char* kFolder = "/tmp/sorvane-bench-creator-open";
constexpr const char* kOnce = "--once";

std::string WorkFilePath() {
  return std::string(kFolder) + "/doll.svw";
}

std::string StageFolder(int stage) {
  return std::string(kFolder) + "/" + package::StageFolderName(stage);
}

package::PartSnapshot Part(const std::string& path) {
  package::PartSnapshot part;
  part.path = path;
  return part;
}

// Every stage folder holds its own copy of one stage's files; the work file names them all,
// each stage with a default face before its seven picture faces. The pictures by stage.
bool WriteProject(std::vector<std::vector<std::string>>& pictures) {
  const std::string parts = std::string(kFolder) + "/parts";
  sys::CreateFolder(parts);
  if (!WriteStageParts(parts)) {
    return false;
  }
  package::ProjectSnapshot project;
  for (int i = 0; i < kStages; ++i) {
    const std::string folder = StageFolder(i);
    sys::CreateFolder(folder);
    pictures.emplace_back();
    for (const PartPicture& picture : StagePictures()) {
      pictures.back().push_back(folder + "/" + picture.name);
    }
    for (const std::string& path : pictures.back()) {
      if (!sys::CopyFileReplacing(parts + path.substr(path.rfind('/')), path)) {
        return false;
      }
    }
    if (!sys::CopyFileReplacing(parts + "/" + package::kBgmFileName, folder + "/" + package::kBgmFileName)) {
      return false;
    }
    package::StageSnapshot stage;
    stage.figurePath = folder + "/" + package::kFigureFileName;
    stage.backgroundPath = folder + "/" + package::kBackgroundFileName;
    stage.bgmPath = folder + "/" + package::kBgmFileName;
    package::PartSnapshot defaultFace;
    defaultFace.isDefault = 1;
    stage.faces.push_back(defaultFace);
    for (int j = 0; j < kFashionItems; ++j) {
      stage.fashionItems.push_back(Part(folder + "/" + package::ItemFileName(package::kFashionKind, j)));
      stage.fashionItems.back().category = j % package::kFashionCategoryCount;
    }
    for (int m = 0; m < kFaces; ++m) {
      stage.faces.push_back(Part(folder + "/" + package::ItemFileName(package::kFaceKind, m)));
    }
    for (int k = 0; k < kWords; ++k) {
      stage.words.push_back(Part(folder + "/" + package::ItemFileName(package::kWordKind, k)));
    }
    project.stages.push_back(stage);
  }
  auto image = std::make_unique<package::WorkFile>();
  package::ClearWorkFile(*image);
  package::FillWorkFile(project, *image);
  return package::WriteWorkFile(WorkFilePath(), *image) && sys::DeleteFolderTree(parts);
}

// The benchmark's settings touch no file.
struct NoFileSettings : package::CreatorSettings {
  bool Load() {
    SetDefaults();
    return true;
  }
  bool Save() { return true; }
};

// The creator's window and kit as the program starts them.
bool StartCreatorKit() {
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = editor::CreatorProgram();
    traits.settings = frame::SettingsHooksFor<NoFileSettings>();
    return traits;
  }();
  frame::InstallProgram(program);
  return StartProgramKit(editor::kCreatorScreenWidth, editor::kCreatorScreenHeight);
}

// The child's part: one open and one copy of the first stage on `threads` threads (negative:
// one per processor), printed for the parent with the open's growth of anonymous memory.
int ActOnce(int threads) {
  if (!StartCreatorKit()) {
    return 1;
  }
  kit::testing::SetDecodeAheadThreads(threads);
  editor::Table table(nullptr);
  table.Initialize();
  DrawOneFrame(table);
  const double before = AnonymousResident();
  auto start = std::chrono::steady_clock::now();
  std::FILE* file = std::fopen(WorkFilePath().c_str(), "r");
  if (file == nullptr || table.LoadWorkFile(file, WorkFilePath()) != editor::WorkFileLoad::kWhole) {
    return 1;
  }
  DrawOneFrame(table);
  const double open = Seconds(start);
  const double growth = AnonymousResident() - before;
  // A copy needs a free slot: the last stage goes first.
  table.project->current = kStages - 1;
  table.project->DeleteStage();
  table.project->current = 0;
  start = std::chrono::steady_clock::now();
  if (!table.project->CopyStage()) {
    return 1;
  }
  DrawOneFrame(table);
  std::printf("%f %f %f\n", open, Seconds(start), growth);
  table.Finalize();
  frame::AppState::Instance().DeleteFonts();
  kit::EndKit();
  return 0;
}

struct Round {
  double open = 0;
  double copy = 0;
  double growth = 0;
};

bool ActInNewProcess(int threads, Round& round) {
  std::string printed;
  return RunSelf(std::string(kOnce) + " " + std::to_string(threads), printed) &&
         std::sscanf(printed.c_str(), "%lf %lf %lf", &round.open, &round.copy, &round.growth) == 3;
}

void PrintRatio(const char* what, double seconds, double yardstick, double goal) {
  const double ratio = seconds / yardstick;
  std::printf("  %s: ratio %.3f (goal at most %.2f): %s %s\n", what, ratio, goal, ratio <= goal ? "met" : "NOT met",
              Machine().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kOnce) {
    return ActOnce(std::atoi(argv[2]));
  }
  sys::DeleteFolderTree(kFolder);
  sys::CreateFolder(kFolder);
  std::vector<std::vector<std::string>> pictures;
  if (!WriteProject(pictures)) {
    std::fputs("the project could not be written\n", stderr);
    return 1;
  }
  std::vector<std::string> allPictures;
  for (const std::vector<std::string>& stage : pictures) {
    allPictures.insert(allPictures.end(), stage.begin(), stage.end());
  }
  std::vector<double> open, copy, openAlone, copyAlone, decodeAll, decodeStage;
  double growth = 0;
  for (int round = 1; round <= kRounds; ++round) {
    Round ahead;
    Round alone;
    if (!ActInNewProcess(-1, ahead) || !ActInNewProcess(0, alone)) {
      std::fputs("an open in a new process failed\n", stderr);
      return 1;
    }
    open.push_back(ahead.open);
    copy.push_back(ahead.copy);
    openAlone.push_back(alone.open);
    copyAlone.push_back(alone.copy);
    growth = std::max(growth, ahead.growth);
    decodeAll.push_back(DecodeWithSdlImage(allPictures));
    decodeStage.push_back(DecodeWithSdlImage(pictures[0]));
    std::printf("  round %d: open %.1f ms (one thread %.1f ms), copy %.1f ms (one thread %.1f ms), SDL_image "
                "%.1f ms all, %.1f ms one stage %s\n",
                round, 1000 * ahead.open, 1000 * alone.open, 1000 * ahead.copy, 1000 * alone.copy,
                1000 * decodeAll.back(), 1000 * decodeStage.back(), Machine().c_str());
  }
  std::printf("%zu pictures, medians of %d rounds\n", allPictures.size(), kRounds);
  std::printf("  open, dialog answer to the ninth stage drawn: %8.1f ms, decoding on one thread %8.1f ms\n",
              1000 * Median(open), 1000 * Median(openAlone));
  std::printf("  copy of a full stage, click to the copy drawn: %8.1f ms, decoding on one thread %8.1f ms\n",
              1000 * Median(copy), 1000 * Median(copyAlone));
  std::printf("  SDL_image on one thread: %8.1f ms all pictures, %8.1f ms one stage's\n", 1000 * Median(decodeAll),
              1000 * Median(decodeStage));
  PrintRatio("open", Median(open), Median(decodeAll), kOpenGoal);
  PrintRatio("copy", Median(copy), Median(decodeStage), kCopyGoal);
  const double memoryGoal = kStages * DecodedMegabytes(StagePictures()) + kMemoryMarginMegabytes;
  std::printf("anonymous growth of an open %.1f MB; goal at most %.1f MB: %s\n", growth, memoryGoal,
              growth <= memoryGoal ? "met" : "NOT met");
  sys::DeleteFolderTree(kFolder);
  return 0;
}
