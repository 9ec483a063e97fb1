// Table::LoadPackage on packages written by the tests with the archive writer.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <random>
#include <stdexcept>
#include <utility>

#include "package/record_file.h"
#include "system/message_box.h"
#include "tests/fifo_guard.h"
#include "tests/loading_exception.h"
#include "tests/samples/picture_files.h"
#include "tests/viewer/viewer_fixture.h"

namespace viewer_test {
namespace {

constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kGreen{0, 200, 0};
// At x 10 and y 20, with a 30 by 40 picture; the tests read the 10 and 20 back from the loaded
// figure.
constexpr Place kSmall{10, 20, 30, 40};
// What loading a package may add to the peak resident size beyond its pictures' pixels.
constexpr long kAllowedPeakGrowthKilobytes = 64 * 1024;

using PackageLoading = ViewerTest;

// An empty Boxes() means loading showed no message box at all.
TEST_F(PackageLoading, OneUsedRecordGivesOneCurrentStage) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed);
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  ASSERT_NE(table().project, nullptr);
  EXPECT_EQ(table().project->count, 1);
  EXPECT_EQ(table().project->current, 0);
  const viewer::Stage& stage = *table().project->stages[0];
  ASSERT_NE(stage.figure, nullptr);
  EXPECT_EQ(stage.figure->x, 10);
  EXPECT_EQ(stage.figure->y, 20);
  EXPECT_EQ(stage.background, nullptr);
  EXPECT_EQ(stage.bgm, nullptr);
  EXPECT_TRUE(Boxes().empty());
}

// Figure i sits at x i, so the x read back from each slot shows which record filled it.
TEST_F(PackageLoading, NineRecordsFillNineSlotsAndTheLastIsCurrent) {
  PackageBuilder package = Package();
  for (int i = 0; i < 9; ++i) {
    package.Figure(i, {i, 0, 4, 4}, kRed);
  }
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(table().project->count, 9);
  EXPECT_EQ(table().project->current, 8);
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(table().project->stages[i], nullptr);
    ASSERT_NE(table().project->stages[i]->figure, nullptr);
    EXPECT_EQ(table().project->stages[i]->figure->x, i);  // record i went into slot i
  }
}

// The fashion entry is written with visible 0, and the test checks that this flag comes back as it
// was. The default face has no picture handle, while the face in slot 1 comes from its own file.
TEST_F(PackageLoading, PartsTakeTheirFieldsAndADefaultFaceNeedsNoFile) {
  PackageBuilder package = Package();
  package.Fashion(0, 0, 2, "ｽｶｰﾄ", {5, 6, 7, 8}, kGreen, 0);
  package.DefaultFace(0, 0, "デフォルト");
  package.Face(0, 1, "笑顔", {11, 12, 3, 3}, kRed);  // file face01: numbered by its entry
  package.Word(0, 0, "やあ", {21, 22, 3, 3}, kRed, 1);
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_TRUE(Boxes().empty());
  const viewer::Stage& stage = *table().project->stages[0];
  ASSERT_EQ(stage.fashionCount, 1);
  EXPECT_EQ(stage.fashionItems[0]->category, 2);
  EXPECT_EQ(stage.fashionItems[0]->GetName(), "ｽｶｰﾄ");
  EXPECT_EQ(stage.fashionItems[0]->x, 5);
  EXPECT_EQ(stage.fashionItems[0]->y, 6);
  EXPECT_EQ(stage.fashionItems[0]->visible, 0);
  ASSERT_EQ(stage.faceCount, 2);
  EXPECT_EQ(stage.faces[0]->isDefault, 1);
  EXPECT_EQ(stage.faces[0]->picture, viewer::kNoHandle);
  EXPECT_EQ(stage.faces[0]->GetName(), "デフォルト");
  EXPECT_EQ(stage.faces[1]->isDefault, 0);
  EXPECT_NE(stage.faces[1]->picture, viewer::kNoHandle);
  EXPECT_EQ(stage.faces[1]->x, 11);
  ASSERT_EQ(stage.wordCount, 1);
  EXPECT_EQ(stage.words[0]->name, "やあ");
  EXPECT_EQ(stage.words[0]->visible, 1);
}

TEST_F(PackageLoading, AnyVersionTextLoads) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed);
  // Overwrites all 16 bytes of the version field, so the loader is shown to accept whatever text
  // it holds.
  std::memcpy(package.data().version, "Ver.9.9.9-other!", 16);
  ASSERT_TRUE(package.Write());
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(table().project->count, 1);
}

