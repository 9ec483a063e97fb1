// The sound thread streams music from a package entry while the main thread opens and closes
// the other parts of the same package, and the pictures of a package are read on every core at
// once. Run under the sanitizer builds (the thread sanitizer's runs these tests) to catch races.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "archive/archive_path_layer.h"
#include "archive/background_read.h"
#include "archive/plain_files.h"
#include "tests/archive/archive_test_support.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchivePathLayer;

// The layer as the viewer sets it up, over the archive FIG.svp of the test's folder.
class ThreadsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    archive::SetArchiveExtension("svp");
    archive::SetArchiveKeyString(SORVANE_ARCHIVE_KEY);
    ArchivePathLayer::Initialize();
    ArchivePathLayer::State().lastFolderLength = 0;
  }
  void TearDown() override {
    ArchivePathLayer::Terminate();
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::SetArchiveExtension(nullptr);
    archive::SetArchiveKeyString(nullptr);
    TempFolderTest::TearDown();
  }

  void WriteArchive(const std::vector<FixtureEntry>& stage) {
    std::ofstream(Path("FIG.svp"), std::ios::binary) << BuildFixtureArchive({FixtureFolder("stage00", stage)});
  }
};

TEST_F(ThreadsTest, OneThreadStreamsWhileAnotherOpensAndCloses) {
  const std::string music = NoiseBytes(3 << 20, 21);
  std::vector<FixtureEntry> parts;
  for (int i = 0; i < 20; ++i) {
    parts.push_back(FixtureFile("fashion" + std::to_string(i), TextBytes(20000 + i), i % 2 == 0));
  }
  std::vector<FixtureEntry> stage = parts;
  stage.push_back(FixtureFile("bgm", music));
  WriteArchive(stage);

  const std::string base = Path("FIG/stage00/");
  kit::StreamHandle bgm = ArchivePathLayer::Open((base + "bgm").c_str(), 0, 1, 0);
  ASSERT_NE(bgm, 0u);
  std::atomic<bool> streamed{false};
  std::thread soundThread([&] {
    std::string heard;
    char buffer[4096];
    for (int pass = 0; pass < 3; ++pass) {
      heard.clear();
      ArchivePathLayer::Seek(bgm, 0, kit::kSeekSet);
      size_t n;
      while ((n = ArchivePathLayer::Read(buffer, 1, sizeof buffer, bgm)) > 0) {
        heard.append(buffer, n);
      }
    }
    streamed = heard == music;
  });
  int opened = 0;
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < 20; ++i) {
      kit::StreamHandle part =
          ArchivePathLayer::Open((base + "fashion" + std::to_string(i)).c_str(), 0, 1, 0);
      std::string bytes(20000 + i, '\0');
      opened += part != 0 && ArchivePathLayer::Read(&bytes[0], 1, bytes.size(), part) ==
                                 bytes.size() && bytes == TextBytes(20000 + i);
      ArchivePathLayer::Close(part);
    }
  }
  soundThread.join();
  EXPECT_TRUE(streamed);
  EXPECT_EQ(opened, 60 * 20);
  EXPECT_EQ(ArchivePathLayer::Close(bgm), 0);
}

// Several readers at once, each through its own handles: every entry of one archive, stored and
// compressed, the same entries by several threads together, and plain files beside the archive.
TEST_F(ThreadsTest, SeveralThreadsReadTheirOwnEntriesOfOneArchiveAtOnce) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 8;
  constexpr int kEntries = 12;
  std::vector<std::string> contents;
  std::vector<FixtureEntry> stage;
  for (int i = 0; i < kEntries; ++i) {
    contents.push_back(i % 2 == 0 ? NoiseBytes(30000 + 977 * i, i) : TextBytes(30000 + 977 * i));
    stage.push_back(FixtureFile("part" + std::to_string(i), contents.back(), i % 3 == 0));
  }
  WriteArchive(stage);
  const std::string plain = NoiseBytes(50000, 99);
  WriteBytes(Path("plain"), plain);

  // Reads in pieces of a size of its own per thread, after a look at the end and back.
  auto readWhole = [](const std::string& path, size_t piece, std::string& out) {
    kit::StreamHandle file = ArchivePathLayer::Open(path.c_str(), 0, 1, 0);
    if (file == 0) {
      return false;
    }
    bool ok = ArchivePathLayer::Seek(file, 0, kit::kSeekEnd) == 0;
    const int64_t size = ArchivePathLayer::Tell(file);
    ok = ok && ArchivePathLayer::Seek(file, 0, kit::kSeekSet) == 0;
    out.clear();
    std::string buffer(piece, '\0');
    size_t n;
    while ((n = ArchivePathLayer::Read(&buffer[0], 1, piece, file)) > 0) {
      out.append(buffer, 0, n);
    }
    ok = ok && ArchivePathLayer::Eof(file) == -1 && size == static_cast<int64_t>(out.size());
    return ArchivePathLayer::Close(file) == 0 && ok;
  };
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&, t] {
      std::string got;
      for (int round = 0; round < kRounds; ++round) {
        // Half the threads go through the entries in the same order, so that they meet on one.
        for (int k = 0; k < kEntries; ++k) {
          const int i = t % 2 == 0 ? k : (k + t * 5) % kEntries;
          std::string path = Path("FIG/stage00\\PART") + std::to_string(i);
          wrong[t] += !readWhole(path, 1000 + 313 * t, got) || got != contents[i];
        }
        wrong[t] += !readWhole(Path("plain"), 4096, got) || got != plain;
      }
    });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  EXPECT_EQ(ArchivePathLayer::State().openFiles.count, 0);
  EXPECT_EQ(ArchivePathLayer::State().cache.count, 1);
  const int index = ArchivePathLayer::State().lastArchiveIndex;
  ASSERT_GE(index, 0);
  EXPECT_EQ(ArchivePathLayer::State().cache.entries[index]->refCount, 0);
}

// The address space limited (ulimit -v) to what the process holds and one megabyte more: no
// thread can have its stack. Exits 0 when the read still placed every byte, 2 when the system
// made threads all the same (the limit did not bite), 1 otherwise.
void ReadWhereNoThreadCanBeMade(const std::string& path, const std::string& expected) {
  kit::StreamHandle file = archive::OpenPlainForReading(path.c_str());
  std::vector<uint8_t> buffer(expected.size());
  long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (file == 0 || statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
    std::_Exit(1);
  }
  const rlim_t held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{held + (1u << 20), RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    std::_Exit(1);
  }
  try {
    std::thread([] {}).join();
    std::_Exit(2);
  } catch (const std::system_error&) {
  }
  const size_t size = expected.size() - 3;
  archive::BackgroundRead read(file, 3, buffer.data(), size);
  const bool whole = read.Done() && read.Finish() == size &&
                     std::memcmp(buffer.data(), expected.data() + 3, size) == 0;
  std::_Exit(whole ? 0 : 1);
}

using BackgroundReadDeathTest = TempFolderTest;

// The viewer reads entries on threads of their own; one the system refuses ended the program.
TEST_F(BackgroundReadDeathTest, AReadWhoseThreadTheSystemRefusesIsDoneAtOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers hold far more address space than a limit can be set under";
#endif
  const std::string bytes = NoiseBytes(64 << 10, 5);
  WriteBytes(Path("entry"), bytes);
  EXPECT_EXIT(ReadWhereNoThreadCanBeMade(Path("entry"), bytes), ::testing::ExitedWithCode(0), "");
}

}  // namespace
