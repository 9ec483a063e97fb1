// Writes the package that the viewer's end-to-end run opens, through the creator's export:
// two stages of one-colour pictures whose pixels the run checks on screen. With --cut-hat, the
// hat's source is a PNG as drawing programs write it, cut inside its text chunk, so that the
// package's entry ends early.
// Arguments: the package path, a folder for the source pictures, optionally --cut-hat.
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/screen_layout.h"
#include "package/package_export.h"
#include "tests/samples/picture_files.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"

namespace {

struct Picture {
  const char* name;
  int width, height;
  int red, green, blue;
};

// Screen coordinates of the creator, whose canvas starts at this x.
constexpr int kLeft = editor::kCanvas.x1;

bool WriteCutHat(const std::string& path) {
  const std::string png = samples::PngWithAncillaryChunks(60, 30, 50, 200, 50);
  for (const samples::PngChunk& chunk : samples::PngChunks(png)) {
    if (chunk.type == "tEXt") {
      return static_cast<bool>(std::ofstream(path, std::ios::binary) << png.substr(0, chunk.offset + chunk.size / 2));
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cutHat = argc == 4 && std::string(argv[3]) == "--cut-hat";
  if (argc != 3 && !cutHat) {
    std::fputs("usage: viewer_package_maker PACKAGE.svp SOURCE_FOLDER [--cut-hat]\n", stderr);
    return 2;
  }
  const std::string sources = argv[2];
  const Picture pictures[] = {
      {"back0", 800, 600, 100, 150, 250}, {"figure0", 200, 400, 250, 200, 150}, {"hat", 60, 30, 50, 200, 50},
      {"smile", 40, 40, 250, 50, 50},     {"word", 40, 40, 250, 250, 50},      {"back1", 800, 600, 240, 220, 200},
      {"figure1", 200, 400, 200, 120, 220}, {"skirt", 200, 80, 60, 160, 60},
  };
  for (const Picture& p : pictures) {
    if (!samples::WriteSolidPicture(sources + "/" + p.name + ".png", p.width, p.height, p.red, p.green, p.blue)) {
      std::fprintf(stderr, "cannot write %s\n", p.name);
      return 1;
    }
  }
  auto path = [&](const char* name) { return sources + "/" + name + ".png"; };
  if (cutHat && !WriteCutHat(path("hat"))) {
    std::fputs("cannot write the cut hat\n", stderr);
    return 1;
  }

  package::ProjectSnapshot project;
  project.stages.resize(2);
  package::StageSnapshot& first = project.stages[0];
  first.backgroundPath = path("back0");
  first.figurePath = path("figure0");
  first.figureX = kLeft + 300;
  first.figureY = 100;
  first.bgmPath = samples::Path("bgm_a.ogg");
  first.fashionItems.push_back({path("hat"), 0, 0, "帽子", kLeft + 320, 90, 1});
  first.faces.push_back({"", package::kNoCategory, 1, "デフォルト", 0, 0, 1});
  first.faces.push_back({path("smile"), package::kNoCategory, 0, "笑顔", kLeft + 350, 150, 1});
  first.words.push_back({path("word"), package::kNoCategory, 0, "こんにちは", kLeft + 600, 400, 1});
  package::StageSnapshot& second = project.stages[1];
  second.backgroundPath = path("back1");
  second.figurePath = path("figure1");
  second.figureX = kLeft + 100;
  second.figureY = 100;
  second.fashionItems.push_back({path("skirt"), 2, 0, "ｽｶｰﾄ", kLeft + 100, 300, 1});
  second.words.push_back({path("word"), package::kNoCategory, 0, "100%", kLeft + 400, 100, 0});

  package::StageDataFile data;
  std::string error;
  if (!package::ExportPackage(argv[1], project, kLeft, data, error)) {
    std::fprintf(stderr, "export failed: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