// The figure's record is set but no file is written. Loading shows exactly one box, naming the
// entry's path, and the fashion item beside it still loads.
TEST_F(PackageLoading, AFigureMissingFromTheArchiveGivesOneBoxAndAStageWithoutFigure) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed, false);
  package.Fashion(0, 0, 0, "帽子", kSmall, kGreen);
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path("doll") + "/stage00/figure")});
  EXPECT_EQ(table().project->stages[0]->figure, nullptr);
  EXPECT_EQ(table().project->stages[0]->fashionCount, 1);
}

TEST_F(PackageLoading, AMissingArchiveGivesOneBoxPerPartInLoadingOrder) {
  PackageBuilder package = Package();
  for (int i = 0; i < 2; ++i) {
    package.Figure(i, kSmall, kRed);
    package.Background(i, kGreen);
    package.Bgm(i);
    package.Fashion(i, 3, 1, "a", kSmall, kRed);
    package.DefaultFace(i, 0, "デフォルト");
    package.Face(i, 2, "b", kSmall, kRed);
    package.Word(i, 7, "c", kSmall, kRed);
  }
  ASSERT_TRUE(package.Write());
  // Only the .svd file remains, so every part that needs the archive fails; std::remove returns 0
  // on success.
  ASSERT_EQ(std::remove(package.PackagePath().c_str()), 0);

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  // The expected order per stage is figure, back, bgm, fashion03, face02 and word07, giving 12
  // boxes for the two stages.
  std::vector<std::string> expected;
  for (const char* stage : {"stage00", "stage01"}) {
    for (const char* part : {"figure", "back", "bgm", "fashion03", "face02", "word07"}) {
      expected.push_back(ReadErrorText(Path("doll") + "/" + stage + "/" + part));
    }
  }
  EXPECT_EQ(Boxes(), expected);
  ASSERT_EQ(table().project->count, 2);
  for (int i = 0; i < 2; ++i) {
    const viewer::Stage& stage = *table().project->stages[i];
    EXPECT_EQ(stage.figure, nullptr);
    EXPECT_EQ(stage.background, nullptr);
    EXPECT_EQ(stage.bgm, nullptr);
    EXPECT_EQ(stage.fashionCount, 0);
    EXPECT_EQ(stage.faceCount, 1);  // the default face needs nothing from the archive
    EXPECT_EQ(stage.wordCount, 0);
  }
  // Drawing a frame must cope with stages whose pictures are all null.
  Frame();  // the stages show without pictures
}

TEST_F(PackageLoading, AFifoInPlaceOfTheArchiveIsNeverWaitedOnAndCountsAsNoArchive) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed);
  package.Fashion(0, 0, 1, "a", kSmall, kGreen);
  ASSERT_TRUE(package.Write());
  ASSERT_EQ(std::remove(package.PackagePath().c_str()), 0);
  // EndsBeforeDeadline fails the test if the load is still running at its deadline, as it would be
  // when blocked opening the FIFO.
  ASSERT_TRUE(MakeFifo(package.PackagePath()));

  EXPECT_TRUE(EndsBeforeDeadline(package.PackagePath(), [&] { table().LoadPackage(package.PackagePath()); }));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{ReadErrorText(Path("doll") + "/stage00/figure"),
                                               ReadErrorText(Path("doll") + "/stage00/fashion00")}));
  ASSERT_EQ(table().project->count, 1);
  EXPECT_EQ(table().project->stages[0]->figure, nullptr);
}

// Junk writes the bytes and the used flag is set by hand. The good item in slot 1 then becomes
// fashionItems[0], so loaded items are packed together with no gap for the failed one.
TEST_F(PackageLoading, AnEntryThatIsNoPictureIsReportedAndLeftOut) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed);
  package.Junk(0, "fashion00");
  package.data().stages[0].fashionItems[0].used = 1;
  package.Fashion(0, 1, 0, "good", kSmall, kGreen);
  ASSERT_TRUE(package.Write());

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path("doll") + "/stage00/fashion00")});
  const viewer::Stage& stage = *table().project->stages[0];
  EXPECT_EQ(stage.fashionCount, 1);
  EXPECT_EQ(stage.fashionItems[0]->GetName(), "good");
}

TEST_F(PackageLoading, AShortStageDataFileSkipsTheRecordsItDoesNotReach) {
  PackageBuilder package = Package();
  for (int i = 0; i < 3; ++i) {
    package.Figure(i, kSmall, kRed);
  }
  ASSERT_TRUE(package.Write());
  // Record 1 is cut inside its fashion entries, record 2 is not reached at all.
  std::string bytes = ReadBytes(package.StageDataPath());
  // Keeps 16 + 13168 + 100 = 13284 bytes: everything up to record 1 whole, then the first 100
  // bytes of record 1.
  WriteBytes(package.StageDataPath(), bytes.substr(0, 16 + 13168 + 100));

  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  // Record 1 still makes a stage although it is cut, while record 2's slot stays null; no box is
  // shown for the shortened file.
  EXPECT_EQ(table().project->count, 2);
  EXPECT_EQ(table().project->current, 1);
  EXPECT_EQ(table().project->stages[2], nullptr);
  EXPECT_TRUE(Boxes().empty());
}

