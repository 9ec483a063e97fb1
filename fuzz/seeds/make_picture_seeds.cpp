// Writes the seed corpus of the picture fuzz target: small pictures in every format that is read
// by content, made by the tests' own picture writers. Run: make_picture_seeds <repository>/fuzz/seeds
#include <cstdio>
#include <fstream>
#include <string>

#include "system/files.h"
#include "tests/samples/picture_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds <seeds folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/picture_decoding";
  sys::CreateFolder(folder);
  const samples::PictureFile seeds[] = {
      {"png", samples::PngWithAncillaryChunks(6, 4, 0, 0, 1)},
      {"png_grey", samples::GreyPng(9, 3)},
      {"bmp", samples::BmpPicture(5, 3, 200, 100, 50)},
      {"jpeg", samples::JpegPicture(8, 8, 30, 60, 90)},
      {"tga", samples::TgaPicture(5, 3, 10, 20, 30, false)},
      {"tga_run_length", samples::TgaPicture(5, 3, 10, 20, 30, true)},
  };
  for (const samples::PictureFile& seed : seeds) {
    if (seed.bytes.empty() || !(std::ofstream(folder + "/" + seed.what, std::ios::binary) << seed.bytes)) {
      std::fprintf(stderr, "cannot write the seed %s\n", seed.what.c_str());
      return 1;
    }
  }
  return 0;
}
