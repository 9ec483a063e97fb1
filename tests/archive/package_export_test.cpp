// A project exported as a package reads back through the archive reader file for file, with
// the stage data file beside it; every failure reports the path concerned and the system's text
// and leaves behind nothing the export made, and both files of an older package whole.
#include "package/package_export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "archive/archive_find.h"
#include "package/record_file.h"
#include "system/owned_folder.h"
#include "system/paths.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/failing_allocations.h"
#include "tests/failing_writes.h"
#include "tests/file_size_limit.h"
#include "tests/read_only_folder.h"
#include "tests/temp_folder.h"
#include "tests/wait_until.h"

namespace {

using package::PartSnapshot;
using package::ProjectSnapshot;
using package::StageDataFile;
using Tree = std::map<std::string, std::string>;

// The canvas's left edge that the parts' screen coordinates below are taken against.
constexpr int32_t kCanvasLeft = 224;

class PackageExportTest : public TempFolderTest {
 public:
  using TempFolderTest::Path;
  using TempFolderTest::WriteBytes;
  std::string Source(const std::string& name) const { return Path("src/" + name); }

 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(sys::CreateFolder(Path("src")));
    for (const char* name : {"figure.png", "back.png", "bgm.ogg", "hat.png", "boots.png", "face.png", "word.png"}) {
      // Distinct bytes per file, line feeds and zeros included.
      WriteBytes(Source(name), std::string(name) + std::string("\n\0\r\n", 4) + NoiseBytes(3000, name[0]));
    }
  }

  static PartSnapshot Part(const std::string& path, const std::string& name, int32_t x, int32_t y) {
    PartSnapshot part;
    part.path = path;
    part.name = name;
    part.x = x;
    part.y = y;
    return part;
  }

  // Stages in slots 0 and 1: every kind of part in the first, one word in the second.
  ProjectSnapshot TwoStages() const {
    ProjectSnapshot project;
    project.stages.resize(2);
    package::StageSnapshot& first = project.stages[0];
    first.figurePath = Source("figure.png");
    first.figureX = 324;
    first.figureY = 50;
    first.backgroundPath = Source("back.png");
    first.bgmPath = Source("bgm.ogg");
    PartSnapshot hat = Part(Source("hat.png"), "帽子", 224, 10);  // y 10 is 0x0A
    hat.category = 0;
    PartSnapshot boots = Part(Source("boots.png"), std::string(255, 'b'), 100, 400);
    boots.category = 3;
    boots.visible = 0;
    first.fashionItems = {hat, boots};
    PartSnapshot plain;
    plain.isDefault = 1;
    plain.name = "素顔";
    first.faces = {plain, Part(Source("face.png"), "笑顔", 600, 120)};
    first.words = {Part(Source("word.png"), "やあ", 700, 500)};
    project.stages[1].words = {Part(Source("word.png"), "また", 230, 0)};
    return project;
  }

  // The stage data that TwoStages() must give, field by field.
  static std::unique_ptr<StageDataFile> ExpectedData() {
    auto data = std::make_unique<StageDataFile>();
    std::memset(data.get(), 0, sizeof *data);
    package::ClearStageData(*data);
    package::StageData& first = data->stages[0];
    first.used = 1;
    first.hasFigure = 1;
    first.figureX = 100;
    first.figureY = 50;
    first.hasBackground = 1;
    first.hasBgm = 1;
    first.fashionItems[0].used = 1;
    first.fashionItems[0].category = 0;
    std::memcpy(first.fashionItems[0].name, "\x96\x58\x8E\x71", 4);
    first.fashionItems[0].x = 0;
    first.fashionItems[0].y = 10;
    first.fashionItems[1].used = 1;
    first.fashionItems[1].category = 3;
    std::memset(first.fashionItems[1].name, 'b', 255);  // the last byte stays zero
    first.fashionItems[1].x = -124;
    first.fashionItems[1].y = 400;
    first.fashionItems[1].visible = 0;
    first.faces[0].used = 1;
    first.faces[0].isDefault = 1;
    std::memcpy(first.faces[0].name, "\x91\x66\x8A\xE7", 4);
    first.faces[1].used = 1;
    std::memcpy(first.faces[1].name, "\x8F\xCE\x8A\xE7", 4);
    first.faces[1].x = 376;
    first.faces[1].y = 120;
    first.words[0].used = 1;
    std::memcpy(first.words[0].name, "\x82\xE2\x82\xA0", 4);
    first.words[0].x = 476;
    first.words[0].y = 500;
    package::StageData& second = data->stages[1];
    second.used = 1;
    second.words[0].used = 1;
    std::memcpy(second.words[0].name, "\x82\xDC\x82\xBD", 4);
    second.words[0].x = 6;
    return data;
  }