// Bytes of no meaning: every used flag set, names and categories random. Every part fails
// with its box and nothing else goes wrong; the stage then draws.
TEST_F(PackageLoading, ARandomStageDataFileLoadsWhatItCanAndDraws) {
  // The fixed seed 12 makes the same bytes on every run.
  std::mt19937 random(12);
  // 118528 = 16 + 9 × 13168: the leading 16 bytes plus nine records at the stride used below.
  std::string bytes(118528, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  for (int i = 0; i < 9; ++i) {
    // The byte the test treats as record i's used flag. The inner loop sets the flag of each of
    // the 32 fashion entries, 276 bytes apart within the record.
    bytes[16 + 13168 * i] = 1;
    for (int j = 0; j < 32; ++j) {
      bytes[16 + 13168 * i + 16 + 276 * j] = 1;
    }
  }
  // Only the .svd is written, with no doll.svp beside it, so every used entry fails to open. That
  // gives at least 9 × 32 boxes for the fashion entries alone.
  ASSERT_TRUE(package::WriteRecordFile(Path("doll.svd"), bytes.data(), bytes.size()));

  ASSERT_TRUE(table().LoadPackage(Path("doll.svp")));
  EXPECT_EQ(table().project->count, 9);
  EXPECT_GE(Boxes().size(), 9u * 32u);
  Frame();
}

// Write with no parts leaves every record unused: LoadPackage returns false, shows one box naming
// the .svd, and the project stays null.
TEST_F(PackageLoading, AStageDataFileWithoutAStageIsReportedAndTheStartScreenStays) {
  PackageBuilder package = Package();
  ASSERT_TRUE(package.Write());
  EXPECT_FALSE(table().LoadPackage(package.PackagePath()));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(package.StageDataPath())});
  EXPECT_EQ(table().project, nullptr);
}

TEST_F(PackageLoading, APackagePathWhosePartPathsWouldNotFitIsReportedBeforeAnythingIsRead) {
  // The longest part path is the base and "/stage08/fashion31": 18 bytes more.
  std::string fits = Path(std::string(255 - 18 - Path("").size(), 'p'));
  // The name is sized against the prefix Path adds. With the 18-byte longest part suffix, fits
  // just stays within the 255 limit, and tooLong, one byte longer, passes it.
  std::string tooLong = fits + "q";
  for (const std::string& base : {fits, tooLong}) {
    PackageBuilder package(base);
    package.Figure(0, kSmall, kRed);
    ASSERT_TRUE(package.Write());
  }
  EXPECT_TRUE(table().LoadPackage(fits + ".svp"));
  EXPECT_TRUE(Boxes().empty());

  // Dropping the first project lets the test see that the refused load leaves the project null.
  table().project.reset();
  EXPECT_FALSE(table().LoadPackage(tooLong + ".svp"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(tooLong + ".svp")});
  EXPECT_EQ(table().project, nullptr);
}

