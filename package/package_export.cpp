#include "package/package_export.h"

#include <cerrno>
#include <cstring>

#include "archive/archive_writer.h"
#include "package/canvas_position.h"
#include "package/record_file.h"
#include "system/files.h"
#include "system/owned_folder.h"
#include "system/paths.h"
#include "system/text.h"

namespace package {
namespace {

// The box for a package named as its own stage data file: the start, the path, the end.
constexpr const char* kStageDataNameErrorStart = "エクスポートエラー: ";
constexpr const char* kStageDataNameErrorEnd = "はステージデータファイル(*.svd)と同じ名前になる為、エクスポートできません";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

// The failure's text naming the file concerned, taken before any clean-up can change errno.
bool Fail(std::string& error, const std::string& path) {
  error = sys::FileErrorText(path);
  return false;
}

// A default face has no picture to copy.
bool HasFile(const PartSnapshot&, const StageDataFashion&) {
  return true;
}

bool HasFile(const PartSnapshot& face, const StageDataFace&) {
  return face.isDefault == 0;
}

bool HasFile(const PartSnapshot&, const StageDataWord&) {
  return true;
}

void FillEntry(const PartSnapshot& item, int32_t canvasLeft, StageDataFashion& entry) {
  entry.used = 1;
  SetNameText(entry.name, item.name);
  entry.category = item.category;
  entry.x = ShiftedPosition(item.x, -canvasLeft);
  entry.y = item.y;
  entry.visible = item.visible;
}

// The default face keeps the position 0, 0.
void FillEntry(const PartSnapshot& face, int32_t canvasLeft, StageDataFace& entry) {
  entry.isDefault = face.isDefault;
  if (face.isDefault == 0) {
    entry.x = ShiftedPosition(face.x, -canvasLeft);
    entry.y = face.y;
  }
  entry.used = 1;
  SetNameText(entry.name, face.name);
}

void FillEntry(const PartSnapshot& word, int32_t canvasLeft, StageDataWord& entry) {
  entry.used = 1;
  SetNameText(entry.name, word.name);
  entry.x = ShiftedPosition(word.x, -canvasLeft);
  entry.y = word.y;
  entry.visible = word.visible;
}

// The work folder's name means nothing to the author: a failure in it is told of the package.
bool InWorkFolder(const std::string& path, const std::string& workFolder) {
  return path.compare(0, workFolder.size() + 1, workFolder + "/") == 0;
}

// Creates the stage folders inside the export folder, copies the parts' files into them and
// fills `data` from the project. On failure `failedPath` names the file or folder concerned.
bool CopyStages(const std::string& folder, const ProjectSnapshot& project, int32_t canvasLeft,
                StageDataFile& data, std::string& failedPath) {
  for (size_t i = 0; i < project.stages.size() && i < std::size(data.stages); ++i) {
    const StageSnapshot& stage = project.stages[i];
    StageData& record = data.stages[i];
    std::string stageFolder = Join(folder, StageFolderName(static_cast<int>(i)));
    if (!sys::CreateFolder(stageFolder)) {
      failedPath = stageFolder;
      return false;
    }
    record.used = 1;
    auto copy = [&stageFolder, &failedPath](const std::string& source, const std::string& name) {
      return sys::CopyFileReplacing(source, Join(stageFolder, name), &failedPath);
    };
    if (stage.figurePath) {
      if (!copy(*stage.figurePath, kFigureFileName)) {
        return false;
      }
      record.hasFigure = 1;
      record.figureX = ShiftedPosition(stage.figureX, -canvasLeft);
      record.figureY = stage.figureY;
    }
    if (stage.backgroundPath) {
      if (!copy(*stage.backgroundPath, kBackgroundFileName)) {
        return false;
      }
      record.hasBackground = 1;
    }
    if (stage.bgmPath) {
      if (!copy(*stage.bgmPath, kBgmFileName)) {
        return false;
      }
      record.hasBgm = 1;
    }
    bool copied = true;
    ForEachItemKind([&](auto kind) {
      const std::vector<PartSnapshot>& parts = Items(stage, kind).parts;
      auto& entries = Entries<kind>(record);
      for (size_t j = 0; copied && j < parts.size() && j < std::size(entries); ++j) {
        copied = !HasFile(parts[j], entries[j]) || copy(parts[j].path, ItemFileName(kind, static_cast<int>(j)));
        if (copied) {
          FillEntry(parts[j], canvasLeft, entries[j]);
        }
      }
    });
    if (!copied) {
      return false;
    }
  }
  return true;
}

// Packs the folder into a new file beside the package, which `newArchive` then names.
bool PackBeside(const std::string& folder, const std::string& packagePath, std::string& newArchive) {
  if (!sys::WriteFileBeside(packagePath, "", newArchive)) {
    return false;
  }
  errno = 0;
  if (archive::ArchiveWriter::EncodeFolder(folder, newArchive) == 0) {
    return true;
  }
  int error = errno != 0 ? errno : EIO;  // EIO: the writer failed without a system call to blame
  std::remove(newArchive.c_str());
  errno = error;
  return false;
}

// Both new files are written beside their places first. Then the stage data file takes its
// place with the older one kept aside, and the archive takes its own; should that fail, the
// older stage data file goes back, so every failure leaves both older files as they were. Only
// when it cannot go back does it stay where it was kept, which `error` then names.
bool WriteFiles(const std::string& workFolder, const std::string& stageDataPath, const std::string& packagePath,
                const StageDataFile& data, std::string& error) {
  std::string newStageData;
  if (!sys::WriteFileBeside(stageDataPath, EncodeTextMode(&data, sizeof data), newStageData)) {
    return Fail(error, stageDataPath);
  }
  std::string newArchive;
  if (!PackBeside(workFolder, packagePath, newArchive)) {
    Fail(error, packagePath);
    std::remove(newStageData.c_str());
    return false;
  }
  std::string olderStageData;
  if (!sys::RenameKeepingFormer(newStageData, stageDataPath, olderStageData)) {
    Fail(error, stageDataPath);
    std::remove(newArchive.c_str());
    return false;
  }
  if (!sys::RenameOver(newArchive, packagePath)) {
    Fail(error, packagePath);
    if (olderStageData.empty()) {
      std::remove(sys::FinalPath(stageDataPath).c_str());
    } else if (!sys::PutBack(olderStageData, stageDataPath)) {
      error += "\n" + sys::FileErrorText(stageDataPath);  // which names where the older one is
    }
    return false;
  }
  if (!olderStageData.empty()) {
    std::remove(olderStageData.c_str());
  }
  return true;
}

}  // namespace

bool ExportPackage(const std::string& packagePath, const ProjectSnapshot& project, int32_t canvasLeft,
                   StageDataFile& data, std::string& error) {
  std::string folder = sys::RemoveExtension(packagePath);
  if (folder == packagePath) {
    errno = EINVAL;  // the folder would take the package's own name
    return Fail(error, packagePath);
  }
  // The archive would be renamed over the stage data file, in any case of the extension where
  // the folder ignores case, and the viewer would find no archive beside it either.
  if (archive::CompareNameNoCase(packagePath.c_str() + folder.size() + 1, kStageDataExtension) == 0) {
    error = kStageDataNameErrorStart + packagePath + kStageDataNameErrorEnd;
    return false;
  }
  int longest = sys::SjisLength(folder);
  if (longest < 0 || longest + kLongestExportSuffix > sys::kTextFieldMaxBytes) {
    errno = ENAMETOOLONG;
    return Fail(error, packagePath);
  }
  // What killed exports left beside the package goes first; a running export's stays.
  sys::RemoveDeadOwnedFolders(packagePath, kExportFolderPrefix);
  // The parts are gathered under a new name of the export's own: neither a folder of the
  // package's name (the author's) nor anything in it is used.
  sys::OwnedFolder workFolder;
  if (!workFolder.Create(packagePath, kExportFolderPrefix)) {
    return Fail(error, packagePath);
  }
  sys::NewFilesNamedAfter ownNames(sys::FileTitle(workFolder.Path()));
  std::string failedPath;
  return CopyStages(workFolder.Path(), project, canvasLeft, data, failedPath)
             ? WriteFiles(workFolder.Path(), folder + "." + kStageDataExtension, packagePath, data, error)
             : Fail(error, InWorkFolder(failedPath, workFolder.Path()) ? packagePath : failedPath);
}

}  // namespace package