  Tree ExpectedTree() const {
    return {{"stage00/figure", ReadBytes(Source("figure.png"))},
            {"stage00/back", ReadBytes(Source("back.png"))},
            {"stage00/bgm", ReadBytes(Source("bgm.ogg"))},
            {"stage00/fashion00", ReadBytes(Source("hat.png"))},
            {"stage00/fashion01", ReadBytes(Source("boots.png"))},
            {"stage00/face01", ReadBytes(Source("face.png"))},
            {"stage00/word00", ReadBytes(Source("word.png"))},
            {"stage01/word00", ReadBytes(Source("word.png"))}};
  }

  bool Export(const std::string& packagePath, const ProjectSnapshot& project) {
    error_.clear();
    package::ClearStageData(*data_);
    return package::ExportPackage(packagePath, project, kCanvasLeft, *data_, error_);
  }

  // Every file of the archive by its path, read through the reader.
  static Tree ReadArchive(const std::string& path) {
    archive::ArchiveReader reader;
    Tree tree;
    if (reader.OpenFromFile(path.c_str(), SORVANE_ARCHIVE_KEY) != 0) {
      return tree;
    }
    AddFolder(reader, "", tree);
    reader.Close();
    return tree;
  }

  static void AddFolder(archive::ArchiveReader& reader, const std::string& folder, Tree& tree) {
    kit::FileInfo info;
    std::unique_ptr<archive::ArchiveFindState> find = reader.FindFirst((folder + "*").c_str(), &info);
    std::vector<kit::FileInfo> found;
    if (find != nullptr) {
      for (found.push_back(info); find->NextMatch(&info) == 0; ++find->nextIndex) {
        found.push_back(info);
      }
    }
    for (const kit::FileInfo& entry : found) {
      std::string name = entry.name;
      if (name == "." || name == "..") {
        continue;
      }
      if (entry.isDirectory) {
        AddFolder(reader, folder + name + "/", tree);
      } else {
        ReadEntry(reader, folder + name, tree[folder + name]);
      }
    }
  }

  static std::vector<std::string> Keys(const Tree& tree) {
    std::vector<std::string> keys;
    for (const auto& entry : tree) {
      keys.push_back(entry.first);
    }
    return keys;
  }

  // Same paths, and each file byte for byte; a failure names the path instead of printing bytes.
  static void ExpectSameTree(const Tree& got, const Tree& want) {
    ASSERT_EQ(Keys(got), Keys(want));
    for (const auto& entry : want) {
      EXPECT_TRUE(got.at(entry.first) == entry.second) << entry.first;
    }
  }

  // A file's bytes, or a mark for a folder (which cannot be read as a stream).
  static std::string Contents(const std::string& path) {
    sys::FolderEntry entry;
    if (sys::StatPath(path, entry) && (entry.attributes & sys::kAttributeDirectory) != 0) {
      return "<folder>";
    }
    return ReadBytes(path);
  }

  std::vector<std::string> Listing(const std::string& folder) const {
    std::vector<sys::FolderEntry> entries;
    sys::ListFolder(folder, entries);
    std::vector<std::string> names;
    for (const sys::FolderEntry& entry : entries) {
      names.push_back(entry.name);
    }
    return names;
  }

