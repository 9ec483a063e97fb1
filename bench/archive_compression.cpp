// Compression and decoding speed of the archive coder against zlib (levels 1 and 6) and LZ4,
// measured in the same run on one corpus. Run on demand: bench_archive_compression [busy loops],
// where the optional count of busy loops keeps that many threads spinning throughout.
#include "archive/archive_compress.h"
#include "archive/archive_decoder.h"
#include "archive/archive_decoder_variants.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/tone_wav.h"

#include <SDL.h>

#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <time.h>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr double kMinSeconds = 0.3;
constexpr int kMinRounds = 5;
constexpr double kKeptShare = 0.9;  // the writer keeps a block up to this share of the file
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr size_t kMixedSize = 10 * 1024 * 1024;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text sample is this program's own source code: C++ and CMake, sorted so each run reads the
// same bytes.
Bytes SourceText(const std::string& root) {
  std::vector<std::string> paths;
  for (const char* folder : {"system", "kit", "frame", "package", "archive"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
      if (entry.is_regular_file()) paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  Bytes text;
  for (const std::string& path : paths) {
    Bytes file = ReadFile(path);
    text.insert(text.end(), file.begin(), file.end());
  }
  return text;
}

// 1 MiB of silence in a WAV file: one long run of zero samples.
Bytes SilenceWav() {
  constexpr int kMilliseconds = 23778;  // 524,300 samples of two bytes
  std::string wav = samples::ToneWav(kMilliseconds, 0.0);
  return Bytes(wav.begin(), wav.end());
}

// An 800x600 24-bit BMP of flat areas: a sky, a ground and a few boxes, as a stage's background
// drawn in a paint program would be.
Bytes FlatBmp() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 24, SDL_PIXELFORMAT_BGR24);
  const struct {
    SDL_Rect box;
    Uint8 r, g, b;
  } areas[] = {{{0, 0, 800, 400}, 191, 224, 255},   {{0, 400, 800, 200}, 96, 160, 64},
               {{120, 250, 160, 150}, 140, 90, 40}, {{500, 300, 90, 100}, 200, 200, 200},
               {{620, 60, 80, 80}, 255, 240, 160}};
  for (const auto& area : areas) {
    SDL_FillRect(surface, &area.box, SDL_MapRGB(surface->format, area.r, area.g, area.b));
  }
  const std::string path = samples::Folder() + "/flat.bmp";
  SDL_SaveBMP(surface, path.c_str());
  SDL_FreeSurface(surface);
  return ReadFile(path);
}

Bytes RandomBytes(size_t size) {
  std::mt19937 engine(1);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>(engine());
  return b;
}

// Seconds of processor time that this thread has used: on a shared machine the time that other
// programs take the processors away does not count (they still share its caches).
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// Megabytes of input per second of this thread's processor time, in the median of the rounds of
// `run` made in the time allowed, and at least five. The first round also pays for the fresh pages
// of the working memory.
double Speed(size_t inputSize, const std::function<void()>& run) {
  std::vector<double> rounds;
  double total = 0;
  do {
    const double start = ThreadSeconds();
    run();
    rounds.push_back(ThreadSeconds() - start);
    total += rounds.back();
  } while (total < kMinSeconds || rounds.size() < kMinRounds);
  std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
  return inputSize / kMegabyte / rounds[rounds.size() / 2];
}

// The processor count and the load of the last minute, to be read beside each figure.
std::string Machine() {
  double load[1] = {0};
  getloadavg(load, 1);
  char text[48];
  std::snprintf(text, sizeof text, "nproc %u load %.1f", std::thread::hardware_concurrency(), load[0]);
  return text;
}

