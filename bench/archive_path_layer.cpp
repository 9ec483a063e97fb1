// Reading every part of a package through the archive path layer, against reading the same
// bytes as plain files, in the same run. The package has 9 stage folders of 48 parts each, made
// of the sample PNG files in turn: as the writer packs them (compressed where it pays), the same
// while one entry stays open as the viewer's music does, and named *.png, which the writer
// always stores unchanged. Goal: at most 1.0 times the plain time (ratio of medians). Under
// strace (when installed) one more pass of each route counts its system calls per part.
// Run on demand: bench_archive_path_layer.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_key_string.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_writer.h"
#include "kit/kit.h"
#include "system/files.h"
#include "tests/samples/sample_folder.h"

namespace {

constexpr int kStages = 9;
constexpr int kPartsPerStage = 48;
constexpr size_t kPiece = 8192;  // what a picture decoder asks for at a time
constexpr int kRounds = 101;
constexpr const char* kFolder = "/tmp/sorvane-bench-path-layer";
constexpr const char* kOnePass = "--one-pass";

// One way of reading the parts. Each route has its own copy of the package under its name.
struct Route {
  const char* name;
  const char* what;
  bool packed;        // read through the path layer from NAME.svp; else plain files in NAME/
  const char* suffix;  // of every part name
  bool musicPlaying;  // one entry stays open through the pass
};

const Route kRoutes[] = {
    {"plain", "plain files", false, "", false},
    {"FIG", "path layer, as the writer packs", true, "", false},
    {"MUSIC", "path layer, while music plays", true, "", true},
    {"STORED", "path layer, stored entries", true, ".png", false},
};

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

// The part paths of a package, relative to its folder, with the picture each one holds.
struct Part {
  std::string path;
  const std::string* picture;
};

std::vector<Part> PartsOf(const Route& route, const std::vector<std::string>& pictures) {
  std::vector<Part> parts;
  for (int stage = 1; stage <= kStages; ++stage) {
    for (int part = 0; part < kPartsPerStage; ++part) {
      char name[40];
      std::snprintf(name, sizeof name, "stage%02d/fashion%02d%s", stage, part, route.suffix);
      parts.push_back({name, &pictures[(stage * kPartsPerStage + part) % pictures.size()]});
    }
  }
  return parts;
}

// The route's package: a folder of plain files, or the archive the writer makes of it.
bool WritePackage(const Route& route, const std::vector<Part>& parts) {
  const std::string root = std::string(kFolder) + "/" + route.name;
  sys::CreateFolder(root);
  for (const Part& part : parts) {
    sys::CreateFolder(root + "/" + part.path.substr(0, part.path.find('/')));
    std::ofstream(root + "/" + part.path, std::ios::binary) << *part.picture;
  }
  if (!route.packed) {
    return true;
  }
  bool packed = archive::ArchiveWriter::EncodeFolder(root, root + ".svp") == 0;
  sys::DeleteFolderTree(root);
  return packed;
}

// Seconds to open, read in pieces and close every part of the route once.
double ReadAll(const Route& route, const std::vector<Part>& parts) {
  const kit::StreamFunctions& set =
      route.packed ? archive::ArchivePathLayer::Functions() : kit::PlainFileSet();
  const std::string base = std::string(kFolder) + "/" + route.name + "/";
  kit::StreamHandle music =
      route.musicPlaying ? set.Open((base + parts.back().path).c_str(), 0, 0, 0) : 0;
  std::vector<char> buffer(kPiece);
  size_t total = 0;
  size_t expected = 0;
  auto start = std::chrono::steady_clock::now();
  for (const Part& part : parts) {
    kit::StreamHandle file = set.Open((base + part.path).c_str(), 0, 0, 0);
    size_t n;
    while (file != 0 && (n = set.Read(buffer.data(), 1, kPiece, file)) > 0) {
      total += n;
    }
    set.Close(file);
    expected += part.picture->size();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (music != 0) {
    set.Close(music);
  }
  if (total != expected) {
    std::fprintf(stderr, "%s: read %zu bytes, expected %zu\n", route.name, total, expected);
  }
  return seconds;
}

// The system calls of one pass over every part, less those of a run that reads nothing, per
// part: this program run again under strace. -1 when strace cannot be run.
double SystemCallsPerPart(const char* route, size_t partCount) {
  auto calls = [](const std::string& route) -> long {
    char log[] = "/tmp/sorvane-strace-XXXXXX";
    int fd = mkstemp(log);
    if (fd < 0) {
      return -1;
    }
    close(fd);
    std::string command = "strace -f -c -o " + std::string(log) + " /proc/" +
                          std::to_string(getpid()) + "/exe " + kOnePass + " " + route +
                          " >/dev/null 2>&1";
    long total = -1;
    if (std::system(command.c_str()) == 0) {
      std::ifstream in(log);
      std::string line;
      while (std::getline(in, line)) {
        if (line.find("total") != std::string::npos) {
          std::sscanf(line.c_str(), "%*f %*f %*d %ld", &total);
        }
      }
    }
    std::remove(log);
    return total;
  };
  long pass = calls(route);
  long idle = calls("none");
  return pass < 0 || idle < 0 ? -1 : double(pass - idle) / partCount;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> pictures = SamplePictures();
  archive::SetArchiveExtension("svp");
  archive::SetArchiveKeyString(archive::kArchiveKeyString);
  if (argc == 3 && std::string(argv[1]) == kOnePass) {
    // One pass over a package that the measuring run has left in place.
    for (const Route& route : kRoutes) {
      if (route.name == std::string(argv[2])) {
        ReadAll(route, PartsOf(route, pictures));
      }
    }
    return 0;
  }

  sys::DeleteFolderTree(kFolder);
  sys::CreateFolder(kFolder);
  for (const Route& route : kRoutes) {
    if (!WritePackage(route, PartsOf(route, pictures))) {
      return 1;
    }
  }
  archive::ArchivePathLayer::Initialize();
  std::vector<std::vector<double>> times(std::size(kRoutes));
  for (const Route& route : kRoutes) {
    ReadAll(route, PartsOf(route, pictures));  // warm the page cache and the layer
  }
  for (int round = 0; round < kRounds; ++round) {
    for (size_t r = 0; r < std::size(kRoutes); ++r) {
      times[r].push_back(ReadAll(kRoutes[r], PartsOf(kRoutes[r], pictures)));
    }
  }
  archive::ArchivePathLayer::Terminate();

  const size_t partCount = PartsOf(kRoutes[0], pictures).size();
  size_t bytes = 0;
  for (const Part& part : PartsOf(kRoutes[0], pictures)) {
    bytes += part.picture->size();
  }
  std::printf("%zu parts, %zu bytes, %zu-byte pieces, %d rounds\n", partCount, bytes, kPiece,
              kRounds);
  // The fastest round shows the cost itself; the median shows it with a busy machine's noise.
  std::printf("%-32s %9s %9s %9s %9s  %s\n", "route", "median", "fastest", "ratio", "fastest",
              "system calls per part");
  const double plainMedian = Median(times[0]);
  const double plainFastest = *std::min_element(times[0].begin(), times[0].end());
  for (size_t r = 0; r < std::size(kRoutes); ++r) {
    const double median = Median(times[r]);
    const double fastest = *std::min_element(times[r].begin(), times[r].end());
    std::printf("%-32s %7.3fms %7.3fms %9.3f %9.3f  %.2f\n", kRoutes[r].what, median * 1000,
                fastest * 1000, median / plainMedian, fastest / plainFastest,
                SystemCallsPerPart(kRoutes[r].name, partCount));
  }
  std::printf("goal: ratio of medians at most 1.0\n");
  sys::DeleteFolderTree(kFolder);
  return 0;
}