  // What a folder holds, file by file, folders marked; names that begin with '.' too.
  static Tree FolderTree(const std::string& folder) {
    Tree tree;
    std::vector<sys::FolderEntry> entries;
    sys::ListFolder(folder, entries);
    for (const sys::FolderEntry& entry : entries) {
      const std::string path = folder + "/" + entry.name;
      if ((entry.attributes & sys::kAttributeDirectory) == 0) {
        tree[entry.name] = ReadBytes(path);
        continue;
      }
      tree[entry.name + "/"] = "<folder>";
      for (const auto& inner : FolderTree(path)) {
        tree[entry.name + "/" + inner.first] = inner.second;
      }
    }
    return tree;
  }

  std::unique_ptr<StageDataFile> data_ = std::make_unique<StageDataFile>();
  std::string error_;
};

TEST_F(PackageExportTest, TwoStagesGiveExactlyTheirFilesAndRecords) {
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  ExpectSameTree(ReadArchive(Path("doll.svp")), ExpectedTree());

  auto expected = ExpectedData();
  std::string image(reinterpret_cast<const char*>(expected.get()), sizeof *expected);
  std::string disk = ReadBytes(Path("doll.svd"));
  // The y of 10 is one of the line feeds stored as 0x0D 0x0A.
  size_t lineFeeds = static_cast<size_t>(std::count(image.begin(), image.end(), '\n'));
  EXPECT_GE(lineFeeds, 1u);
  EXPECT_EQ(disk.size(), sizeof(StageDataFile) + lineFeeds);
  EXPECT_TRUE(disk == package::EncodeTextMode(expected.get(), sizeof *expected));
  // The folder was the export's only while it ran; the table keeps the last export's image.
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"doll.svd", "doll.svp", "src"}));
  EXPECT_EQ(std::memcmp(data_.get(), expected.get(), sizeof *expected), 0);
}

TEST_F(PackageExportTest, TheFolderAndStageDataFileTakeTheNameWithoutItsLastExtension) {
  WriteBytes(Path("my.doll.svd"), "an older stage data file");
  ASSERT_TRUE(Export(Path("my.doll.svp"), TwoStages())) << error_;
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"my.doll.svd", "my.doll.svp", "src"}));
  EXPECT_EQ(ReadBytes(Path("my.doll.svd")).substr(0, 16), std::string("Ver.0.0.1\0\0\0\0\0\0\0", 16));
  ExpectSameTree(ReadArchive(Path("my.doll.svp")), ExpectedTree());
}

// Both files are replaced as a careful editor replaces them: links stay links and their targets
// take the package with their own modes, also written in place where their folder takes no new
// file.
TEST_F(PackageExportTest, LinksKeepTheirTargetsAndModesAlsoInAFolderThatTakesNoNewFile) {
  ASSERT_TRUE(sys::CreateFolder(Path("shared")));
  for (const char* name : {"doll.svd", "doll.svp"}) {
    ASSERT_EQ(symlink(Path(std::string("shared/") + name).c_str(), Path(name).c_str()), 0);
  }
  auto expected = ExpectedData();
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "a folder that takes no new file" : "a folder that takes new files");
    for (const char* name : {"doll.svd", "doll.svp"}) {
      WriteBytes(Path(std::string("shared/") + name), "older");
      ASSERT_EQ(chmod(Path(std::string("shared/") + name).c_str(), 0600), 0);
    }
    {
      std::unique_ptr<ReadOnlyFolder> lock(locked ? new ReadOnlyFolder(Path("shared")) : nullptr);
      ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
    }
    ExpectSameTree(ReadArchive(Path("shared/doll.svp")), ExpectedTree());
    EXPECT_TRUE(ReadBytes(Path("shared/doll.svd")) == package::EncodeTextMode(expected.get(), sizeof *expected));
    for (const char* name : {"doll.svd", "doll.svp"}) {
      struct stat status;
      ASSERT_EQ(lstat(Path(name).c_str(), &status), 0);
      EXPECT_TRUE(S_ISLNK(status.st_mode)) << name;
      ASSERT_EQ(stat(Path(name).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(Listing(Path("shared")), (std::vector<std::string>{"doll.svd", "doll.svp"}));
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"doll.svd", "doll.svp", "shared", "src"}));
  }
}

