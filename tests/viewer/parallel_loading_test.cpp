// Table::LoadPackage with its pictures decoded ahead on several threads against the same loading
// with every picture decoded on the main thread: the same model, the same pixels, the same boxes
// in the same order, for a package with missing and damaged entries.
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "archive/archive_path_layer.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "tests/picture_opens.h"
#include "tests/samples/picture_files.h"
#include "tests/samples/sample_folder.h"
#include "tests/viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

// The number of decode-ahead threads for the parallel run; the other run uses 0.
constexpr int kThreadsAhead = 4;

// Installs the watched set and the number of threads for the life of the object.
class WatchedLoading {
 public:
  // The watched set wraps the archive layer's stream functions and counts picture opens by thread
  // into Opens(). The destructor puts back the null set and a thread count of -1.
  WatchedLoading() { kit::SetStreamFunctions(&PictureOpensWatched<archive::ArchivePathLayer::Functions>()); }
  ~WatchedLoading() {
    kit::SetStreamFunctions(nullptr);
    kit::testing::SetDecodeAheadThreads(-1);
  }
};

// Renders the model, pixels included through DescribePicture, as text, so two loads compare with
// one EXPECT_EQ. An empty slot prints "empty".
std::string Describe(const viewer::Project& project) {
  std::ostringstream out;
  out << "count " << project.count << " current " << project.current << '\n';
  for (const auto& stage : project.stages) {
    if (!stage) {
      out << "empty\n";
      continue;
    }
    out << "stage selFace " << stage->selFace << " bgm " << (stage->bgm != nullptr) << "\n figure";
    if (stage->figure) {
      out << ' ' << stage->figure->x << ',' << stage->figure->y;
      DescribePicture(stage->figure->picture, out);
    }
    out << "\n background";
    if (stage->background) {
      DescribePicture(stage->background->picture, out);
    }
    for (int j = 0; j < stage->fashionCount; ++j) {
      const viewer::FashionItem& item = *stage->fashionItems[j];
      out << "\n fashion " << item.name << ' ' << item.category << ' ' << item.x << ',' << item.y << ' '
          << int{item.visible};
      DescribePicture(item.picture, out);
    }
    for (int j = 0; j < stage->faceCount; ++j) {
      const viewer::Face& face = *stage->faces[j];
      out << "\n face " << face.name << ' ' << int{face.isDefault} << ' ' << face.x << ',' << face.y;
      DescribePicture(face.picture, out);
    }
    for (int k = 0; k < stage->wordCount; ++k) {
      const viewer::Word& word = *stage->words[k];
      out << "\n word " << word.name << ' ' << word.x << ',' << word.y << ' ' << int{word.visible};
      DescribePicture(word.picture, out);
    }
    out << '\n';
  }
  return out.str();
}

// Reads the whole sample file as bytes, including any zero bytes.
std::string SampleBytes(const std::string& name) {
  std::ifstream file(samples::Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// One load's result: the model text, the boxes in order, and how many picture opens happened on
// the main thread and on other threads.
struct Loaded {
  std::string model;
  std::vector<std::string> boxes;
  int opensOnMain = 0;
  int opensElsewhere = 0;
};

using ParallelLoading = ViewerTest;

// Three stages. Stage 1 has no figure file; every stage has fashion02 without a file, junk in
// fashion06, half a PNG in fashion07 and a real sample in fashion08.
TEST_F(ParallelLoading, GivesTheModelPixelsAndBoxesOfTheLoadingOnOneThread) {
  PackageBuilder package = Package();
  const std::string cutPng = samples::PngWithAncillaryChunks(40, 30, 10, 20, 30);
  for (int i = 0; i < 3; ++i) {
    package.Figure(i, {10 + i, 20, 30 + i, 40}, kSkin, i != 1);
    package.Background(i, kSky);
    package.Bgm(i);
    for (int j = 0; j < 6; ++j) {
      package.Fashion(i, j, j % 6, "服" + std::to_string(j), {j, 2 * j, 8 + j, 9 + i}, {50, uint8_t(40 * j), 200},
                      j % 2, j != 2);
    }
    package.Junk(i, "fashion06");  // no picture at all
    package.data().stages[i].fashionItems[6].used = 1;
    package.RawFile(i, "fashion07", cutPng.substr(0, cutPng.size() / 2));
    package.data().stages[i].fashionItems[7].used = 1;
    package.RawFile(i, "fashion08", SampleBytes("figure.png"));  // keyed pixels
    package.data().stages[i].fashionItems[8].used = 1;
    package.DefaultFace(i, 0, "デフォルト");
    package.Face(i, 1, "笑顔", {11, 12, 5 + i, 6}, kSmile);
    package.Word(i, 2, "やあ", {21, 22, 7, 3 + i}, kBubble, 1);
  }
  ASSERT_TRUE(package.Write());

  const WatchedLoading watched;
  // Each load starts with no boxes, no counted opens and no project. The project is reset
  // afterwards, so the second load begins from the same state.
  auto load = [&](int threads) {
    kit::testing::SetDecodeAheadThreads(threads);
    Boxes().clear();
    Opens().Clear();
    EXPECT_TRUE(table().LoadPackage(package.PackagePath()));
    Loaded loaded{table().project ? Describe(*table().project) : "", Boxes(), Opens().onMain, Opens().elsewhere};
    table().project.reset();
    return loaded;
  };
  // 0 threads means every picture is decoded on the main thread, the run the parallel one is
  // measured against.
  const Loaded alone = load(0);
  const Loaded ahead = load(kThreadsAhead);

  std::vector<std::string> expected;
  // Per stage the figure comes first, then fashion02, 06 and 07. Only stage01 adds a figure box,
  // since only its figure file is missing.
  for (const std::string stage : {"stage00", "stage01", "stage02"}) {
    for (const char* part : {"figure", "fashion02", "fashion06", "fashion07"}) {
      if (part != std::string("figure") || stage == "stage01") {
        expected.push_back(ReadErrorText(Path("doll") + "/" + stage + "/" + part));
      }
    }
  }
  EXPECT_EQ(alone.boxes, expected);
  EXPECT_EQ(ahead.boxes, alone.boxes);
  EXPECT_EQ(ahead.model, alone.model);
  // Every picture opened once: by the main thread alone, or by none but the threads ahead.
  EXPECT_EQ(alone.opensElsewhere, 0);
  EXPECT_EQ(ahead.opensOnMain, 0);
  EXPECT_EQ(ahead.opensElsewhere, alone.opensOnMain);
  // Both projects have been reset, so no picture may still be alive.
  EXPECT_EQ(kit::testing::LivePictureCount(), 0);
}

}  // namespace
}  // namespace viewer_test
