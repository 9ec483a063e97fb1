// Writes the seed corpora of the picture fuzz targets, made by the tests' own picture writers:
// small pictures in every format that is read by content, PNGs of every filter and packing, and
// the deflate streams that libdeflate reads and zlib refuses.
// Run: make_picture_seeds <repository>/fuzz/seeds
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "system/files.h"
#include "tests/samples/picture_files.h"

namespace {

bool WriteSeeds(const std::string& folder, const std::vector<samples::PictureFile>& seeds) {
  sys::CreateFolder(folder);
  for (const samples::PictureFile& seed : seeds) {
    if (seed.bytes.empty() || !(std::ofstream(folder + "/" + seed.what, std::ios::binary) << seed.bytes)) {
      std::fprintf(stderr, "cannot write the seed %s\n", seed.what.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds <seeds folder>\n");
    return 2;
  }
  const std::string seeds = argv[1];
  // The first byte chooses the target's reading: 0 a PNG's chunks, 1 rows after their size, 2 raw
  // deflate after their size, here the streams that only libdeflate reads, for 100 x 200 RGB.
  std::vector<samples::PictureFile> pngSeeds = {
      {"chunks_rgba_stored", '\0' + samples::FilteredPng(7, 6, true, 0)},
      {"chunks_rgb_packed", '\0' + samples::FilteredPng(6, 7, false, 9)},
      {"chunks_ancillary", '\0' + samples::PngWithAncillaryChunks(6, 4, 0, 0, 1)},
      {"rows_rgba", std::string("\1\6\5\1") + samples::FilteredRows(7, 6, true)},
      {"rows_rgb_stored", std::string("\1\4\6\2") + samples::FilteredRows(5, 7, false)},
  };
  const std::string lenientSize = {'\2', static_cast<char>(samples::kLenientWidth - 1),
                                   static_cast<char>(samples::kLenientHeight - 1), '\0'};
  for (const samples::LenientDeflate& stream : samples::DeflateThatZlibRefuses()) {
    std::string name = "deflate_" + stream.what;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    pngSeeds.push_back({name, lenientSize + stream.deflate});
  }
  const bool written = WriteSeeds(seeds + "/picture_decoding", {
      {"png", samples::PngWithAncillaryChunks(6, 4, 0, 0, 1)},
      {"png_grey", samples::GreyPng(9, 3)},
      {"png_filtered", samples::FilteredPng(5, 5, true, 9)},
      {"bmp", samples::BmpPicture(5, 3, 200, 100, 50)},
      {"jpeg", samples::JpegPicture(8, 8, 30, 60, 90)},
      {"tga", samples::TgaPicture(5, 3, 10, 20, 30, false)},
      {"tga_run_length", samples::TgaPicture(5, 3, 10, 20, 30, true)},
  }) && WriteSeeds(seeds + "/png_decoding", pngSeeds);
  return written ? 0 : 1;
}