// In a folder that takes no new file both files are written in place, each of which may fail:
// every failure leaves both older files, or says where the older stage data file is kept when
// it could not be put back.
TEST_F(PackageExportTest, FailedWritesInPlaceLeaveTheOlderPackageOrSayWhereItIsKept) {
  ASSERT_TRUE(sys::CreateFolder(Path("shared")));
  for (const char* name : {"doll.svd", "doll.svp"}) {
    ASSERT_EQ(symlink(Path(std::string("shared/") + name).c_str(), Path(name).c_str()), 0);
  }
  const std::string svd = Path("shared/doll.svd");
  const std::string svp = Path("shared/doll.svp");
  auto expected = ExpectedData();
  const off_t newStageDataLength = static_cast<off_t>(package::EncodeTextMode(expected.get(), sizeof *expected).size());
  const std::string io = std::strerror(EIO);
  const std::string kept = "\nIts former contents are kept in ";
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::string error;
    bool keptAside;  // the older stage data file stays beside the link
  } cases[] = {
      {"stage data file fails", [&] { FailWritesTo(svd, EIO, 1); }, Path("doll.svd") + ": " + io, false},
      {"stage data file and its putting back fail", [&] { FailWritesTo(svd, EIO, 2); },
       Path("doll.svd") + ": " + io + kept, true},
      {"archive fails", [&] { FailWritesTo(svp, EIO, 1); }, Path("doll.svp") + ": " + io, false},
      {"archive finds no room", [&] { FailRoomFor(svp, ENOSPC); },
       Path("doll.svp") + ": " + std::strerror(ENOSPC), false},
      {"archive finds no room and the older stage data file cannot be put back",
       [&] {
         FailRoomFor(svp, ENOSPC);
         FailWritesTo(svd, EIO, 1, newStageDataLength);
       },
       Path("doll.svp") + ": " + std::strerror(ENOSPC) + "\n" + Path("doll.svd") + ": " + io + kept, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(svd, "older stage data");
    WriteBytes(svp, "older archive");
    {
      ReadOnlyFolder locked(Path("shared"));
      c.fault();
      EXPECT_FALSE(Export(Path("doll.svp"), TwoStages()));
      StopFailingWrites();
    }
    EXPECT_EQ(ReadBytes(svp), "older archive");
    std::vector<std::string> left = Listing(folder_);
    if (!c.keptAside) {
      EXPECT_EQ(error_, c.error);
      EXPECT_EQ(ReadBytes(svd), "older stage data");
      EXPECT_EQ(left, (std::vector<std::string>{"doll.svd", "doll.svp", "shared", "src"}));
      continue;
    }
    ASSERT_EQ(error_.rfind(c.error, 0), 0u) << error_;
    const std::string keptPath = error_.substr(c.error.size());
    EXPECT_EQ(ReadBytes(keptPath), "older stage data");
    EXPECT_EQ(sys::RemoveFileSpec(keptPath), folder_);
    EXPECT_EQ(left.size(), 5u);
    ASSERT_EQ(std::remove(keptPath.c_str()), 0);
  }
  EXPECT_EQ(Listing(Path("shared")), (std::vector<std::string>{"doll.svd", "doll.svp"}));
}

TEST_F(PackageExportTest, PathsThatWouldPassTwoHundredFiftyFiveBytesAreRefusedBeforeAnythingIsMade) {
  // The folder path plus "/stage00/fashion31" must fit 255 bytes.
  size_t room = 255 - 18 - (folder_.size() + 1);
  std::string fits = Path(std::string(room, 'f'));
  std::string over = Path(std::string(room + 1, 'o'));
  EXPECT_FALSE(Export(over + ".svp", TwoStages()));
  EXPECT_EQ(error_, over + ".svp: " + std::strerror(ENAMETOOLONG));
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"src"});
  EXPECT_TRUE(Export(fits + ".svp", TwoStages())) << error_;
}

TEST_F(PackageExportTest, ANameThatNearlyFillsTheSystemsLimitOfOneNameIsExported) {
  // 243 bytes of UTF-8 before ".svp": a temporary file named after the package would not fit 255.
  std::string name;
  for (int i = 0; i < 81; ++i) {
    name += "ｱ";
  }
  ASSERT_TRUE(Export(Path(name + ".svp"), TwoStages())) << error_;
  ExpectSameTree(ReadArchive(Path(name + ".svp")), ExpectedTree());
  auto expected = ExpectedData();
  EXPECT_TRUE(ReadBytes(Path(name + ".svd")) == package::EncodeTextMode(expected.get(), sizeof *expected));
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"src", name + ".svd", name + ".svp"}));
}

