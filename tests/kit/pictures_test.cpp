// Pictures: loaded through the stream table, colour-keyed at load, drawn with and without
// transparency.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "counting_stream_set.h"
#include "kit/internal/decoding/pixel_memory.h"
#include "kit/kit.h"
#include "screen_fixture.h"
#include "tests/picture_opens.h"
#include "tests/samples/picture_files.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/sample_pictures.h"

namespace {

const kit::Colour kBackground = kit::GetColour(0, 128, 0);
const kit::Colour kKey = kit::GetColour(0, 0, 1);
const kit::Colour kBlack = kit::GetColour(0, 0, 0);

class PictureTest : public ScreenTest {
 protected:
  static constexpr int kScreenWidth = 400;
  static constexpr int kScreenHeight = 600;

  void SetUp() override {
    kit::SetColourKey(0, 0, 1);
    StartKit(kScreenWidth, kScreenHeight);
    kit::DrawBox(0, 0, kScreenWidth, kScreenHeight, kBackground, true);
  }
  void TearDown() override {
    kit::testing::RefuseDecodeThreadsAfter(-1);
    kit::testing::SetDecodeAheadThreads(-1);
    kit::SetStreamFunctions(nullptr);
    ScreenTest::TearDown();
  }
  static int Load(const std::string& name) { return kit::LoadPicture(samples::Path(name).c_str()); }
};

TEST_F(PictureTest, ColourKeyedPixelsAreLeftOutAndBlackStays) {
  int figure = Load("figure.png");
  ASSERT_GE(figure, 0);
  int width = 0;
  int height = 0;
  ASSERT_EQ(kit::GetPictureSize(figure, &width, &height), 0);
  EXPECT_EQ(width, samples::kFigureWidth);
  EXPECT_EQ(height, samples::kFigureHeight);

  ASSERT_EQ(kit::DrawPicture(figure, 10, 20, true), 0);
  const int last = samples::kKeySquareSide - 1;
  EXPECT_EQ(Pixel(10, 20), kBackground);                // (0, 0) of the keyed square
  EXPECT_EQ(Pixel(10 + last, 20 + last), kBackground);  // its last pixel
  EXPECT_EQ(Pixel(10 + samples::kFigureEyeX, 20 + samples::kFigureEyeY), kBlack);
  EXPECT_EQ(Pixel(9, 20), kBackground);
  kit::testing::SaveBackBuffer((::testing::TempDir() + "kit_figure.bmp").c_str());
}

TEST_F(PictureTest, WithoutTransparencyThePictureIsCopiedOpaque) {
  int figure = Load("figure.png");
  ASSERT_GE(figure, 0);
  ASSERT_EQ(kit::DrawPicture(figure, 0, 0, false), 0);
  EXPECT_EQ(Pixel(0, 0), kKey);
  // A fully transparent pixel of the file, drawn as its colour.
  EXPECT_EQ(Pixel(samples::kKeySquareSide, 0), kBlack);
  EXPECT_EQ(Pixel(samples::kFigureEyeX, samples::kFigureEyeY), kBlack);
}

TEST_F(PictureTest, HalfTransparentPixelsBlendWithTheBackground) {
  int word = Load("word_hello.png");
  ASSERT_GE(word, 0);
  kit::DrawBox(0, 0, kScreenWidth, kScreenHeight, kBlack, true);
  ASSERT_EQ(kit::DrawPicture(word, 0, 0, true), 0);
  int white = 0;
  for (int x = 0; x < 240 && white == 0; ++x) {
    kit::Colour c = Pixel(x, 30);
    if (c != kBlack && (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) > 0x80) {
      white = static_cast<int>(c & 0xFF);
    }
  }
  EXPECT_NEAR(white, samples::kWordAlpha, 2);
}

TEST_F(PictureTest, BlendAlphaAppliesToPicturesWithAndWithoutTransparency) {
  int back = Load("back.png");
  int figure = Load("figure.png");
  ASSERT_GE(back, 0);
  ASSERT_GE(figure, 0);
  auto drawHalfOver = [](kit::Colour backdrop, int picture, bool transparent) {
    kit::SetBlendMode(kit::BlendMode::None, 255);
    kit::DrawBox(0, 0, kScreenWidth, kScreenHeight, backdrop, true);
    kit::SetBlendMode(kit::BlendMode::Alpha, 128);
    EXPECT_EQ(kit::DrawPicture(picture, 0, 0, transparent), 0);
  };
  auto blue = [](kit::Colour c) { return static_cast<int>(c & 0xFF); };
  const kit::Colour white = kit::GetColour(255, 255, 255);

  drawHalfOver(kBlack, back, false);
  EXPECT_NEAR(static_cast<int>(Pixel(5, 5) >> 16), samples::kSkyRed / 2, 2);
  EXPECT_NEAR(blue(Pixel(5, 5)), samples::kSkyBlue / 2, 2);

  // Transparency off: the file's transparent pixel is blended as its colour, black.
  drawHalfOver(white, figure, false);
  EXPECT_NEAR(blue(Pixel(samples::kKeySquareSide, 0)), 127, 2);
  EXPECT_NEAR(blue(Pixel(samples::kFigureEyeX, samples::kFigureEyeY)), 127, 2);

  // Transparency on: transparent pixels stay out, opaque ones are blended by the alpha.
  drawHalfOver(white, figure, true);
  EXPECT_EQ(Pixel(samples::kKeySquareSide, 0), white);
  EXPECT_EQ(Pixel(5, 5), white);
  EXPECT_NEAR(blue(Pixel(samples::kFigureEyeX, samples::kFigureEyeY)), 127, 2);
}

struct DrawWay {
  kit::BlendMode mode;
  int alpha;
  bool transparent;
};
const DrawWay kDrawWays[] = {{kit::BlendMode::None, kit::kOpaqueAlpha, true},
                             {kit::BlendMode::None, kit::kOpaqueAlpha, false},
                             {kit::BlendMode::Alpha, 128, true},
                             {kit::BlendMode::Alpha, 128, false}};
const std::vector<std::string> kDrawnPictures = {"back.png", "figure.png", "word_hello.png", "head.png", "tops.png"};

class DrawnPictureTest : public PictureTest {
 protected:
  using Draw = int (*)(int picture, int x, int y, bool transparent);

