// Opening a work file and copying a stage with the pictures decoded ahead on several threads,
// against the same acts with every picture decoded on the main thread: the same project, the
// same pixels, the same boxes in the same order, with missing and damaged pictures among them.
#include <sstream>

#include "editor/snapshot_transfer.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "table_fixture.h"
#include "tests/picture_opens.h"
#include "tests/project_snapshot_expect.h"
#include "tests/samples/picture_files.h"
#include "tests/samples/sample_folder.h"

namespace {

using editor::Stage;

constexpr int kThreadsAhead = 4;

// The pixels of every picture of the project; the rest is compared through its snapshot.
std::string DescribePictures(const editor::Project& project) {
  std::ostringstream out;
  auto describe = [&](int picture) {
    DescribePicture(picture, out);
    out << '\n';
  };
  for (int32_t i = 0; i < project.count; ++i) {
    const Stage& stage = *project.stages[static_cast<size_t>(i)];
    out << "stage " << i << '\n';
    if (stage.figure != nullptr) {
      describe(stage.figure->picture);
    }
    if (stage.background != nullptr) {
      describe(stage.background->picture);
    }
    package::ForEachItemKind([&](auto kind) {
      package::ListOf<kind>(stage).ForEach([&](int32_t, const auto& item) { describe(item.picture); });
    });
  }
  return out.str();
}

struct Loaded {
  package::ProjectSnapshot project;
  std::string pixels;
  std::vector<std::string> boxes;
  int opensOnMain = 0;
  int opensElsewhere = 0;
  size_t otherThreads = 0;  // that opened pictures
};

class ParallelLoadingTest : public TableScreenTest {
 protected:
  void SetUp() override {
    TableScreenTest::SetUp();
    kit::SetStreamFunctions(&PictureOpensWatched<kit::PlainFileSet>());
  }
  void TearDown() override {
    kit::SetStreamFunctions(nullptr);
    kit::testing::SetDecodeAheadThreads(-1);
    kit::testing::RefuseDecodeThreadsAfter(-1);
    TableScreenTest::TearDown();
  }

  // A picture whose every pixel differs from its neighbours', so that a misplaced row shows.
  std::string Patterned(const std::string& name, int width, int height, int seed) const {
    std::string path = Path(name);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(surface, nullptr);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels[y * surface->pitch / 4 + x] = 0xFF000000u | static_cast<uint32_t>((x * 7 + seed) << 16 | (y * 13) << 8 | (x ^ y));
      }
    }
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    return path;
  }

  // Every kind of part in three stages, from pictures of several formats.
  void ComposeProject() {
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        ASSERT_TRUE(table_->project->AddStage());
      }
      Stage& stage = *table_->project->stages[static_cast<size_t>(i)];
      const std::string n = std::to_string(i);
      stage.SetFigure(Patterned("figure" + n + ".png", 120 + i, 300, i), true);  // + a default face
      stage.figure->x = 400 + i;
      stage.SetBackground(Patterned("back" + n + ".png", 800, 600, 10 + i));
      stage.SetBgm(Sound("bgm" + n + ".wav"));
      for (int j = 0; j < 6; ++j) {
        const std::string m = n + "_" + std::to_string(j);
        stage.AddFashionItem(Patterned("fashion" + m + ".png", 20 + j, 30 + i, j), j % 6);
        stage.fashionItems[static_cast<size_t>(j)]->SetName("服" + m);
        stage.fashionItems[static_cast<size_t>(j)]->x = 250 + j;
        stage.fashionItems[static_cast<size_t>(j)]->visible = j % 2;
      }
      WriteBytes(Path("bmp" + n + ".bmp"), samples::BmpPicture(17, 9, 200, 30 + i, 40));
      stage.AddFashionItem(Path("bmp" + n + ".bmp"), package::kCategoryItem);
      WriteBytes(Path("keyed" + n + ".png"), ReadBytes(samples::Path("figure.png")));  // keyed pixels
      stage.AddFace(Path("keyed" + n + ".png"));
      stage.AddFace(Patterned("face" + n + ".png", 30, 20, 50 + i));
      WriteBytes(Path("jpeg" + n + ".jpg"), samples::JpegPicture(33, 21, 90, 120 + i, 150));
      stage.AddWord(Path("jpeg" + n + ".jpg"));
      stage.AddWord(Patterned("word" + n + ".png", 60, 20, 70 + i));
      stage.selFashion = 3;
      stage.selFace = 2;
      stage.selWord = 1;
    }
    table_->project->current = 1;
  }

  // Missing, refused and damaged pictures in every stage, the figure of one.
  void DamagePictures() {
    const std::string cutPng = ReadBytes(Path("fashion0_0.png"));
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      std::remove(Path("fashion" + n + "_1.png").c_str());
      WriteBytes(Path("fashion" + n + "_2.png"), "no picture at all");
      WriteBytes(Path("fashion" + n + "_3.png"), cutPng.substr(0, cutPng.size() / 2));
      WriteBytes(Path("face" + n + ".png"), samples::GreyPng(9000, 10));  // wider than any picture read
    }
    std::remove(Path("figure1.png").c_str());
  }

  template <class Act>
  Loaded Run(int threads, Act&& act) {
    kit::testing::SetDecodeAheadThreads(threads);
    Boxes().clear();
    Opens().Clear();
    act();
    return {editor::TakeSnapshot(*table_->project), DescribePictures(*table_->project), Boxes(), Opens().onMain,
            Opens().elsewhere, Opens().otherThreads.size()};
  }

  static void ExpectSameParts(const Loaded& ahead, const Loaded& alone) {
    ExpectSameProject(ahead.project, alone.project);
    EXPECT_EQ(ahead.pixels, alone.pixels);
    EXPECT_EQ(ahead.boxes, alone.boxes);
  }

  static void ExpectSameLoading(const Loaded& ahead, const Loaded& alone) {
    ExpectSameParts(ahead, alone);
    // Every picture opened once: by the main thread alone, or by none but the threads ahead.
    EXPECT_EQ(alone.opensElsewhere, 0);
    EXPECT_EQ(ahead.opensOnMain, 0);
    EXPECT_EQ(ahead.opensElsewhere, alone.opensOnMain);
  }

  std::vector<std::string> DamageBoxes(const std::string& n) const {
    std::vector<std::string> boxes;
    for (const std::string& name : {"fashion" + n + "_1.png", "fashion" + n + "_2.png", "fashion" + n + "_3.png",
                                   "face" + n + ".png"}) {
      boxes.push_back(ReadErrorText(Path(name)));
    }
    return boxes;
  }

  // The composed and damaged project, saved.
  void SaveDamagedWorkFile() {
    ComposeProject();
    ASSERT_TRUE(table_->SaveWorkFile(Path("doll.svw")));
    DamagePictures();
  }

  void OpenWorkFile() {
    std::FILE* file = std::fopen(Path("doll.svw").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(table_->LoadWorkFile(file, Path("doll.svw")), editor::WorkFileLoad::kPartsLeftOut);
  }
};

