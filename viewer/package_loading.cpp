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
    const std::string folder = PartPath(base, package::StageFolderName(i));
    if (data.hasFigure == 1) {
      paths.push_back(PartPath(folder, package::kFigureFileName));
    }
    if (data.hasBackground == 1) {
      paths.push_back(PartPath(folder, package::kBackgroundFileName));
    }
    for (int j = 0; j < package::kFashionSlots; ++j) {
      if (data.fashionItems[j].used == kUsed) {
        paths.push_back(PartPath(folder, package::FashionFileName(j)));
      }
    }
    for (int j = 0; j < package::kFaceSlots; ++j) {
      if (data.faces[j].used == kUsed && data.faces[j].isDefault != 1) {
        paths.push_back(PartPath(folder, package::FaceFileName(j)));
      }
    }
    for (int k = 0; k < package::kWordSlots; ++k) {
      if (data.words[k].used == kUsed) {
        paths.push_back(PartPath(folder, package::WordFileName(k)));
      }
    }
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
                        package::FashionFileName(kLastFashionItem).c_str()) < 0) {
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
  if (data.hasFigure == 1) {
    stage.SetFigure(PartPath(stageFolder, package::kFigureFileName), data.figureX, data.figureY);
  }
  if (data.hasBackground == 1) {
    stage.SetBackground(PartPath(stageFolder, package::kBackgroundFileName));
  }
  if (data.hasBgm == 1) {
    stage.SetBgm(PartPath(stageFolder, package::kBgmFileName));
  }
  for (int j = 0; j < package::kFashionSlots; ++j) {
    const package::StageDataFashion& item = data.fashionItems[j];
    if (item.used == kUsed) {
      stage.AddFashionItem(PartPath(stageFolder, package::FashionFileName(j)), item.category,
                           package::NameText(item.name), item.x, item.y, item.visible);
    }
  }
  for (int j = 0; j < package::kFaceSlots; ++j) {
    const package::StageDataFace& face = data.faces[j];
    if (face.used != kUsed) {
      continue;
    }
    // A default face has no file; the numbers of the face files skip its entry.
    if (face.isDefault == 1) {
      stage.AddDefaultFace(package::NameText(face.name));
    } else {
      stage.AddFace(PartPath(stageFolder, package::FaceFileName(j)), package::NameText(face.name), face.x, face.y);
    }
  }
  for (int k = 0; k < package::kWordSlots; ++k) {
    const package::StageDataWord& word = data.words[k];
    if (word.used == kUsed) {
      stage.AddWord(PartPath(stageFolder, package::WordFileName(k)), package::NameText(word.name), word.x, word.y,
                    word.visible);
    }
  }
}

}  // namespace viewer