  // The whole screen after drawing every picture in every way, one way beside the other, the
  // first column half off the screen's left edge.
  std::vector<kit::Colour> DrawAll(const std::vector<int>& pictures, Draw draw = kit::DrawPicture) {
    kit::SetBlendMode(kit::BlendMode::None, kit::kOpaqueAlpha);
    kit::DrawBox(0, 0, kScreenWidth, kScreenHeight, kBackground, true);
    for (size_t i = 0; i < pictures.size(); ++i) {
      for (size_t w = 0; w < std::size(kDrawWays); ++w) {
        kit::SetBlendMode(kDrawWays[w].mode, kDrawWays[w].alpha);
        EXPECT_EQ(draw(pictures[i], static_cast<int>(100 * w) - 50, static_cast<int>(40 * i), kDrawWays[w].transparent),
                  0);
      }
    }
    std::vector<kit::Colour> screen;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        screen.push_back(Pixel(x, y));
      }
    }
    return screen;
  }

  std::vector<int> LoadAll() {
    std::vector<int> pictures;
    for (const std::string& name : kDrawnPictures) {
      pictures.push_back(Load(name));
      EXPECT_GE(pictures.back(), 0) << name;
    }
    return pictures;
  }
};

// Pictures decoded ahead are handed over as their threads decoded them: every way of drawing
// them must show the file's pixels as a picture decoded by LoadPicture itself.
TEST_F(DrawnPictureTest, PicturesDecodedAheadDrawAsThoseLoadedOneByOne) {
  kit::testing::SetDecodeAheadThreads(0);
  const std::vector<kit::Colour> oneByOne = DrawAll(LoadAll());
  kit::UnloadAllPictures();
  kit::testing::SetDecodeAheadThreads(-1);
  std::vector<std::string> paths;
  for (const std::string& name : kDrawnPictures) {
    paths.push_back(samples::Path(name));
  }
  for (int round = 0; round < 2; ++round) {
    kit::PicturesAheadScope ahead(paths);
    EXPECT_TRUE(DrawAll(LoadAll()) == oneByOne) << "round " << round;
    kit::UnloadAllPictures();
  }
}

