// Writes the seed corpora of the archive fuzz targets with the project's own writers, so that
// short fuzz runs start past the table checks: packages from the archive writer (compressed and
// stored entries, nested folders, Japanese names, an empty package), packages of every layout
// version and of another code page from the test fixture writer, packages whose entries claim
// more than a package holds (parts sharing a body, parts of 1 GiB and of 4 GiB) and the largest
// compressed part (in the run form of fuzz/archive_run.h), and blocks from the compressor. Run
// from the build folder: make_fuzz_seeds <repository>/fuzz/seeds
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_compress.h"
#include "archive/archive_key.h"
#include "archive/archive_key_string.h"
#include "archive/archive_writer.h"
#include "fuzz/archive_run.h"
#include "system/files.h"
#include "tests/archive/fixture_archive.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The archive reader target takes an archive unscrambled by file offset, in the run form when
// asked (fuzz/archive_run.h).
void WriteArchiveSeed(const std::string& seeds, const std::string& name, std::string archive,
                      bool runForm = false) {
  archive::ArchiveKey::Apply(archive.data(), archive.size(), 0,
                             archive::ArchiveKey::Make(archive::kArchiveKeyString));
  WriteFile(seeds + "/archive_reader/" + name, runForm ? fuzz::RunFormOf(archive) : archive);
}

std::string Text(size_t size) {
  const std::string words = "the figure wears a hat and a coat; ";
  std::string text;
  while (text.size() < size) {
    text += words.substr(0, size - text.size());
  }
  return text;
}

std::string Noise(size_t size, unsigned seed) {
  std::string noise(size, '\0');
  for (char& c : noise) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return noise;
}

// A package folder as the creator exports it, packed by the archive writer.
bool WriteWriterSeeds(const std::string& seeds) {
  char pattern[] = "/tmp/sorvane-seeds-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    return false;
  }
  const std::string root = pattern;
  const std::string folder = root + "/FIG";
  sys::CreateFolder(folder);
  const std::string empty = root + "/EMPTY";
  sys::CreateFolder(empty);
  sys::CreateFolder(folder + "/stage01");
  sys::CreateFolder(folder + "/stage01/deep");
  sys::CreateFolder(folder + "/stage02");
  WriteFile(folder + "/stage01/figure", Text(700));
  WriteFile(folder + "/stage01/face01.png", Noise(200, 1));
  WriteFile(folder + "/stage01/bgm", std::string(900, '\0') + Noise(40, 2));
  WriteFile(folder + "/stage01/deep/x", "xyz");
  WriteFile(folder + "/ソン", "so-n");
  WriteFile(folder + "/empty", "");
  bool ok = archive::ArchiveWriter::EncodeFolder(folder, root + "/FIG.svp") == 0 &&
            archive::ArchiveWriter::EncodeFolder(empty, root + "/EMPTY.svp") == 0;
  if (ok) {
    WriteArchiveSeed(seeds, "writer_package", ReadFile(root + "/FIG.svp"));
    WriteArchiveSeed(seeds, "writer_empty_package", ReadFile(root + "/EMPTY.svp"));
  }
  sys::DeleteFolderTree(root);
  return ok;
}

void WriteFixtureSeeds(const std::string& seeds) {
  const std::vector<FixtureEntry> tree = {
      FixtureFile("back", Text(300), true),
      FixtureFile("figure", Noise(100, 3)),
      FixtureFolder("stage01", {FixtureFile("bgm", Text(200) + Noise(20, 4), true),
                                FixtureFolder("deep", {FixtureFile("x", "xyz")})}),
      FixtureFile("\x83\x5c\x83\x93", "so-n"),
  };
  FixtureOptions options;
  options.key = archive::ArchiveKey::Make(archive::kArchiveKeyString);
  for (uint16_t version = 0; version <= 5; ++version) {
    options.version = version;
    WriteArchiveSeed(seeds, "version" + std::to_string(version),
                     BuildFixtureArchive(tree, options));
  }
  options.version = 4;
  options.codePage = 936;
  WriteArchiveSeed(seeds, "code_page_936",
                   BuildFixtureArchive({FixtureFile("\xd6\xd0\xce\xc4", "zhongwen")}, options));
  // Blocks of a few bytes keep the seeds small: parts of 1 GiB and of 4 GiB are refused by their
  // size alone.
  constexpr uint32_t kSmallReach = 4096;
  WriteArchiveSeed(seeds, "shared_body", ClaimingArchive(kSmallReach, 3, Bodies::kShared));
  WriteArchiveSeed(seeds, "gibibyte_parts",
                   ClaimingArchive(1u << 30, 3, Bodies::kOwn, kSmallReach));
  WriteArchiveSeed(seeds, "four_gibibyte_part",
                   ClaimingArchive(0xFFFFFFFF, 1, Bodies::kOwn, kSmallReach));
  WriteArchiveSeed(seeds, "largest_compressed_part",
                   ClaimingArchive(archive::kArchiveCompressLimit - 1), true);
}

void WriteBlockSeeds(const std::string& seeds) {
  const std::string inputs[] = {"", "AAAAAA", std::string(9000, 'A'), Text(1500),
                                Noise(300, 5) + Noise(300, 5)};
  int n = 0;
  for (const std::string& input : inputs) {
    std::vector<uint8_t> block(archive::ArchiveCompressBound(input.size()));
    uint32_t size = archive::ArchiveCompress(
        block.data(), reinterpret_cast<const uint8_t*>(input.data()), input.size());
    WriteFile(seeds + "/archive_decoder/block" + std::to_string(n++),
              std::string(reinterpret_cast<const char*>(block.data()), size));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <seeds folder>\n");
    return 2;
  }
  const std::string seeds = argv[1];
  sys::CreateFolder(seeds);
  sys::CreateFolder(seeds + "/archive_reader");
  sys::CreateFolder(seeds + "/archive_decoder");
  if (!WriteWriterSeeds(seeds)) {
    std::fprintf(stderr, "the archive writer failed\n");
    return 1;
  }
  WriteFixtureSeeds(seeds);
  WriteBlockSeeds(seeds);
  return 0;
}
