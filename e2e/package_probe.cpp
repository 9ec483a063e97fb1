// Reads back a package that the creator exported, for the end-to-end run: writes every file of
// the archive under OUT by its entry path, and prints each used record of the stage data file
// beside it, one part a line. Usage: package_probe PACKAGE.svp OUT
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_entry_stream.h"
#include "archive/archive_find.h"
#include "archive/archive_key_string.h"
#include "package/stage_data_file.h"
#include "system/files.h"
#include "system/paths.h"

namespace {

// Writes the files of one archive folder ("" for the root) under `out`; false on any failure.
bool Extract(archive::ArchiveReader& reader, const std::string& folder, const std::string& out) {
  kit::FileInfo info;
  std::vector<kit::FileInfo> found;
  // FindFirst puts the first match in `info` and returns the search state, or null when nothing
  // matches; all entries are gathered before any is written or recursed into.
  std::unique_ptr<archive::ArchiveFindState> find = reader.FindFirst((folder + "*").c_str(), &info);
  if (find != nullptr) {
    // The first match is kept, then NextMatch is called until it returns nonzero, with the caller
    // moving `nextIndex` on after each match it accepts.
    for (found.push_back(info); find->NextMatch(&info) == 0; ++find->nextIndex) {
      found.push_back(info);
    }
  }
  for (const kit::FileInfo& entry : found) {
    const std::string name = entry.name;
    // A folder's own and parent entries are skipped, since following them as subfolders would
    // recurse without end.
    if (name == "." || name == "..") {
      continue;
    }
    // `folder` is either empty or ends in "/", so the path is relative to the archive root: folder
    // "stage1/" and name "a.png" give "stage1/a.png".
    const std::string path = folder + name;
    if (entry.isDirectory) {
      // The output folder is made before recursing, and the trailing "/" lets the child's names
      // join onto it.
      if (!sys::CreateFolder(out + "/" + path) || !Extract(reader, path + "/", out)) {
        return false;
      }
      continue;
    }
    archive::ArchiveEntryStream stream;
    if (stream.Open(&reader, path.c_str(), 0) != 0) {
      return false;
    }
    // The buffer is sized from the entry's recorded size, and a short read fails the whole
    // extraction.
    std::string bytes(stream.entry.size, '\0');
    if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) {
      return false;
    }
    std::ofstream(out + "/" + path, std::ios::binary) << bytes;
  }
  return true;
}

void PrintStageData(const package::StageDataFile& data) {
  for (int i = 0; i < package::kStageSlots; ++i) {
    const package::StageData& stage = data.stages[i];
    // Only slots whose `used` is exactly 1 are printed; the same rule holds for items, faces and
    // words below.
    if (stage.used != 1) {
      continue;
    }
    std::printf("stage %d figure %d %d,%d back %d bgm %d\n", i, stage.hasFigure, stage.figureX, stage.figureY,
                stage.hasBackground, stage.hasBgm);
    for (int j = 0; j < package::kFashionSlots; ++j) {
      const package::StageDataFashion& item = stage.fashionItems[j];
      if (item.used == 1) {
        std::printf("stage %d fashion %d category %d %s %d,%d visible %d\n", i, j, item.category,
                    package::NameText(item.name).c_str(), item.x, item.y, item.visible);
      }
    }
    for (int m = 0; m < package::kFaceSlots; ++m) {
      const package::StageDataFace& face = stage.faces[m];
      if (face.used == 1) {
        std::printf("stage %d face %d default %d %s %d,%d\n", i, m, face.isDefault,
                    package::NameText(face.name).c_str(), face.x, face.y);
      }
    }
    for (int k = 0; k < package::kWordSlots; ++k) {
      const package::StageDataWord& word = stage.words[k];
      if (word.used == 1) {
        std::printf("stage %d word %d %s %d,%d visible %d\n", i, k, package::NameText(word.name).c_str(), word.x,
                    word.y, word.visible);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 marks wrong usage; 1 marks an archive or stage data file that could not be read.
  if (argc != 3) {
    std::fprintf(stderr, "usage: package_probe PACKAGE.svp OUT\n");
    return 2;
  }
  const std::string package = argv[1];
  archive::ArchiveReader reader;
  // Extraction starts at the archive root, named by the empty folder.
  if (reader.OpenFromFile(package.c_str(), archive::kArchiveKeyString) != 0 ||
      !Extract(reader, "", argv[2])) {
    std::fprintf(stderr, "cannot read the archive %s\n", package.c_str());
    return 1;
  }
  reader.Close();
  auto data = std::make_unique<package::StageDataFile>();
  package::ClearStageData(*data);
  // The stage data file sits beside the package, with the same path but the package's extension
  // replaced.
  const std::string stageDataPath = sys::RemoveExtension(package) + "." + package::kStageDataExtension;
  // A file that reads but carries a version HasSettingsVersion does not accept is rejected like
  // one that cannot be read.
  if (!package::ReadStageDataFile(stageDataPath, *data) || !package::HasSettingsVersion(data->version)) {
    std::fprintf(stderr, "cannot read the stage data file %s\n", stageDataPath.c_str());
    return 1;
  }
  PrintStageData(*data);
  return 0;
}