TEST_F(PackageExportTest, PadBytesAreZeroWhateverTheImageHeldBefore) {
  auto expected = ExpectedData();
  const std::string file = package::EncodeTextMode(expected.get(), sizeof *expected);
  for (int before : {0xAB, 0x0A}) {
    std::memset(data_.get(), before, sizeof *data_);
    ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
    EXPECT_TRUE(ReadBytes(Path("doll.svd")) == file) << before;
  }
}

// What stands beside the package before an export neither stops it nor is touched by it: a
// folder of the package's name, and what a killed export of the package's folder form left
// beside temporaries of the program's other writers, which may still be writing them.
TEST_F(PackageExportTest, WhatStandsBesideThePackageNeitherStopsTheExportNorIsTouched) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // a name ending in '/' is a folder
  };
  const Case cases[] = {
      {"the author's folder of the package's name",
       {{"doll/", ""}, {"doll/stage00/", ""}, {"doll/stage00/figure", "the author's unpacked figure"},
        {"doll/notes.txt", "mine"}}},
      {"a killed export's folder of the package's name and the other writers' temporaries",
       {{"doll/", ""}, {"doll/stage00/", ""}, {"doll/stage00/fash", "half a cop"},
        {".sorvane-Ab12Cd/", ""}, {".sorvane-Ab12Cd/stage00/", ""}, {".sorvane-Ab12Cd/stage00/figure", "figu"},
        {".sorvane-Xy34Zw", "half an archi"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Listing(folder_)) {
      if (name != "src" && !sys::DeleteFolderTree(Path(name))) {
        std::remove(Path(name).c_str());
      }
    }
    for (const auto& file : c.files) {
      if (file.first.back() == '/') {
        ASSERT_TRUE(sys::CreateFolder(Path(file.first)));
      } else {
        WriteBytes(Path(file.first), file.second);
      }
    }
    Tree before = FolderTree(folder_);
    ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
    ExpectSameTree(ReadArchive(Path("doll.svp")), ExpectedTree());
    auto expected = ExpectedData();
    EXPECT_TRUE(ReadBytes(Path("doll.svd")) == package::EncodeTextMode(expected.get(), sizeof *expected));
    Tree after = FolderTree(folder_);
    after.erase("doll.svd");
    after.erase("doll.svp");
    EXPECT_TRUE(after == before) << "the export added, changed or removed something beside its two files";
  }
}

// Each entry carries the time its part's file was last written, not the time of the export.
TEST_F(PackageExportTest, EntriesKeepTheLastWriteTimesOfTheirSources) {
  struct Timed {
    const char* file;
    const char* entry;
    struct timespec written;
  };
  const Timed sources[] = {{"figure.png", "stage00/figure", {946684800, 500}},
                            {"bgm.ogg", "stage00/bgm", {1234567890, 123456700}},
                            {"word.png", "stage01/word00", {1600000000, 0}}};
  for (const Timed& source : sources) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, source.written};
    ASSERT_EQ(utimensat(AT_FDCWD, Source(source.file).c_str(), times, 0), 0);
  }
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  archive::ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromFile(Path("doll.svp").c_str(), SORVANE_ARCHIVE_KEY), 0);
  for (const Timed& source : sources) {
    std::optional<archive::ArchiveFileEntry> entry = reader.FindFile(source.entry);
    ASSERT_TRUE(entry.has_value()) << source.entry;
    EXPECT_EQ(entry->lastWriteTime, sys::ToFileTime(source.written.tv_sec, source.written.tv_nsec)) << source.entry;
  }
  reader.Close();
}

// A child process, killed at the end of the scope unless it was before.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { Kill(); }
  bool IsThisProcess() const { return pid_ == 0; }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_;
};