// Pictures are blitted from their own pixels, not copied by the renderer from a texture: both
// must give the same pixels in every way of drawing, clipped to the draw area and the screen.
TEST_F(DrawnPictureTest, PicturesDrawAsTheRenderersTexturesWould) {
  const std::vector<int> pictures = LoadAll();
  for (bool clipped : {false, true}) {
    if (clipped) {
      kit::SetDrawArea(30, 20, kScreenWidth - 40, kScreenHeight - 60);
    }
    const std::vector<kit::Colour> blitted = DrawAll(pictures);
    EXPECT_TRUE(DrawAll(pictures, kit::testing::DrawPictureByTexture) == blitted) << "clipped " << clipped;
  }
}

TEST_F(PictureTest, PicturesAreReadThroughTheStreamTableOnly) {
  CountingStreams counting;
  int figure = kit::LoadPicture("virtual:figure.png");
  ASSERT_GE(figure, 0);
  EXPECT_EQ(counting.calls().opens, 1);
  EXPECT_GT(counting.calls().reads, 0);
  EXPECT_EQ(counting.calls().closes, 1);
  EXPECT_EQ(kit::DrawPicture(figure, 0, 0, true), 0);
}

TEST_F(PictureTest, AFileThatCannotBeDecodedIsClosedAgain) {
  CountingStreams counting;
  EXPECT_EQ(kit::LoadPicture("virtual:bgm_c.wav"), -1);
  EXPECT_EQ(counting.calls().opens, 1);
  EXPECT_EQ(counting.calls().closes, 1);
}

// The threads are kept from one list to the next and made again for another number of them; a
// list dropped with pictures untaken leaves the next one whole.
TEST_F(PictureTest, ListsDecodedAheadOneAfterAnother) {
  const std::vector<std::string> paths(12, samples::Path("figure.png"));
  for (int threads : {2, 2, 5, 1, 0, -1, -1}) {
    SCOPED_TRACE(threads);
    kit::testing::SetDecodeAheadThreads(threads);
    const kit::PicturesAheadScope ahead(paths);
    for (size_t i = 0; i < paths.size() / 2; ++i) {
      const int picture = kit::LoadPicture(paths[i].c_str());
      int width = 0;
      int height = 0;
      ASSERT_EQ(kit::GetPictureSize(picture, &width, &height), 0);
      EXPECT_EQ(width, samples::kFigureWidth);
      EXPECT_EQ(height, samples::kFigureHeight);
      kit::UnloadPicture(picture);
    }
  }
  kit::testing::SetDecodeAheadThreads(-1);
}

// A system that refuses threads leaves the decoding to the threads it gave, or to LoadPicture
// itself when it gave none; the next list tries again.
TEST_F(PictureTest, DecodingAheadGoesOnWithTheThreadsTheSystemGives) {
  struct Refusal {
    int threadsMade;  // before the system refuses one; negative: never refused
    int opensOnMain;
    size_t mostThreads;
  };
  const std::vector<std::string> paths(12, samples::Path("figure.png"));
  const int all = static_cast<int>(paths.size());
  kit::SetStreamFunctions(&PictureOpensWatched<kit::PlainFileSet>());
  kit::testing::SetDecodeAheadThreads(4);
  for (const Refusal& refusal : {Refusal{0, all, 0}, Refusal{-1, 0, 4}, Refusal{2, 0, 2}}) {
    SCOPED_TRACE(refusal.threadsMade);
    kit::testing::RefuseDecodeThreadsAfter(refusal.threadsMade);
    Opens().Clear();
    {
      const kit::PicturesAheadScope ahead(paths);
      for (const std::string& path : paths) {
        const int picture = kit::LoadPicture(path.c_str());
        EXPECT_GE(picture, 0);
        kit::UnloadPicture(picture);
      }
    }
    EXPECT_EQ(Opens().onMain, refusal.opensOnMain);
    EXPECT_EQ(Opens().elsewhere, all - refusal.opensOnMain);
    EXPECT_LE(Opens().otherThreads.size(), refusal.mostThreads);
  }
}

