// Table::LoadPackage: the stage data file beside the package, then every part by its path
// under the folder that the package archive stands for.
#include "frame/error_report.h"
#include "frame/file_dialogs.h"
#include "kit/kit.h"
#include "system/paths.h"
#include "viewer/table.h"

namespace viewer {
namespace {

constexpr uint8_t kUsed = 1;
constexpr int kLastStage = package::kStageSlots - 1;
constexpr int kLastFashionItem = package::kFashionSlots - 1;

// Fits: LoadPackage has checked the longest part path before any is built.
std::string PartPath(const std::string& folder, const std::string& name) {
  std::string path;
  frame::FormatPath(path, "%s/%s", folder.c_str(), name.c_str());
  return path;
}

// The parts of a record that are not item entries; the figure brings its place.
struct FigurePart {
  int32_t x, y;
};
struct BackgroundPart {};
struct BgmPart {};

void LoadEntry(Stage& stage, const FigurePart& figure, const std::string& path) {
  stage.SetFigure(path, figure.x, figure.y);
}

void LoadEntry(Stage& stage, BackgroundPart, const std::string& path) {
  stage.SetBackground(path);
}

void LoadEntry(Stage& stage, BgmPart, const std::string& path) {
  stage.SetBgm(path);
}

void LoadEntry(Stage& stage, const package::StageDataFashion& item, const std::string& path) {
  stage.AddFashionItem(path, item.category, package::NameText(item.name), item.x, item.y, item.visible);
}

// A default face has no file; the numbers of the face files skip its entry.
void LoadEntry(Stage& stage, const package::StageDataFace& face, const std::string& path) {
  if (face.isDefault == 1) {
    stage.AddDefaultFace(package::NameText(face.name));
  } else {
    stage.AddFace(path, package::NameText(face.name), face.x, face.y);
  }
}

void LoadEntry(Stage& stage, const package::StageDataWord& word, const std::string& path) {
  stage.AddWord(path, package::NameText(word.name), word.x, word.y, word.visible);
}

// Calls visit(part, path) for every part of a used record in loading order, so that the
// pictures decoded ahead are listed in the order the loading takes them.
template <class Visit>
void ForEachPart(const package::StageData& data, const std::string& folder, Visit&& visit) {
  if (data.hasFigure == 1) {
    visit(FigurePart{data.figureX, data.figureY}, PartPath(folder, package::kFigureFileName));
  }
  if (data.hasBackground == 1) {
    visit(BackgroundPart{}, PartPath(folder, package::kBackgroundFileName));
  }
  if (data.hasBgm == 1) {
    visit(BgmPart{}, PartPath(folder, package::kBgmFileName));
  }
  package::ForEachItemKind([&](auto kind) {
    const auto& entries = package::Entries<kind>(data);
    for (int j = 0; j < static_cast<int>(std::size(entries)); ++j) {
      if (entries[j].used == kUsed) {
        visit(entries[j], PartPath(folder, package::ItemFileName(kind, j)));
      }
    }
  });
}

bool IsPicture(const BgmPart&) {
  return false;
}
bool IsPicture(const package::StageDataFace& face) {
  return face.isDefault != 1;
}
template <class Part>
bool IsPicture(const Part&) {
  return true;
}

bool HasStage(const package::StageDataFile& file) {
  for (const package::StageData& stage : file.stages) {
    if (stage.used == kUsed) {
      return true;
    }
  }
  return false;
}

// Every picture of the used records, in loading order, to be decoded ahead.
std::vector<std::string> PicturePaths(const package::StageDataFile& file, const std::string& base) {
  std::vector<std::string> paths;
  for (int i = 0; i < package::kStageSlots; ++i) {
    const package::StageData& data = file.stages[i];
    if (data.used != kUsed) {
      continue;
    }
    ForEachPart(data, PartPath(base, package::StageFolderName(i)), [&](const auto& part, const std::string& path) {
      if (IsPicture(part)) {
        paths.push_back(path);
      }
    });
  }
  return paths;
}

}  // namespace

bool Table::LoadPackage(const std::string& packagePath) {
  return frame::EndOnException([&] { return ReadPackage(packagePath); });
}

bool Table::ReadPackage(const std::string& packagePath) {
  package::ClearStageData(stageData);
  // The base keeps the dialog's separators; what is appended uses '/'.
  const std::string base = sys::RemoveExtension(packagePath);
  std::string stageDataPath;
  std::string longestPart;
  if (frame::FormatPath(stageDataPath, "%s.%s", base.c_str(), package::kStageDataExtension) < 0 ||
      frame::FormatPath(longestPart, "%s/%s/%s", base.c_str(), package::StageFolderName(kLastStage).c_str(),
                        package::ItemFileName(package::kFashionKind, kLastFashionItem).c_str()) < 0) {
    frame::ShowFileReadError(packagePath);
    return false;
  }
  if (!package::ReadStageDataFile(stageDataPath, stageData)) {
    frame::ShowSystemErrorAndExit(stageDataPath);
  }
  // No version or size check: what a short file does not reach stays unused.
  if (!HasStage(stageData)) {
    frame::ShowFileReadError(stageDataPath);
    return false;
  }
  project = std::make_unique<Project>();
  // The pictures decode on every core; the loading below takes them, and shows its boxes, in order.
  const kit::PicturesAheadScope ahead(PicturePaths(stageData, base));
  for (int i = 0; i < package::kStageSlots; ++i) {
    if (stageData.stages[i].used == kUsed) {
      project->AddStage();
      LoadStage(i, PartPath(base, package::StageFolderName(i)));
    }
  }
  return true;
}

void Table::LoadStage(int slot, const std::string& stageFolder) {
  const package::StageData& data = stageData.stages[slot];
  Stage& stage = *project->CurrentStage();
  ForEachPart(data, stageFolder, [&](const auto& part, const std::string& path) { LoadEntry(stage, part, path); });
}

}  // namespace viewer