TEST_F(ParallelLoadingTest, AWorkFileOpensAsOnOneThread) {
  SaveDamagedWorkFile();
  auto open = [&] { OpenWorkFile(); };
  const Loaded alone = Run(0, open);
  const Loaded ahead = Run(kThreadsAhead, open);

  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    if (i == 1) {
      expected.push_back(ReadErrorText(Path("figure1.png")));
    }
    const std::vector<std::string> stageBoxes = DamageBoxes(n);
    expected.insert(expected.end(), stageBoxes.begin(), stageBoxes.end());
  }
  EXPECT_EQ(alone.boxes, expected);
  ExpectSameLoading(ahead, alone);
}

// A system that refuses threads: the open decodes on the threads that it could make, or on its
// own thread when it could make none.
TEST_F(ParallelLoadingTest, AWorkFileOpensWhenTheSystemRefusesThreads) {
  SaveDamagedWorkFile();
  auto open = [&] { OpenWorkFile(); };
  const Loaded alone = Run(0, open);
  for (int made : {0, 2}) {
    SCOPED_TRACE(made);
    kit::testing::RefuseDecodeThreadsAfter(made);
    const Loaded refused = Run(kThreadsAhead, open);
    ExpectSameParts(refused, alone);
    EXPECT_EQ(refused.opensOnMain, made == 0 ? alone.opensOnMain : 0);
    EXPECT_EQ(refused.opensOnMain + refused.opensElsewhere, alone.opensOnMain);
    EXPECT_LE(refused.otherThreads, static_cast<size_t>(made));
  }
}

TEST_F(ParallelLoadingTest, AStageCopiesAsOnOneThread) {
  ComposeProject();
  DamagePictures();
  auto copy = [&] {
    table_->project->current = 0;
    ASSERT_TRUE(table_->project->CopyStage());
  };
  const Loaded alone = Run(0, copy);
  ASSERT_TRUE(table_->project->DeleteStage());  // the copy: the second one takes its place
  const Loaded ahead = Run(kThreadsAhead, copy);

  EXPECT_EQ(alone.boxes, DamageBoxes("0"));
  ASSERT_EQ(alone.project.stages.size(), 4u);
  ExpectSameLoading(ahead, alone);
}

}  // namespace