// The threads decoding ahead only count SDL's shared record of a format, which the kit holds
// while it runs: none of them makes or frees one.
TEST_F(PictureTest, ThePixelFormatsOfTheDecodersAreHeldWhileTheKitRuns) {
  for (bool running : {true, false}) {
    if (!running) {
      kit::EndKit();
    }
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565}) {
      SCOPED_TRACE(SDL_GetPixelFormatName(format));
      SDL_PixelFormat* first = SDL_AllocFormat(format);
      ASSERT_NE(first, nullptr);
      const int count = first->refcount;
      SDL_PixelFormat* again = SDL_AllocFormat(format);
      EXPECT_EQ(again, first);
      EXPECT_EQ(again->refcount, count + 1);
      SDL_FreeFormat(again);
      EXPECT_EQ(first->refcount, count);
      if (running) {
        EXPECT_GE(count, 2);  // the kit's and this one
      } else {
        EXPECT_EQ(count, 1);
      }
      SDL_FreeFormat(first);
    }
  }
}

TEST_F(PictureTest, HandlesAreGoneAfterDeleting) {
  int first = Load("head.png");
  int second = Load("tops.png");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(kit::UnloadPicture(first), 0);
  EXPECT_EQ(kit::UnloadPicture(first), -1);
  EXPECT_EQ(kit::DrawPicture(first, 0, 0, true), -1);
  kit::UnloadAllPictures();
  EXPECT_EQ(kit::GetPictureSize(second, nullptr, nullptr), -1);
  EXPECT_EQ(kit::DrawPicture(12345, 0, 0, true), -1);
  EXPECT_EQ(kit::DrawPicture(-1, 0, 0, true), -1);
}

// The programs clear every picture from an exit handler, their Application's destructor, which
// was registered before the first picture was loaded.
struct ClearsPicturesAtExit {
  ~ClearsPicturesAtExit() { kit::UnloadAllPictures(); }
};

using PictureDeathTest = PictureTest;

// The process's virtual size now, in bytes.
size_t VirtualSize() {
  std::ifstream status("/proc/self/status");
  std::string field;
  size_t kilobytes = 0;
  while (status >> field && field != "VmSize:") {
  }
  status >> kilobytes;
  return kilobytes * 1024;
}

// Eight threads allocate at once, as threads decoding ahead do; ends the process, with status 0
// when the address space grew by less than `most` bytes meanwhile.
[[noreturn]] void EndOnGrowthOfThreadsThatAllocate(size_t most) {
  constexpr int kThreads = 8;
  constexpr int kAllocations = 100000;
  constexpr size_t kMostBytes = 1000;
  const size_t before = VirtualSize();
  std::mutex lock;
  std::condition_variable changed;
  int allocated = 0;
  bool done = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      void* block = nullptr;
      for (int j = 0; j < kAllocations; ++j) {
        std::free(block);
        block = std::malloc(1 + static_cast<size_t>(j) % kMostBytes);
      }
      std::unique_lock<std::mutex> hold(lock);
      ++allocated;
      changed.notify_all();
      changed.wait(hold, [&] { return done; });
      std::free(block);
    });
  }
  size_t growth = 0;
  {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return allocated == kThreads; });
    growth = VirtualSize() - before;
    done = true;
    changed.notify_all();
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::fprintf(stderr, "grew %zu MB\n", growth >> 20);
  std::_Exit(growth < most ? 0 : 1);
}

// glibc gives each thread that allocates beside others an arena with 64 MB of address space of its
// own, which under a limit of the address space (ulimit -v) left no room for the pictures: while
// the kit runs, the threads share one. Eight threads take their stacks (8 MB each) and at most
// that one arena; each one's own would take 512 MB more.
TEST_F(PictureDeathTest, ThreadsThatAllocateShareOneArena) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers allocate for every thread in their own way";
#endif
  constexpr size_t kMostGrowth = 192u << 20;
  EXPECT_EXIT(EndOnGrowthOfThreadsThatAllocate(kMostGrowth), ::testing::ExitedWithCode(0), "grew");
}

