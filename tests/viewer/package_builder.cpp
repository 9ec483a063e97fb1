/*
 * Builds packages for the tests on disk. The constructor resets an in-memory set of stage records
 * and creates the base folder. Each part method marks its stage used through StageFolder, fills
 * that part's record fields and writes a generated picture, a copied sound or raw bytes into the
 * stage's folder. Write then saves the records as the .svd file beside the folder, packs the
 * folder into the .svp archive and deletes the folder, so every part must be added before Write.
 */
#include "tests/viewer/package_builder.h"

#include <fstream>
#include <utility>

#include "archive/archive_writer.h"
#include "system/files.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"

namespace viewer_test {

// ClearStageData resets every record, so only the stages and entries a test touches end up marked
// used.
PackageBuilder::PackageBuilder(std::string base)
    : base_(std::move(base)), data_(std::make_unique<package::StageDataFile>()) {
  package::ClearStageData(*data_);
  sys::CreateFolder(base_);
}

// Every part writer passes through here, directly or via Picture, so adding any part, even one
// without a file, makes its stage count as used.
std::string PackageBuilder::StageFolder(int stage) {
  data_->stages[stage].used = 1;
  std::string folder = base_ + "/" + package::StageFolderName(stage);
  sys::CreateFolder(folder);
  return folder;
}

// The picture's width and height come from the Place, and its file name is the entry name the
// loader looks up in the stage folder.
void PackageBuilder::Picture(int stage, const std::string& name, Place place, Rgb colour) {
  samples::WriteSolidPicture(StageFolder(stage) + "/" + name, place.width, place.height, colour.red, colour.green,
                             colour.blue);
}

// With withFile false, hasFigure is still set, so the record names a figure that the archive lacks
// and loading reports it.
void PackageBuilder::Figure(int stage, Place place, Rgb colour, bool withFile) {
  package::StageData& data = data_->stages[stage];
  StageFolder(stage);
  data.hasFigure = 1;
  data.figureX = place.x;
  data.figureY = place.y;
  if (withFile) {
    Picture(stage, package::kFigureFileName, place, colour);
  }
}

// A background always covers 800 by 600 pixels at the origin, whatever the test passes elsewhere.
void PackageBuilder::Background(int stage, Rgb colour) {
  data_->stages[stage].hasBackground = 1;
  Picture(stage, package::kBackgroundFileName, {0, 0, 800, 600}, colour);
}

// Every stage gets a copy of the same sample sound, saved under the stage's bgm entry name.
void PackageBuilder::Bgm(int stage) {
  data_->stages[stage].hasBgm = 1;
  sys::CopyFileReplacing(samples::Path("bgm_a.ogg"), StageFolder(stage) + "/" + package::kBgmFileName);
}

// The record is filled even when withFile is false, which lets a test pair it with RawFile bytes
// or leave the entry missing.
void PackageBuilder::Fashion(int stage, int slot, int category, const std::string& name, Place place, Rgb colour,
                             uint8_t visible, bool withFile) {
  package::StageDataFashion& item = data_->stages[stage].fashionItems[slot];
  StageFolder(stage);
  item.used = 1;
  item.category = category;
  package::SetNameText(item.name, name);
  item.x = place.x;
  item.y = place.y;
  item.visible = visible;
  if (withFile) {
    Picture(stage, package::ItemFileName(package::kFashionKind, slot), place, colour);
  }
}

// Face does not call StageFolder itself; the Picture call at its end marks the stage used.
void PackageBuilder::Face(int stage, int slot, const std::string& name, Place place, Rgb colour) {
  package::StageDataFace& face = data_->stages[stage].faces[slot];
  face.used = 1;
  package::SetNameText(face.name, name);
  face.x = place.x;
  face.y = place.y;
  Picture(stage, package::ItemFileName(package::kFaceKind, slot), place, colour);
}

// A default face writes no file: only the record is set, with isDefault on.
void PackageBuilder::DefaultFace(int stage, int slot, const std::string& name) {
  package::StageDataFace& face = data_->stages[stage].faces[slot];
  StageFolder(stage);
  face.used = 1;
  face.isDefault = 1;
  package::SetNameText(face.name, name);
}

void PackageBuilder::Word(int stage, int slot, const std::string& name, Place place, Rgb colour,
                          uint8_t visible) {
  package::StageDataWord& word = data_->stages[stage].words[slot];
  word.used = 1;
  package::SetNameText(word.name, name);
  word.x = place.x;
  word.y = place.y;
  word.visible = visible;
  Picture(stage, package::ItemFileName(package::kWordKind, slot), place, colour);
}

// Junk writes plain text under the given name but marks no item used; the caller sets the item's
// used flag itself.
void PackageBuilder::Junk(int stage, const std::string& fileName) {
  RawFile(stage, fileName, "not a picture at all");
}

// The stream is a temporary, so the bytes are flushed and the file closed before this returns.
void PackageBuilder::RawFile(int stage, const std::string& fileName, const std::string& bytes) {
  std::ofstream(StageFolder(stage) + "/" + fileName, std::ios::binary) << bytes;
}

// The three steps run in order and stop at the first failure: no archive is packed if the record
// file cannot be written, and the folder is deleted only after EncodeFolder reports 0.
bool PackageBuilder::Write() {
  return package::WriteStageDataFile(StageDataPath(), *data_) &&
         archive::ArchiveWriter::EncodeFolder(base_, PackagePath()) == 0 &&
         sys::DeleteFolderTree(base_);
}

}  // namespace viewer_test