// Threads that spin until the program ends, to measure on a busy machine.
class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int k = 0; k < count; ++k) {
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~BusyLoops() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

struct Result {
  double compressSpeed;
  double limitedSpeed;  // with the writer's limit: gives up once the block cannot be kept
  double decodeSpeed;
  double ratio;  // compressed / input
};

Result Ours(const Bytes& input) {
  Bytes block(archive::ArchiveCompressBound(input.size()));
  Bytes out(input.size());
  uint32_t size = 0;
  const uint32_t limit = static_cast<uint32_t>(input.size() * kKeptShare);
  double l = Speed(input.size(), [&] { archive::ArchiveCompress(block.data(), input.data(), input.size(), limit); });
  double c = Speed(input.size(),
                   [&] { size = archive::ArchiveCompress(block.data(), input.data(), input.size()); });
  double d = Speed(input.size(),
                   [&] { archive::ArchiveDecompress(block.data(), size, out.data(), out.size()); });
  if (out != input) std::fprintf(stderr, "archive coder: round trip failed\n");
  return {c, l, d, double(size) / input.size()};
}

Result Zlib(const Bytes& input, int level) {
  Bytes packed(compressBound(input.size()));
  Bytes out(input.size());
  uLongf size = 0;
  double c = Speed(input.size(), [&] {
    size = packed.size();
    compress2(packed.data(), &size, input.data(), input.size(), level);
  });
  double d = Speed(input.size(), [&] {
    uLongf outSize = out.size();
    uncompress(out.data(), &outSize, packed.data(), size);
  });
  if (out != input) std::fprintf(stderr, "zlib: round trip failed\n");
  return {c, 0, d, double(size) / input.size()};
}

Result Lz4(const Bytes& input) {
  Bytes packed(LZ4_compressBound(input.size()));
  Bytes out(input.size());
  int size = 0;
  double c = Speed(input.size(), [&] {
    size = LZ4_compress_default(reinterpret_cast<const char*>(input.data()), reinterpret_cast<char*>(packed.data()),
                                input.size(), packed.size());
  });
  double d = Speed(input.size(), [&] {
    LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()), reinterpret_cast<char*>(out.data()), size,
                        out.size());
  });
  if (out != input) std::fprintf(stderr, "lz4: round trip failed\n");
  return {c, 0, d, double(size) / input.size()};
}

}  // namespace

int main(int argc, char** argv) {
  const int busyLoops = argc > 1 ? std::atoi(argv[1]) : 0;
  Bytes text = SourceText(SORVANE_SOURCE_DIR);
  Bytes png = ReadFile(samples::Path("figure.png"));
  Bytes wav = ReadFile(samples::Path("bgm_c.wav"));
  Bytes random = RandomBytes(1024 * 1024);
  Bytes zeros(1024 * 1024, 0);
  Bytes silence = SilenceWav();
  Bytes bmp = FlatBmp();
  Bytes mixed;
  while (mixed.size() < kMixedSize) {
    for (const Bytes* part : {&text, &png, &wav, &random, &zeros}) mixed.insert(mixed.end(), part->begin(), part->end());
  }
  mixed.resize(kMixedSize);

  struct Item {
    const char* name;
    const Bytes* data;
  } corpus[] = {{"text", &text},     {"png", &png},         {"wav", &wav},
                {"silence", &silence}, {"flat bmp", &bmp}, {"random", &random},
                {"zeros", &zeros},   {"mixed", &mixed}};

  BusyLoops busy(busyLoops);
  // The decoder's figures depend on the variant this processor runs.
  std::printf("decoder variant: %s; busy loops: %d; %s\n", archive::ArchiveDecoderVariants().back().name,
              busyLoops, Machine().c_str());
  std::printf("%-8s %9s | %-22s | %7s | %-22s | %-22s | %-22s | %-34s | %s\n", "file", "bytes",
              "ours comp/dec MB/s ratio", "limited", "zlib-1", "zlib-6", "lz4",
              "ours vs zlib-6 comp, zlib dec, lz4 dec", "machine");
  for (const Item& item : corpus) {
    const Bytes& in = *item.data;
    Result ours = Ours(in), z1 = Zlib(in, 1), z6 = Zlib(in, 6), l4 = Lz4(in);
    auto show = [](const Result& r) {
      static char text[64];
      std::snprintf(text, sizeof text, "%7.1f %7.1f %5.3f", r.compressSpeed, r.decodeSpeed, r.ratio);
      return std::string(text);
    };
    std::printf("%-8s %9zu | %-22s | %7.1f | %-22s | %-22s | %-22s | %9.2fx %9.2fx %12.2fx | %s\n", item.name,
                in.size(), show(ours).c_str(), ours.limitedSpeed, show(z1).c_str(), show(z6).c_str(),
                show(l4).c_str(), ours.compressSpeed / z6.compressSpeed, ours.decodeSpeed / z6.decodeSpeed,
                ours.decodeSpeed / l4.decodeSpeed, Machine().c_str());
  }
  return 0;
}