TEST_F(PictureDeathTest, AnExitHandlerBuiltBeforeTheFirstPictureCanStillClearThem) {
  EXPECT_EXIT(
      {
        static ClearsPicturesAtExit clears;
        Load("head.png");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

using BadPictureTest = FolderScreenTest;

TEST_F(BadPictureTest, MissingOrDamagedFilesAnswerMinusOne) {
  std::string png = ReadBytes(samples::Path("figure.png"));
  WriteBytes(Path("empty.png"), "");
  WriteBytes(Path("text.png"), "not a picture at all");
  WriteBytes(Path("header_only.png"), png.substr(0, 40));
  WriteBytes(Path("cut.png"), png.substr(0, png.size() / 2));
  std::string flipped = png;
  for (size_t i = 100; i < flipped.size(); i += 7) {
    flipped[i] = static_cast<char>(~flipped[i]);
  }
  WriteBytes(Path("flipped.png"), flipped);
  for (const char* name : {"missing.png", "empty.png", "text.png", "header_only.png", "cut.png",
                           "flipped.png", ""}) {
    EXPECT_EQ(kit::LoadPicture(Path(name).c_str()), -1) << name;  // "" names the folder itself
  }
  EXPECT_EQ(kit::LoadPicture(nullptr), -1);
}

class DecodedAheadTest : public FolderScreenTest {
 protected:
  void TearDown() override {
    kit::testing::SetDecodeAheadThreads(-1);
    FolderScreenTest::TearDown();
  }
};

// BMP and TGA files decode into formats of SDL's own, which the threads convert into the kit's
// all at once: SDL shares one record of each format between them.
TEST_F(DecodedAheadTest, PicturesInFormatsOfSdlsOwnOnManyThreadsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kPictures = 64;
  constexpr int kRounds = 10;
  std::vector<std::string> paths;
  for (int i = 0; i < kPictures; ++i) {
    paths.push_back(Path("picture" + std::to_string(i)));
    const int width = 8 + i % 5;
    WriteBytes(paths.back(), i % 2 == 0 ? samples::BmpPicture(width, 4, 10, 20, 30)
                                        : samples::TgaPicture(width, 4, 10, 20, 30, false));
  }
  kit::testing::SetDecodeAheadThreads(kThreads);
  for (int round = 0; round < kRounds; ++round) {
    const kit::PicturesAheadScope ahead(paths);
    for (int i = 0; i < kPictures; ++i) {
      const int picture = kit::LoadPicture(paths[static_cast<size_t>(i)].c_str());
      int width = 0;
      int height = 0;
      ASSERT_EQ(kit::GetPictureSize(picture, &width, &height), 0) << i;
      EXPECT_EQ(width, 8 + i % 5);
      kit::UnloadPicture(picture);
    }
  }
}

// A decode's pixels pass from a thread to a picture to its end; whichever way a decode ends
// (unloaded, failed half way, copied opaque, taken under another colour key, dropped before it
// was taken), its memory is given back.
TEST_F(BadPictureTest, EveryDecodeGivesItsPixelsBack) {
  std::vector<std::string> paths;
  auto write = [&](const std::string& bytes) {
    paths.push_back(Path("picture" + std::to_string(paths.size())));
    WriteBytes(paths.back(), bytes);
  };
  write(samples::PngWithAncillaryChunks(24, 16, 40, 90, 160));
  write(samples::JpegPicture(24, 16, 40, 90, 160));
  write(samples::BmpPicture(24, 16, 40, 90, 160));
  write(samples::GreyPng(20, 10));  // left to the threads: dropped with the scope
  for (const samples::PictureFile& cut : samples::CutPictures()) {
    write(cut.bytes);
  }
  kit::SetColourKey(0, 0, 1);
  const size_t before = kit::PixelMemoryInUse();

  for (const std::string& path : paths) {
    kit::UnloadPicture(kit::LoadPicture(path.c_str()));
  }
  const int whole = kit::LoadPicture(paths[0].c_str());
  kit::SetBlendMode(kit::BlendMode::Alpha, 128);
  EXPECT_EQ(kit::DrawPicture(whole, 0, 0, false), 0);
  kit::SetBlendMode(kit::BlendMode::None, kit::kOpaqueAlpha);
  kit::UnloadPicture(whole);
  {
    kit::PicturesAheadScope ahead(paths);
    kit::UnloadPicture(kit::LoadPicture(paths[0].c_str()));
    kit::SetColourKey(1, 2, 3);
    kit::UnloadPicture(kit::LoadPicture(paths[1].c_str()));
    kit::SetColourKey(0, 0, 1);
  }
  EXPECT_EQ(kit::PixelMemoryInUse(), before);
}

TEST_F(BadPictureTest, APictureWiderOrHigherThanTheLimitIsRefused) {
  struct Case {
    int width, height;
    bool loads;
  };
  const Case cases[] = {{kit::kMaxPictureSide + 1, 1, false},
                        {1, kit::kMaxPictureSide + 1, false},
                        {kit::kMaxPictureSide, 1, true}};
  for (const Case& c : cases) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SavePNG(surface, Path("strip.png").c_str()), 0);
    SDL_FreeSurface(surface);
    int picture = kit::LoadPicture(Path("strip.png").c_str());
    EXPECT_EQ(picture >= 0, c.loads) << c.width << "x" << c.height;
    kit::UnloadPicture(picture);
  }
}

// The name says nothing: each format is told by its bytes, and its pixels come out as the file
// holds them (a JPEG's within its loss).
TEST_F(BadPictureTest, EveryFormatIsRecognisedByItsContent) {
  constexpr int kRed = 40, kGreen = 90, kBlue = 160;
  std::string topDownBmp = samples::BmpPicture(24, 16, kRed, kGreen, kBlue);
  topDownBmp[22] = static_cast<char>(-16);  // the height field, negative: rows stored from the top
  for (int i = 23; i < 26; ++i) {
    topDownBmp[i] = '\xFF';
  }
  struct Case {
    samples::PictureFile file;
    int tolerance;
  };
  const Case cases[] = {
      {{"PNG", samples::PngWithAncillaryChunks(24, 16, kRed, kGreen, kBlue)}, 0},
      {{"BMP", samples::BmpPicture(24, 16, kRed, kGreen, kBlue)}, 0},
      {{"top-down BMP", topDownBmp}, 0},
      {{"TGA", samples::TgaPicture(24, 16, kRed, kGreen, kBlue, false)}, 0},
      {{"run-length TGA", samples::TgaPicture(24, 16, kRed, kGreen, kBlue, true)}, 0},
      {{"JPEG", samples::JpegPicture(24, 16, kRed, kGreen, kBlue)}, 3},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("picture"), c.file.bytes);
    int picture = kit::LoadPicture(Path("picture").c_str());
    ASSERT_GE(picture, 0) << c.file.what;
    int width = 0;
    int height = 0;
    kit::GetPictureSize(picture, &width, &height);
    EXPECT_EQ(width, 24) << c.file.what;
    EXPECT_EQ(height, 16) << c.file.what;
    ASSERT_EQ(kit::DrawPicture(picture, 0, 0, true), 0);
    const kit::Colour seen = Pixel(23, 15);
    EXPECT_NEAR(static_cast<int>(seen >> 16), kRed, c.tolerance) << c.file.what;
    EXPECT_NEAR(static_cast<int>(seen >> 8 & 0xFF), kGreen, c.tolerance) << c.file.what;
    EXPECT_NEAR(static_cast<int>(seen & 0xFF), kBlue, c.tolerance) << c.file.what;
    kit::UnloadPicture(picture);
  }
}

TEST(PictureWithoutKitTest, NothingLoadsBeforeTheKitStarts) {
  EXPECT_EQ(kit::LoadPicture(samples::Path("head.png").c_str()), -1);
}

}  // namespace
