// The real kit, headless, loads a picture and a sound that exist only inside a package archive:
// every file it opens goes through the archive path layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/archive_path_layer.h"
#include "archive/archive_writer.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "tests/kit/screen_fixture.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"
#include "tests/temp_folder.h"

namespace {

class KitLoadingTest : public ScreenTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sorvane-kit-archive-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const std::string stage = folder_ + "/FIG/stage01";
    ASSERT_TRUE(sys::CreateFolder(folder_ + "/FIG"));
    ASSERT_TRUE(sys::CreateFolder(stage));
    ASSERT_TRUE(sys::CopyFileReplacing(samples::Path("figure.png"), stage + "/figure"));
    ASSERT_TRUE(sys::CopyFileReplacing(samples::Path("bgm_c.wav"), stage + "/bgm"));
    ASSERT_EQ(archive::ArchiveWriter::EncodeFolder(folder_ + "/FIG", folder_ + "/FIG.svp"), 0);
    ASSERT_TRUE(sys::DeleteFolderTree(folder_ + "/FIG"));

    // As the viewer's start-up does it, before the kit starts.
    archive::RegisterArchivePathLayer();
    kit::SetUseArchive(true);
    archive::SetArchiveExtension("svp");
    archive::SetArchiveKeyString(SORVANE_ARCHIVE_KEY);
    archive::ArchivePathLayer::State().lastFolderLength = 0;
    ScreenTest::SetUp();
  }
  void TearDown() override {
    kit::UnloadAllSounds();
    kit::UnloadAllPictures();
    ScreenTest::TearDown();
    archive::SetArchiveExtension(nullptr);
    archive::SetArchiveKeyString(nullptr);
    archive::ArchivePathLayer::State().lastFolderLength = 0;
    sys::DeleteFolderTree(folder_);
  }

  std::string folder_;
};

TEST_F(KitLoadingTest, APictureAndASoundFromInsideAPackage) {
  EXPECT_EQ(kit::CurrentStreamFunctions().Open, &archive::ArchivePathLayer::Open);
  int fromPackage = kit::LoadPicture((folder_ + "/FIG/stage01/figure").c_str());
  ASSERT_NE(fromPackage, -1);
  int width = 0;
  int height = 0;
  ASSERT_EQ(kit::GetPictureSize(fromPackage, &width, &height), 0);
  EXPECT_EQ(width, samples::kFigureWidth);
  EXPECT_EQ(height, samples::kFigureHeight);

  // Drawn, it gives the same pixels as the PNG file itself.
  int fromFile = kit::LoadPicture(samples::Path("figure.png").c_str());
  ASSERT_NE(fromFile, -1);
  std::vector<kit::Colour> seen[2];
  for (int picture : {fromPackage, fromFile}) {
    kit::DrawBox(0, 0, kWidth, kHeight, kit::GetColour(10, 200, 30), true);
    kit::DrawPicture(picture, -100, -200, true);
    for (int y = 0; y < kHeight; y += 3) {
      for (int x = 0; x < kWidth; x += 3) {
        seen[picture == fromFile].push_back(Pixel(x, y));
      }
    }
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_GT(std::count_if(seen[0].begin(), seen[0].end(),
                          [](kit::Colour c) { return c != kit::GetColour(10, 200, 30); }),
            100);  // the figure covers the window

  int music = kit::LoadSound((folder_ + "/FIG/stage01/bgm").c_str());
  ASSERT_NE(music, -1);
  EXPECT_EQ(kit::PlaySound(music, kit::PlayMode::Background, true), 0);
  EXPECT_TRUE(kit::IsSoundPlaying(music));
  EXPECT_EQ(kit::StopSound(music), 0);

  EXPECT_EQ(kit::LoadPicture((folder_ + "/FIG/stage01/missing").c_str()), -1);
}

// Several threads decode from the one archive while the caller takes their pictures in turn; the
// thread sanitizer's build runs this too. A path listed twice is decoded twice, once per load.
TEST_F(KitLoadingTest, PicturesDecodedAheadOnSeveralThreadsFromInsideAPackage) {
  constexpr int kLoads = 24;
  const std::string figure = folder_ + "/FIG/stage01/figure";
  const std::string missing = folder_ + "/FIG/stage01/missing";
  std::vector<std::string> paths;
  for (int i = 0; i < kLoads; ++i) {
    paths.push_back(i % 6 == 5 ? missing : figure);
  }
  kit::testing::SetDecodeAheadThreads(4);
  std::vector<int> pictures;
  {
    const kit::PicturesAheadScope ahead(paths);
    for (const std::string& path : paths) {
      pictures.push_back(kit::LoadPicture(path.c_str()));
    }
  }
  kit::testing::SetDecodeAheadThreads(-1);
  for (int i = 0; i < kLoads; ++i) {
    int width = 0;
    int height = 0;
    if (paths[i] == missing) {
      EXPECT_EQ(pictures[i], -1);
    } else {
      ASSERT_EQ(kit::GetPictureSize(pictures[i], &width, &height), 0);
      EXPECT_EQ(width, samples::kFigureWidth);
      EXPECT_EQ(height, samples::kFigureHeight);
    }
  }
  EXPECT_EQ(kit::testing::LivePictureCount(), kLoads - kLoads / 6);
}

}  // namespace