// What dead exports left beside the package, and nothing else, goes before an export: the
// work folder of each whose mark nobody holds, with the files named after it. A running
// export's (here a child's, holding its mark) stays until its process is killed.
TEST_F(PackageExportTest, ExportsRemoveWhatDeadExportsLeftAndNeverWhatARunningOneHolds) {
  const std::string prefix = package::kExportFolderPrefix;
  // Left by a dead export: its folder, no longer marked, and files named after it.
  const Tree dead = {{prefix + "Dead01/", "<folder>"},
                     {prefix + "Dead01/stage00/", "<folder>"},
                     {prefix + "Dead01/stage00/figure", "figu"},
                     {prefix + "Dead01.aRchiv", "half an archi"},
                     {prefix + "Dead01.svdNew", "a stage data fi"}};
  // Names near the form, files whose folder is gone, another writer's: none is a dead export's.
  const Tree others = {{prefix + "Short", "too short"},
                       {prefix + "Plain1", "a file, not a folder"},
                       {prefix + "Gone01.aRchiv", "its folder is not here"},
                       {prefix + "Dead01.txt", "not six letters"},
                       {prefix + "Dead01-x1y2z3", "not after a dot"},
                       {".sorvane-Ab12Cd", "another writer's"},
                       {"notes.txt", "the author's"}};
  for (const Tree* tree : {&dead, &others}) {
    for (const auto& entry : *tree) {
      if (entry.first.back() == '/') {
        ASSERT_TRUE(sys::CreateFolder(Path(entry.first)));
      } else {
        WriteBytes(Path(entry.first), entry.second);
      }
    }
  }
  // A link of the form is never followed.
  const std::string link = prefix + "Link01";
  ASSERT_EQ(symlink(Path("src").c_str(), Path(link).c_str()), 0);

  // A running export: a child that holds its folder and a file named after it, told by a pipe.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  Child child(fork());
  if (child.IsThisProcess()) {
    sys::OwnedFolder running;
    std::string beside;
    bool made = running.Create(Path("doll.svp"), prefix) && sys::CreateFolder(running.Path() + "/stage00");
    {
      sys::NewFilesNamedAfter names(sys::FileTitle(running.Path()));
      made = made && sys::WriteFileBeside(Path("doll.svp"), "being written", beside);
    }
    const std::string told = made ? sys::FileTitle(running.Path()) + "\n" + sys::FileTitle(beside) : "";
    if (write(ready[1], told.data(), told.size()) != static_cast<ssize_t>(told.size())) {
      _exit(1);
    }
    close(ready[1]);
    for (;;) {
      pause();
    }
  }
  close(ready[1]);
  std::string told(200, '\0');
  told.resize(static_cast<size_t>(std::max<ssize_t>(read(ready[0], told.data(), told.size()), 0)));
  close(ready[0]);
  const size_t lineBreak = told.find('\n');
  ASSERT_NE(lineBreak, std::string::npos) << "the child made nothing";
  const std::string runningFolder = told.substr(0, lineBreak);
  const Tree running = {{runningFolder + "/", "<folder>"},
                        {runningFolder + "/stage00/", "<folder>"},
                        {told.substr(lineBreak + 1), "being written"}};

  // Every entry beside the package and the sources, the link's contents left out.
  auto beside = [&] {
    Tree tree = FolderTree(folder_);
    for (auto at = tree.begin(); at != tree.end();) {
      const std::string& name = at->first;
      bool kept = name == "doll.svd" || name == "doll.svp" || name.rfind("src/", 0) == 0 ||
                  name.rfind(link + "/", 0) == 0;
      at = kept ? tree.erase(at) : std::next(at);
    }
    return tree;
  };
  auto joined = [](std::initializer_list<const Tree*> trees) {
    Tree all;
    for (const Tree* tree : trees) {
      all.insert(tree->begin(), tree->end());
    }
    return all;
  };

  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  EXPECT_TRUE(beside() == joined({&others, &running})) << "a dead export's leftovers stayed or others went";
  ExpectSameTree(ReadArchive(Path("doll.svp")), ExpectedTree());

  child.Kill();
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  EXPECT_TRUE(beside() == joined({&others})) << "the killed export's leftovers stayed or others went";
  struct stat status;
  ASSERT_EQ(lstat(Path(link).c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(Listing(Path("src")).size(), 7u);
  ExpectSameTree(ReadArchive(Path("doll.svp")), ExpectedTree());
}

// A real export killed at whatever step it has reached: the next one leaves nothing of it.
TEST_F(PackageExportTest, WhatAnExportKilledAtAnyStepLeftGoesWithTheNextExport) {
  auto underWay = [this] {
    for (const std::string& name : Listing(folder_)) {
      if (name.rfind(package::kExportFolderPrefix, 0) == 0) {
        return true;
      }
    }
    return false;
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Child child(fork());
    if (child.IsThisProcess()) {
      for (;;) {
        Export(Path("doll.svp"), TwoStages());
      }
    }
    // Killed once an export is under way; a kill between two exports finds nothing to leave.
    ASSERT_TRUE(WaitUntil(underWay));
    child.Kill();
    ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"doll.svd", "doll.svp", "src"}));
    ExpectSameTree(ReadArchive(Path("doll.svp")), ExpectedTree());
  }
}

