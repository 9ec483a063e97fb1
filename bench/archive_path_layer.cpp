// Reading every part of a package through the archive path layer, against reading the same
// bytes as plain files, in the same run. The package has 9 stage folders of 48 parts each, made
// of the sample PNG files in turn. Goal: at most 1.10 times the plain time.
// Run on demand: bench_archive_path_layer.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_path_layer.h"
#include "kit/streams.h"
#include "package/archive_key_string.h"
#include "package/archive_writer.h"
#include "system/files.h"
#include "tests/samples/sample_folder.h"

namespace {

constexpr int kStages = 9;
constexpr int kPartsPerStage = 48;
constexpr size_t kPiece = 8192;  // what a picture decoder asks for at a time
constexpr int kRounds = 101;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SamplePictures() {
  std::vector<sys::FolderEntry> entries;
  sys::ListFolder(samples::Folder(), entries);
  std::vector<std::string> pictures;
  for (const sys::FolderEntry& entry : entries) {
    if (entry.name.size() > 4 && entry.name.substr(entry.name.size() - 4) == ".png") {
      pictures.push_back(ReadFile(samples::Path(entry.name)));
    }
  }
  return pictures;
}

// Writes the package folder under `root` and answers the part paths relative to it.
std::vector<std::string> WritePackageFolder(const std::string& root, size_t& bytes) {
  std::vector<std::string> pictures = SamplePictures();
  std::vector<std::string> parts;
  sys::CreateFolder(root);
  bytes = 0;
  for (int stage = 1; stage <= kStages; ++stage) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "stage%02d", stage);
    sys::CreateFolder(root + "/" + folder);
    for (int part = 0; part < kPartsPerStage; ++part) {
      char name[32];
      std::snprintf(name, sizeof name, "%s/fashion%02d", folder, part);
      const std::string& picture = pictures[(stage * kPartsPerStage + part) % pictures.size()];
      std::ofstream(root + "/" + name, std::ios::binary) << picture;
      parts.push_back(name);
      bytes += picture.size();
    }
  }
  return parts;
}

// Seconds to open, read in pieces and close every part through one stream set.
double ReadAll(const kit::StreamFunctions& set, const std::string& base,
               const std::vector<std::string>& parts, size_t expectedBytes) {
  std::vector<char> buffer(kPiece);
  size_t total = 0;
  auto start = std::chrono::steady_clock::now();
  for (const std::string& part : parts) {
    kit::StreamHandle file = set.Open((base + "/" + part).c_str(), 0, 0, 0);
    size_t n;
    while (file != 0 && (n = set.Read(buffer.data(), 1, kPiece, file)) > 0) {
      total += n;
    }
    set.Close(file);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (total != expectedBytes) {
    std::fprintf(stderr, "read %zu bytes, expected %zu\n", total, expectedBytes);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  char pattern[] = "/tmp/sorvane-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    return 1;
  }
  const std::string folder = pattern;
  size_t bytes = 0;
  std::vector<std::string> parts = WritePackageFolder(folder + "/plain", bytes);
  WritePackageFolder(folder + "/FIG", bytes);
  if (pkg::ArchiveWriter::EncodeFolder(folder + "/FIG", folder + "/FIG.svp") != 0) {
    return 1;
  }
  sys::DeleteFolderTree(folder + "/FIG");

  archive::SetArchiveExtension("svp");
  archive::SetArchiveKeyString(pkg::kArchiveKeyString);
  archive::ArchivePathLayer::Initialize();
  const kit::StreamFunctions& layer = archive::ArchivePathLayer::Functions();
  const kit::StreamFunctions& plain = kit::PlainFileSet();

  std::vector<double> plainTimes;
  std::vector<double> archiveTimes;
  ReadAll(plain, folder + "/plain", parts, bytes);  // warm the page cache and the layer
  ReadAll(layer, folder + "/FIG", parts, bytes);
  for (int round = 0; round < kRounds; ++round) {
    plainTimes.push_back(ReadAll(plain, folder + "/plain", parts, bytes));
    archiveTimes.push_back(ReadAll(layer, folder + "/FIG", parts, bytes));
  }
  std::printf("%zu parts, %zu bytes, %zu-byte pieces, %d rounds\n", parts.size(), bytes, kPiece,
              kRounds);
  // The fastest round shows the cost itself; the median shows it with a busy machine's noise.
  const double plainFastest = *std::min_element(plainTimes.begin(), plainTimes.end());
  const double archiveFastest = *std::min_element(archiveTimes.begin(), archiveTimes.end());
  std::printf("plain files:  median %8.3f ms, fastest %8.3f ms\n", Median(plainTimes) * 1000,
              plainFastest * 1000);
  std::printf("path layer:   median %8.3f ms, fastest %8.3f ms\n", Median(archiveTimes) * 1000,
              archiveFastest * 1000);
  std::printf("ratio:        median %8.3f,    fastest %8.3f (goal at most 1.10)\n",
              Median(archiveTimes) / Median(plainTimes), archiveFastest / plainFastest);

  archive::ArchivePathLayer::Terminate();
  sys::DeleteFolderTree(folder);
  return 0;
}
