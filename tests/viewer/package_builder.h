// A package as the creator exports it, written by a test: a folder of stage folders with
// generated pictures and sounds, the stage data file beside it, and the archive packed from
// the folder, which is then removed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "package/stage_data_file.h"

namespace viewer_test {

struct Rgb {
  uint8_t red, green, blue;
};

// A picture's place and size in window coordinates.
struct Place {
  int x, y, width, height;
};

class PackageBuilder {
 public:
  // `base` is the package path without its extension; its folder must exist.
  explicit PackageBuilder(std::string base);

  // Each marks stage `stage` used and writes the part's file, unless `withFile` is false.
  void Figure(int stage, Place place, Rgb colour, bool withFile = true);
  void Background(int stage, Rgb colour);
  // Three seconds of Ogg Vorbis.
  void Bgm(int stage);
  void Fashion(int stage, int slot, int category, const std::string& name, Place place, Rgb colour,
               uint8_t visible = 1, bool withFile = true);
  void Face(int stage, int slot, const std::string& name, Place place, Rgb colour);
  void DefaultFace(int stage, int slot, const std::string& name);
  void Word(int stage, int slot, const std::string& name, Place place, Rgb colour, uint8_t visible = 1);
  // A file that is no picture, for an entry that the record then names.
  void Junk(int stage, const std::string& fileName);
  // A file of these bytes, likewise.
  void RawFile(int stage, const std::string& fileName, const std::string& bytes);

  // Writes the stage data file and packs the archive. False on any failure.
  bool Write();

  std::string PackagePath() const { return base_ + ".svp"; }
  std::string StageDataPath() const { return base_ + ".svd"; }
  package::StageDataFile& data() { return *data_; }

 private:
  std::string StageFolder(int stage);
  void Picture(int stage, const std::string& name, Place place, Rgb colour);

  std::string base_;
  std::unique_ptr<package::StageDataFile> data_;
};

}  // namespace viewer_test
