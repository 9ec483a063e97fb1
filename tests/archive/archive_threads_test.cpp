// The sound thread streams music from a package entry while the main thread opens and closes
// the other parts of the same package. Run under a sanitizer build to catch races.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "archive/archive_path_layer.h"
#include "tests/archive/archive_test_support.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchivePathLayer;

TEST(ThreadsTest, OneThreadStreamsWhileAnotherOpensAndCloses) {
  char pattern[] = "/tmp/sorvane-threads-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string music = NoiseBytes(3 << 20, 21);
  std::vector<FixtureEntry> parts;
  for (int i = 0; i < 20; ++i) {
    parts.push_back(FixtureFile("fashion" + std::to_string(i), TextBytes(20000 + i), i % 2 == 0));
  }
  std::vector<FixtureEntry> stage = parts;
  stage.push_back(FixtureFile("bgm", music));
  std::ofstream(folder + "/FIG.svp", std::ios::binary)
      << BuildFixtureArchive({FixtureFolder("stage01", stage)});
  archive::SetArchiveExtension("svp");
  archive::SetArchiveKeyString(SORVANE_ARCHIVE_KEY);
  ArchivePathLayer::Initialize();
  ArchivePathLayer::State().lastFolderLength = 0;

  const std::string base = folder + "/FIG/stage01/";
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

  ArchivePathLayer::Terminate();
  ArchivePathLayer::State().lastFolderLength = 0;
  archive::SetArchiveExtension(nullptr);
  archive::SetArchiveKeyString(nullptr);
  sys::DeleteFolderTree(folder);
}

}  // namespace