// On Linux, ru_maxrss is the peak resident size in kilobytes. Because it is a peak, the difference
// taken below counts only growth past the earlier highest point.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Damaged and hostile entries each give their own read-error box at once: a cut file ends its
// decoding at its end, a header that claims too much is refused before any pixel is decoded,
// and no decoder message reaches stderr. The good entries among them load in every format,
// although no entry name has an extension.
TEST_F(PackageLoading, DamagedPicturesAreEachReportedAndTheGoodOnesInEveryFormatLoad) {
  // Cut files, files whose headers claim huge sizes, and a JPEG whose data ends early; each must
  // give one box.
  std::vector<samples::PictureFile> bad = samples::CutPictures();
  for (samples::PictureFile& huge : samples::PicturesClaimingHugeSizes()) {
    bad.push_back(std::move(huge));
  }
  bad.push_back({"JPEG whose pixel data ends before its frame's size", samples::JpegClaiming(64, 64)});
  const Place place{0, 0, 24, 16};
  // Every good picture is 24 by 16 with the same colour, in a different format each time.
  const samples::PictureFile good[] = {
      {"TGA", samples::TgaPicture(24, 16, 40, 90, 160, false)},
      {"run-length TGA", samples::TgaPicture(24, 16, 40, 90, 160, true)},
      {"BMP", samples::BmpPicture(24, 16, 40, 90, 160)},
      {"JPEG", samples::JpegPicture(24, 16, 40, 90, 160)},
      {"PNG", samples::PngWithAncillaryChunks(24, 16, 40, 90, 160)},
  };
  PackageBuilder package = Package();
  int entries = 0;
  // Fills the fashion slots of stage 0, then those of stage 1; answers the entry's path.
  auto add = [&](const samples::PictureFile& file) {
    // Entry n goes into stage n / kFashionSlots, slot n % kFashionSlots; entry kFashionSlots + 1,
    // for example, lands in stage 1, slot 1.
    const int stage = entries / package::kFashionSlots;
    const int slot = entries % package::kFashionSlots;
    ++entries;
    package.Fashion(stage, slot, 0, file.what, place, kRed, 1, false);
    package.RawFile(stage, package::ItemFileName(package::kFashionKind, slot), file.bytes);
    return Path("doll") + "/" + package::StageFolderName(stage) + "/" + package::ItemFileName(package::kFashionKind, slot);
  };
  std::vector<std::string> expected;
  for (const samples::PictureFile& file : bad) {
    expected.push_back(ReadErrorText(add(file)));
  }
  for (const samples::PictureFile& file : good) {
    add(file);
  }
  // The builder is filled only for stages 0 and 1, so the entries must fit in their fashion slots.
  ASSERT_LE(entries, 2 * package::kFashionSlots);
  ASSERT_TRUE(package.Write());

  const long peakBefore = PeakResidentKilobytes();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(table().LoadPackage(package.PackagePath()));
  // The stderr capture opened just above is closed here, and it must be empty, so no decoder
  // printed anything.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_LE(PeakResidentKilobytes() - peakBefore, kAllowedPeakGrowthKilobytes);

  // The bad entries were added first, so their boxes come in the same order they were added.
  EXPECT_EQ(Boxes(), expected);
  std::vector<std::string> loaded;
  for (int i = 0; i < table().project->count; ++i) {
    const viewer::Stage& stage = *table().project->stages[i];
    for (int j = 0; j < stage.fashionCount; ++j) {
      loaded.push_back(stage.fashionItems[j]->GetName());
      int width = 0;
      int height = 0;
      // A good entry in any format must load at the size it was made, 24 by 16.
      kit::GetPictureSize(stage.fashionItems[j]->picture, &width, &height);
      EXPECT_EQ(width, place.width) << loaded.back();
      EXPECT_EQ(height, place.height) << loaded.back();
    }
  }
  std::vector<std::string> goodNames;
  for (const samples::PictureFile& file : good) {
    goodNames.push_back(file.what);
  }
  // Only the good entries load, in the order they were added.
  EXPECT_EQ(loaded, goodNames);
}

using PackageLoadingDeathTest = PackageLoading;

// EXPECT_EXIT runs the block in a child process. PrintBox prints each box as "[ERROR] text#",
// which the pattern matches, and the child must exit with code 1.
TEST_F(PackageLoadingDeathTest, AMissingStageDataFileShowsItsPathAndTheSystemTextAndExits1) {
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        table().LoadPackage(Path("nothing.svp"));
      },
      // The child makes a temporary folder of its own, so only the file's name is known here.
      ::testing::ExitedWithCode(1), "\\[ERROR\\] /[^ ]*/nothing\\.svd: No such file or directory#");
}

// The FIFO stands where the .svd would be, and its refusal is reported with the system text for
// EINVAL.
TEST_F(PackageLoadingDeathTest, AFifoInPlaceOfTheStageDataFileIsRefusedAsAFileThatCannotBeRead) {
  ASSERT_TRUE(MakeFifo(Path("doll.svd")));
  EXPECT_EXIT(
      {
        alarm(kFifoDeadline.count());  // a child that waits on the FIFO ends by the alarm instead
        sys::SetMessageBoxRecorder(PrintBox);
        table().LoadPackage(Path("doll.svp"));
      },
      ::testing::ExitedWithCode(1), "\\[ERROR\\] /[^ ]*/doll\\.svd: Invalid argument#");
}

// The stream set throws the given exception when used. std::bad_alloc is reported with the ENOMEM
// text and std::length_error with the EOVERFLOW text, each ending in exit 1.
TEST_F(PackageLoadingDeathTest, AnExceptionWhileLoadingShowsTheSystemTextAndExits1) {
  PackageBuilder package = Package();
  package.Figure(0, kSmall, kRed);
  ASSERT_TRUE(package.Write());
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        kit::SetStreamFunctions(&ThrowingStreamSet<std::bad_alloc>());
        table().LoadPackage(package.PackagePath());
      },
      ::testing::ExitedWithCode(1), "\\[ERROR\\] Cannot allocate memory#");
  EXPECT_EXIT(
      {
        sys::SetMessageBoxRecorder(PrintBox);
        kit::SetStreamFunctions(&ThrowingStreamSet<std::length_error>());
        table().LoadPackage(package.PackagePath());
      },
      ::testing::ExitedWithCode(1), "\\[ERROR\\] Value too large for defined data type#");
}

}  // namespace
}  // namespace viewer_test