// A work file may hold any 32-bit position; the canvas's left edge taken off stops at the end.
TEST_F(PackageExportTest, APositionWithinTheCanvasLeftOfTheRangesEndIsStoredAtTheEnd) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  ProjectSnapshot project = TwoStages();
  project.stages[0].figureX = kMin + 10;
  project.stages[0].words[0].x = kMin + kCanvasLeft;
  ASSERT_TRUE(Export(Path("doll.svp"), project)) << error_;
  EXPECT_EQ(data_->stages[0].figureX, kMin);
  EXPECT_EQ(data_->stages[0].words[0].x, kMin);
}

struct Failure {
  const char* what;
  int error;              // the errno whose text is shown
  const char* failed;     // the path the box names, within the test's folder
  const char* locked;     // made read-only while the export runs, or nullptr
  rlim_t fileSizeLimit;   // the export runs in a child with this limit, or 0
  void (*arrange)(PackageExportTest& test);  // makes the export fail
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.what; }

class PackageExportFailureTest : public PackageExportTest, public ::testing::WithParamInterface<Failure> {};

// Each failure, at each step, keeps both files of an older package and leaves nothing of its own.
TEST_P(PackageExportFailureTest, ReportsThePathAndTheSystemTextAndLeavesTheOlderPackage) {
  const Failure& failure = GetParam();
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  failure.arrange(*this);
  const std::string oldArchive = Contents(Path("doll.svp"));
  const std::string oldData = Contents(Path("doll.svd"));
  std::vector<std::string> before = Listing(folder_);
  // A project whose files differ from the older package's.
  ProjectSnapshot changed = TwoStages();
  changed.stages.pop_back();
  {
    std::unique_ptr<ReadOnlyFolder> locked;
    if (failure.locked != nullptr) {
      locked = std::make_unique<ReadOnlyFolder>(Path(failure.locked));
    }
    if (failure.fileSizeLimit > 0) {
      error_ = WithFileSizeLimit(failure.fileSizeLimit, [this, &changed] {
        return Export(Path("doll.svp"), changed) ? std::string("exported") : error_;
      });
    } else {
      EXPECT_FALSE(Export(Path("doll.svp"), changed));
    }
  }
  EXPECT_EQ(error_, Path(failure.failed) + ": " + std::strerror(failure.error));
  EXPECT_EQ(Listing(folder_), before);
  EXPECT_TRUE(Contents(Path("doll.svp")) == oldArchive);
  EXPECT_TRUE(Contents(Path("doll.svd")) == oldData);
}

// Parts larger than the stage data file, so that only the archive passes a limit between them.
void LargeParts(PackageExportTest& t) {
  for (const char* name : {"hat.png", "boots.png", "face.png", "word.png"}) {
    t.WriteBytes(t.Source(name), NoiseBytes(150000, name[0]));
  }
}

// A folder in the place of a file of the older package, holding something of its own.
void FolderInPlaceOf(PackageExportTest& t, const std::string& name) {
  std::remove(t.Path(name).c_str());
  ASSERT_TRUE(sys::CreateFolder(t.Path(name)));
  t.WriteBytes(t.Path(name + "/mine"), "the author's own file");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PackageExportFailureTest,
    ::testing::Values(
        Failure{"ReadOnlyFolder", EACCES, "doll.svp", ".", 0, [](PackageExportTest&) {}},
        Failure{"SourceRemoved", ENOENT, "src/boots.png", nullptr, 0,
                [](PackageExportTest& t) { std::remove(t.Source("boots.png").c_str()); }},
        // A copy into the export's own folder, whose name means nothing to the author.
        Failure{"PartCutShort", EFBIG, "doll.svp", nullptr, 100000, LargeParts},
        Failure{"StageDataCutShort", EFBIG, "doll.svd", nullptr, 100000, [](PackageExportTest&) {}},
        Failure{"ArchiveCutShort", EFBIG, "doll.svp", nullptr, 200000, LargeParts},
        Failure{"StageDataPlaceIsAFolder", EISDIR, "doll.svd", nullptr, 0,
                [](PackageExportTest& t) { FolderInPlaceOf(t, "doll.svd"); }},
        Failure{"ReadOnlyStageData", EACCES, "doll.svd", "doll.svd", 0, [](PackageExportTest&) {}},
        // The last step: the new stage data file is in place already and has to give way again.
        Failure{"ArchivePlaceIsAFolder", EISDIR, "doll.svp", nullptr, 0,
                [](PackageExportTest& t) { FolderInPlaceOf(t, "doll.svp"); }},
        Failure{"ReadOnlyArchive", EACCES, "doll.svp", "doll.svp", 0, [](PackageExportTest&) {}}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.what); });

// A compression trial whose working memory cannot be had fails the export as a failed archive
// does: the box names the package and both files of the older package stay whole.
TEST_F(PackageExportTest, AnAllocationThatFailsInATrialLeavesTheOlderPackage) {
  WriteBytes(Source("back.png"), TextBytes(20000));  // packs well: tried, and compressed
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  const std::string oldArchive = Contents(Path("doll.svp"));
  const std::string oldData = Contents(Path("doll.svd"));
  const std::vector<std::string> before = Listing(folder_);
  // The compressor's tables, but not the stage data file's image of some 120 KB.
  FailObjectAllocations(16 * 1024, 100 * 1024);
  const bool exported = Export(Path("doll.svp"), TwoStages());
  StopFailingAllocations();
  EXPECT_FALSE(exported);
  EXPECT_EQ(error_, Path("doll.svp") + ": " + std::strerror(ENOMEM));
  EXPECT_EQ(Listing(folder_), before);
  EXPECT_TRUE(Contents(Path("doll.svp")) == oldArchive);
  EXPECT_TRUE(Contents(Path("doll.svd")) == oldData);
}

// A process that may open no more files: the export's folder is made but cannot be marked, so
// it is taken away again and the export fails before anything else is made.
TEST_F(PackageExportTest, AWorkFolderThatCannotBeMarkedIsTakenAwayAndTheExportFails) {
  ASSERT_TRUE(Export(Path("doll.svp"), TwoStages())) << error_;
  const std::vector<std::string> before = Listing(folder_);
  error_ = WithFileSizeLimit(RLIM_INFINITY, [this] {
    const rlimit noFiles = {0, 0};
    setrlimit(RLIMIT_NOFILE, &noFiles);
    return Export(Path("doll.svp"), TwoStages()) ? std::string("exported") : error_;
  });
  EXPECT_EQ(error_, Path("doll.svp") + ": " + std::strerror(EMFILE));
  EXPECT_EQ(Listing(folder_), before);
}

// With no older stage data file, a failure at the last step leaves none either.
TEST_F(PackageExportTest, AFailedLastStepWithoutAnOlderPackageLeavesNoStageDataFile) {
  FolderInPlaceOf(*this, "doll.svp");
  EXPECT_FALSE(Export(Path("doll.svp"), TwoStages()));
  EXPECT_EQ(error_, Path("doll.svp") + ": " + std::strerror(EISDIR));
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"doll.svp", "src"}));
}

}  // namespace
