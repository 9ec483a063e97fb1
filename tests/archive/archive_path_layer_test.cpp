/*
 * Checks ArchivePathLayer, the set of stream and find functions that answers a path either from an
 * entry inside an archive or from a plain file. An archive named like a folder plus the set
 * extension stands for that folder. The fixture resets the layer's shared state around each test:
 * the extension, the key string and the remembered folder length, and at tear-down it checks that
 * no handle was left open. The tests cover full-path building, the archive walk along a path, the
 * cache and its reference counts, packages replaced on disk, handle slots, settings, listings, the
 * current folder, the layer's life and registration with the kit.
 */
#include "archive/archive_path_layer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "archive/plain_files.h"
#include "system/text.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/failing_allocations.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchivePathLayer;

class PathLayerTest : public TempFolderTest {
 protected:
  // lastFolderLength is zeroed so a folder remembered by an earlier test cannot skip the archive
  // walk. The extension and key are set to the ones the fixtures are written with.
  void SetUp() override {
    TempFolderTest::SetUp();
    ArchivePathLayer::Initialize();
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::SetArchiveExtension("svp");
    archive::SetArchiveKeyString(SORVANE_ARCHIVE_KEY);
  }
  void TearDown() override {
    // Any handle left in the open-file table at this point was never closed by the test.
    EXPECT_EQ(ArchivePathLayer::State().openFiles.count, 0);
    ArchivePathLayer::Terminate();
    // Terminate drops cached archives that nothing holds. The remembered folder, extension and key
    // are then reset to their defaults for the next test.
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::SetArchiveExtension(nullptr);
    archive::SetArchiveKeyString(nullptr);
    TempFolderTest::TearDown();
  }

  // Creates each prefix of the relative path under folder_, one component at a time: "D/PKG/FIG"
  // makes D, then D/PKG, then D/PKG/FIG.
  void MakeFolders(const std::string& relative) {
    std::string path = folder_;
    size_t start = 0;
    while (start < relative.size()) {
      size_t end = relative.find('/', start);
      end = end == std::string::npos ? relative.size() : end;
      path += "/" + relative.substr(start, end - start);
      sys::CreateFolder(path);
      start = end + 1;
    }
  }
  void WriteArchive(const std::string& relative, const std::vector<FixtureEntry>& tree,
                    FixtureOptions options = {}) {
    WritePlain(relative, BuildFixtureArchive(tree, options));
  }
  // The parent folders are made before the bytes are written.
  void WritePlain(const std::string& relative, const std::string& bytes) {
    size_t folderEnd = relative.rfind('/');
    if (folderEnd != std::string::npos) {
      MakeFolders(relative.substr(0, folderEnd));
    }
    WriteBytes(Path(relative), bytes);
  }

  // The whole file through the layer's slots, or "<failed>".
  static std::string ReadThroughLayer(const std::string& path) {
    // A zero handle means the open failed; the test compares the result with the "<failed>"
    // marker.
    kit::StreamHandle handle = ArchivePathLayer::Open(path.c_str(), 0, 1, 0);
    if (handle == 0) {
      return "<failed>";
    }
    std::string bytes;
    char buffer[700];
    size_t n;
    // The file is read in 700-byte pieces until Read returns 0. Eof must then report -1.
    while ((n = ArchivePathLayer::Read(buffer, 1, sizeof buffer, handle)) > 0) {
      bytes.append(buffer, n);
    }
    EXPECT_EQ(ArchivePathLayer::Eof(handle), -1);
    EXPECT_EQ(ArchivePathLayer::Close(handle), 0);
    return bytes;
  }

  // Reads the count straight from the cache slot. The index comes from FindArchiveForPath, which
  // adds a reference of its own that the test must release.
  static int RefCount(int index) {
    return ArchivePathLayer::State().cache.entries[index]->refCount;
  }
};

TEST_F(PathLayerTest, FullPaths) {
  struct Case {
    const char* path;
    std::string full;
  };
  // Relative paths are resolved against folder_, the current folder, and both separators are
  // accepted, with runs of them collapsing. '.' and '..' are resolved in every component except
  // the last, and a trailing separator is dropped.
  const Case cases[] = {
      {"a/b", folder_ + "/a/b"},
      {"a\\b", folder_ + "/a/b"},
      {"./a/../b", folder_ + "/b"},
      {"/x/./y/../z", "/x/z"},
      {"//x///y\\\\z", "/x/y/z"},
      {"/../../a", "/a"},  // '..' at the root stays at the root
      {"/a/b/..", "/a/b/.."},  // the last component is the file's own name
      {"/a/b/.", "/a/b/."},
      {"/a/b/", "/a/b"},
      {"/", "/"},
      {"", folder_},
      {"KeepsCase/ÄÖ", folder_ + "/KeepsCase/ÄÖ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchivePathLayer::MakeFullPath(c.path), c.full) << c.path;
  }
  EXPECT_EQ(ArchivePathLayer::MakeFullPath(nullptr), folder_);
  // Once the current folder is the root, a relative path resolves from "/".
  ASSERT_TRUE(sys::SetCurrentFolder("/"));
  EXPECT_EQ(ArchivePathLayer::MakeFullPath("tmp/x"), "/tmp/x");
}

TEST_F(PathLayerTest, APackageFolderReadsFromItsArchive) {
  // D/PKG/FIG.svp stands for the folder D/PKG/FIG, so the entry paths below are read through that
  // folder.
  WriteArchive("D/PKG/FIG.svp", SampleTree());
  const std::string face = FilesOf(SampleTree())[3].second;  // stage01/face01
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/stage01/face01"), face);
  // An absolute path with backslashes and upper-case entry names still reaches the same entry.
  EXPECT_EQ(ReadThroughLayer(folder_ + "\\D\\PKG\\FIG/STAGE01/FACE01"), face);
  EXPECT_EQ(ReadThroughLayer("D/PKG/./FIG/stage01/../stage01/face01"), face);
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/ソン"), "so-n");  // UTF-8 in, Shift-JIS in the archive
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/Ｂz"), "fullwidth B");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/empty"), "");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/stage01/.."), "<failed>");  // ".." kept as a name

  std::string archivePath;
  std::string entryPath;
  // Returns the cache index of the covering archive, its file path, and the entry path inside it.
  // It takes a reference, which is given back by the Release below.
  int index = ArchivePathLayer::FindArchiveForPath("D/PKG/FIG/stage01/bgm", &archivePath,
                                                   &entryPath);
  ASSERT_GE(index, 0);
  EXPECT_EQ(archivePath, Path("D/PKG/FIG.svp"));
  EXPECT_EQ(entryPath, "stage01/bgm");
  ArchivePathLayer::State().cache.Release(index);
}

TEST_F(PathLayerTest, AFolderWithAnArchiveNeverFallsBackToPlainFiles) {
  WriteArchive("D/PKG/FIG.svp", SampleTree());
  // This plain file sits inside the folder the archive stands for, so it is never used.
  WritePlain("D/PKG/FIG/stage01/missing", "on disk");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/stage01/missing"), "<failed>");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/ノー"), "<failed>");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/😀"), "<failed>");  // Shift-JIS cannot hold it
  // Each failed open gave back the archive's reference.
  int index = ArchivePathLayer::FindArchiveForPath("D/PKG/FIG/x", nullptr, nullptr);
  EXPECT_EQ(RefCount(index), 1);
  ArchivePathLayer::State().cache.Release(index);

  // A folder that no archive covers is read as plain files.
  WritePlain("E/plain.txt", "plain bytes");
  EXPECT_EQ(ReadThroughLayer("E/plain.txt"), "plain bytes");
  EXPECT_EQ(ReadThroughLayer("E/missing.txt"), "<failed>");
}

// D/PKG.svp covers D/PKG and everything under it, so the path is looked up in that archive. It has
// no FIG/stage01/face01, and neither FIG.svp nor the plain copy is reached.
TEST_F(PathLayerTest, TheShallowerArchiveWins) {
  WriteArchive("D/PKG/FIG.svp", SampleTree());
  WriteArchive("D/PKG.svp", {FixtureFile("other", "x")});
  WritePlain("D/PKG/FIG/stage01/face01", "plain copy");
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/stage01/face01"), "<failed>");
  EXPECT_EQ(ReadThroughLayer("D/PKG/other"), "x");
}

TEST_F(PathLayerTest, TheRememberedArchiveIsReusedInAnyCase) {
  WriteArchive("D/PKG/FIG.svp", SampleTree());
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/figure").size(), 777u);
  WriteArchive("D/PKG.svp", {FixtureFile("other", "x")});
  // Later paths in the same folder skip the walk, so the shallower archive is not seen.
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG/stage01/face01").size(), 1000u);
  // A lower-case path still matches the remembered folder, and the cache still holds only the
  // first archive.
  EXPECT_EQ(ReadThroughLayer("d/pkg/fig/figure").size(), 777u);
  EXPECT_EQ(ArchivePathLayer::State().cache.count, 1);
}

// A remembered archive that cannot be opened again covers nothing: the path is a plain file.
TEST_F(PathLayerTest, ARememberedArchiveThatIsGone) {
  WriteArchive("D/FIG.svp", SampleTree());
  EXPECT_EQ(ReadThroughLayer("D/FIG/figure").size(), 777u);
  ArchivePathLayer::Terminate();  // the archive falls out of the cache
  ASSERT_TRUE(sys::DeleteFolderTree(Path("D")));
  WritePlain("D/FIG/figure", "plain figure");
  // The plain file written in the archive's place is what comes back.
  EXPECT_EQ(ReadThroughLayer("D/FIG/figure"), "plain figure");
}

// Entry paths are looked up, and names listed, in the code page the archive was written in.
TEST_F(PathLayerTest, NamesInTheArchivesOwnCodePage) {
  // Each name is converted from UTF-8 into its code page and stored as an entry. The archive
  // records that code page so the reader turns names back with it.
  struct Case {
    uint32_t codePage;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {932, "J", "ソン"}, {936, "S", "中文名"}, {949, "K", "한글"}, {950, "T", "臺灣"},
  };
  for (const Case& c : cases) {
    std::string stored;
    ASSERT_TRUE(sys::Utf8ToCodePage(c.codePage, c.name, stored)) << c.codePage;
    FixtureOptions options;
    options.codePage = c.codePage;
    WriteArchive(std::string(c.folder) + "/FIG.svp",
                 {FixtureFolder("stage01", {FixtureFile(stored, c.folder)})}, options);
    const std::string base = std::string(c.folder) + "/FIG/stage01/";
    EXPECT_EQ(ReadThroughLayer(base + c.name), c.folder) << c.codePage;
    kit::FileInfo info;
    kit::FindHandle find = ArchivePathLayer::FindFirst((base + "*").c_str(), &info);
    ASSERT_NE(find, -1);
    // Steps past the "." and ".." records to reach the one entry.
    while (info.name[0] == '.' && ArchivePathLayer::FindNext(find, &info) == 0) {
    }
    EXPECT_STREQ(info.name, c.name) << c.codePage;
    ArchivePathLayer::FindClose(find);
    // Forgets the remembered folder so each case walks to its own archive.
    ArchivePathLayer::State().lastFolderLength = 0;
  }
}

// An entry stored as 0x81 0x60 is "a～b" only: "a〜b" would be stored in the same bytes but names
// another file on disk, so the folder the archive stands for has no such file either.
TEST_F(PathLayerTest, AnEntryIsFoundOnlyByTheNameItReadsBackAs) {
  WriteArchive("L/FIG.svp", {FixtureFolder("stage01", {FixtureFile("a\x81\x60" "b", "tilde")})});
  EXPECT_EQ(ReadThroughLayer("L/FIG/stage01/a～b"), "tilde");
  EXPECT_EQ(ReadThroughLayer("L/FIG/stage01/a〜b"), "<failed>");
}

// Another program replaces a package while the layer has it cached: in place, or by a new file
// renamed over it. An archive that nothing has open is opened afresh; one in use keeps reading
// the file it opened, whole.
class ReplacedPackageTest : public PathLayerTest {
 protected:
  enum class Way { kInPlace, kRenamedOver };

  // Renaming over the package swaps only the directory entry, so a descriptor opened earlier keeps
  // reading the old contents. Writing in place changes the same file.
  void Replace(Way way, const std::vector<FixtureEntry>& tree) {
    if (way == Way::kInPlace) {
      WriteArchive("P.svp", tree);
    } else {
      WriteArchive("P.svp.new", tree);
      ASSERT_EQ(std::rename(Path("P.svp.new").c_str(), Path("P.svp").c_str()), 0);
    }
  }
  static std::vector<FixtureEntry> OldTree() {
    // The compressed bgm entry is large enough to need many reads, so it is still being streamed
    // when the package is replaced.
    return {FixtureFile("x", "old x"), FixtureFile("bgm", TextBytes(300000), true)};
  }
  static std::vector<FixtureEntry> NewTree() {
    // "a" comes first so that "x" sits at a different offset than in the old tree. A stale table
    // would therefore read the wrong bytes.
    return {FixtureFile("a", "new a, placed first"), FixtureFile("x", "new x"),
            FixtureFile("y", "only in the new one")};
  }
};

TEST_F(ReplacedPackageTest, AnArchiveNothingHasOpenIsOpenedAfresh) {
  // In both ways the first read leaves the archive cached with no handle open, and then the file
  // under it changes.
  for (Way way : {Way::kInPlace, Way::kRenamedOver}) {
    WriteArchive("P.svp", OldTree());
    EXPECT_EQ(ReadThroughLayer("P/x"), "old x");
    Replace(way, NewTree());
    EXPECT_EQ(ReadThroughLayer("P/x"), "new x");
    EXPECT_EQ(ReadThroughLayer("P/y"), "only in the new one");
    EXPECT_EQ(ArchivePathLayer::State().cache.count, 1);  // the stale archive left the cache
    ASSERT_EQ(std::remove(Path("P.svp").c_str()), 0);
    EXPECT_EQ(ReadThroughLayer("P/x"), "<failed>");
  }
}

TEST_F(ReplacedPackageTest, MusicStreamingWhileThePackageIsRenamedOver) {
  WriteArchive("P.svp", OldTree());
  // Keeping bgm open holds a reference on P's archive across the rename, and stored does the same
  // for Q.
  kit::StreamHandle bgm = ArchivePathLayer::Open("P/bgm", 0, 1, 0);
  ASSERT_NE(bgm, 0u);
  WriteArchive("Q.svp", {FixtureFile("stored", NoiseBytes(200000, 3))});
  kit::StreamHandle stored = ArchivePathLayer::Open("Q/stored", 0, 1, 0);
  ASSERT_NE(stored, 0u);
  std::string heard(1000, '\0');
  std::string storedBytes(1000, '\0');
  ASSERT_EQ(ArchivePathLayer::Read(&heard[0], 1, 1000, bgm), 1000u);
  ASSERT_EQ(ArchivePathLayer::Read(&storedBytes[0], 1, 1000, stored), 1000u);

  Replace(Way::kRenamedOver, NewTree());
  WriteArchive("Q.svp.new", {FixtureFile("stored", NoiseBytes(200000, 4))});
  ASSERT_EQ(std::rename(Path("Q.svp.new").c_str(), Path("Q.svp").c_str()), 0);
  // Both go on with the files they opened; the one in use is not opened afresh.
  EXPECT_EQ(ReadThroughLayer("P/x"), "old x");
  char buffer[4096];
  size_t n;
  while ((n = ArchivePathLayer::Read(buffer, 1, sizeof buffer, bgm)) > 0) {
    heard.append(buffer, n);
  }
  while ((n = ArchivePathLayer::Read(buffer, 1, sizeof buffer, stored)) > 0) {
    storedBytes.append(buffer, n);
  }
  EXPECT_EQ(heard, TextBytes(300000));
  EXPECT_EQ(storedBytes, NoiseBytes(200000, 3));
  EXPECT_EQ(ArchivePathLayer::Close(bgm), 0);
  EXPECT_EQ(ArchivePathLayer::Close(stored), 0);
  // Once both handles are closed, the next open finds the replaced files.
  EXPECT_EQ(ReadThroughLayer("P/x"), "new x");
  EXPECT_EQ(ReadThroughLayer("Q/stored"), NoiseBytes(200000, 4));
}

// A package cut short in place under an open entry: the entry reads no further, and nothing
// crashes on the pages that went with the truncation.
TEST_F(ReplacedPackageTest, APackageCutShortUnderAnOpenEntry) {
  WriteArchive("P.svp", {FixtureFile("stored", NoiseBytes(300000, 5))});
  kit::StreamHandle stored = ArchivePathLayer::Open("P/stored", 0, 1, 0);
  ASSERT_NE(stored, 0u);
  // The file is cut to zero bytes while the entry is open.
  ASSERT_EQ(truncate(Path("P.svp").c_str(), 0), 0);
  char buffer[4096];
  EXPECT_EQ(ArchivePathLayer::Read(buffer, 1, sizeof buffer, stored), 0u);
  EXPECT_EQ(ArchivePathLayer::Close(stored), 0);
  // An empty file is not an archive, and there is no plain P/stored either.
  EXPECT_EQ(ReadThroughLayer("P/stored"), "<failed>");
}

TEST_F(PathLayerTest, TheFileNameItselfIsNeverTriedAsAnArchive) {
  WriteArchive("D/PKG/FIG.svp", SampleTree());
  WritePlain("D/PKG/FIG", "a plain file named like the folder");
  // Only the folder components of a path are tried as archives, so the file name FIG is opened as
  // the plain file.
  EXPECT_EQ(ReadThroughLayer("D/PKG/FIG"), "a plain file named like the folder");
}

TEST_F(PathLayerTest, HandlesAndTheirSlots) {
  WritePlain("a.txt", "a");
  kit::StreamHandle first = ArchivePathLayer::Open("a.txt", 0, 1, 0);
  // Handles are 0xF0000000 plus a slot index, starting at slot 0.
  EXPECT_EQ(first, 0xF0000000u);
  kit::StreamHandle second = ArchivePathLayer::Open("a.txt", 0, 1, 0);
  EXPECT_EQ(second, 0xF0000001u);
  EXPECT_EQ(ArchivePathLayer::Close(first), 0);
  EXPECT_EQ(ArchivePathLayer::Open("a.txt", 0, 1, 0), first);  // its slot is reused
  EXPECT_EQ(ArchivePathLayer::Close(first), 0);
  EXPECT_EQ(ArchivePathLayer::Close(second), 0);

  char buffer[4];
  // A closed handle, zero, and 0xF0008000, one past the last slot, are refused by every call. Each
  // call returns -1, and Read returns size_t(-1).
  for (kit::StreamHandle bad : {first, kit::StreamHandle{0}, kit::StreamHandle{0xF0008000}}) {
    EXPECT_EQ(ArchivePathLayer::Close(bad), -1);
    EXPECT_EQ(ArchivePathLayer::Tell(bad), -1);
    EXPECT_EQ(ArchivePathLayer::Seek(bad, 0, 0), -1);
    EXPECT_EQ(ArchivePathLayer::Read(buffer, 1, 1, bad), static_cast<size_t>(-1));
    EXPECT_EQ(ArchivePathLayer::Eof(bad), -1);
    EXPECT_EQ(ArchivePathLayer::IdleCheck(bad), -1);
  }
}

// Every file opens except the candidate archives of the walk.
kit::StreamHandle CountingOpen(const char* path, int, int, int) {
  // Counts upward so every open gets a distinct nonzero handle without using a descriptor. Names
  // ending in ".svp" fail, so the walk finds no archive and every path is plain.
  static kit::StreamHandle next = 1;
  std::string name(path);
  return name.size() > 4 && name.substr(name.size() - 4) == ".svp" ? 0 : next++;
}
int CountingClose(kit::StreamHandle) {
  return 0;
}

// More files than the process may hold descriptors for, so plain files are stood in for.
TEST_F(PathLayerTest, TheTableHolds0x8000FilesAtOnce) {
  // Only Open and Close are replaced in a copy of the plain set. The layer uses it until it is
  // reset to null at the end.
  kit::StreamFunctions counting = kit::PlainFileSet();
  counting.Open = CountingOpen;
  counting.Close = CountingClose;
  archive::SetPlainFilesForTest(&counting);
  std::vector<kit::StreamHandle> handles;
  for (int i = 0; i < archive::kOpenFileCapacity; ++i) {
    handles.push_back(ArchivePathLayer::Open("any", 0, 1, 0));
  }
  // The last slot is 0x7FFF, so the table holds 0x8000 handles and the next open fails with 0.
  EXPECT_EQ(handles.back(), 0xF0007FFFu);
  EXPECT_EQ(ArchivePathLayer::Open("any", 0, 1, 0), 0u);
  EXPECT_EQ(ArchivePathLayer::Close(handles[100]), 0);
  // Closing slot 100 frees exactly that slot, and the next open takes it.
  EXPECT_EQ(ArchivePathLayer::Open("any", 0, 1, 0), handles[100]);
  for (kit::StreamHandle handle : handles) {
    EXPECT_EQ(ArchivePathLayer::Close(handle), 0);
  }
  archive::SetPlainFilesForTest(nullptr);
}

TEST_F(PathLayerTest, ReadCountsWholeElementsOnly) {
  WriteArchive("P.svp", {FixtureFile("ten", "0123456789")});
  kit::StreamHandle handle = ArchivePathLayer::Open("P/ten", 0, 1, 0);
  ASSERT_NE(handle, 0u);
  char buffer[12];
  // Ten bytes with an element size of 4 make 2 whole elements. The position still moves to 10, so
  // the two bytes of the partial third element are used up.
  EXPECT_EQ(ArchivePathLayer::Read(buffer, 4, 3, handle), 2u);
  EXPECT_EQ(ArchivePathLayer::Tell(handle), 10);
  // Reading exactly to the end does not set end-of-file; only a later read does.
  EXPECT_EQ(ArchivePathLayer::Eof(handle), 0);
  EXPECT_EQ(ArchivePathLayer::Seek(handle, -3, kit::kSeekEnd), 0);
  EXPECT_EQ(ArchivePathLayer::Read(buffer, 0, 3, handle), 0u);
  // A count of SIZE_MAX with an element size of 1 returns the 3 bytes left.
  EXPECT_EQ(ArchivePathLayer::Read(buffer, 1, SIZE_MAX, handle), 3u);
  EXPECT_EQ(ArchivePathLayer::IdleCheck(handle), 1);
  ArchivePathLayer::Close(handle);

  WritePlain("plain10", "0123456789");
  handle = ArchivePathLayer::Open("plain10", 0, 1, 0);
  // A plain file follows the same whole-element rule and returns 2.
  EXPECT_EQ(ArchivePathLayer::Read(buffer, 4, 3, handle), 2u);
  EXPECT_EQ(ArchivePathLayer::Seek(handle, 1, kit::kSeekSet), 0);
  EXPECT_EQ(ArchivePathLayer::Tell(handle), 1);
  EXPECT_EQ(ArchivePathLayer::IdleCheck(handle), 1);
  EXPECT_EQ(ArchivePathLayer::Eof(handle), 0);
  ArchivePathLayer::Close(handle);
}

TEST_F(PathLayerTest, ExtensionSetting) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(63, 'x'), std::string(63, 'x')}, {std::string(64, 'x'), ""}, {"", ""},
      {"Svp", "Svp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(archive::SetArchiveExtension(c.text.c_str()), 0);
    EXPECT_EQ(ArchivePathLayer::State().extension, c.kept) << c.text.size();
  }
  archive::SetArchiveExtension(nullptr);
  EXPECT_EQ(ArchivePathLayer::State().extension, "");
  WriteArchive("D/FIG.DXA", {FixtureFile("x", "dxa")});
  // With no extension set, a .svp file is not taken as an archive.
  WriteArchive("E/FIG.svp", {FixtureFile("x", "svp")});
  EXPECT_EQ(ReadThroughLayer("D/FIG/x"), "dxa");  // no extension set: "DXA"
  EXPECT_EQ(ReadThroughLayer("E/FIG/x"), "<failed>");
}

// The archive's extension may differ from the one set in the case of its letters, as on the
// system the programs were made for; the folder's own name may not, and the archive in the case
// set wins over one in another.
TEST_F(PathLayerTest, AnArchiveWhoseExtensionDiffersInCaseOnlyStandsForItsFolder) {
  WriteArchive("A/FIG.SVP", {FixtureFile("x", "capitals")});
  WriteArchive("B/FIG.sVp", {FixtureFile("x", "mixed")});
  WriteArchive("C/FIG.SVP", {FixtureFile("x", "capitals")});
  WriteArchive("C/FIG.svp", {FixtureFile("x", "as set")});
  // The folder is FIG but the archive is fig.svp. The folder's name must match exactly, so nothing
  // covers D/FIG.
  WriteArchive("D/fig.svp", {FixtureFile("x", "folder in small letters")});
  EXPECT_EQ(ReadThroughLayer("A/FIG/x"), "capitals");
  EXPECT_EQ(ReadThroughLayer("B/FIG/x"), "mixed");
  EXPECT_EQ(ReadThroughLayer("C/FIG/x"), "as set");
  EXPECT_EQ(ReadThroughLayer("D/FIG/x"), "<failed>");

  // An extension of more than eight letters is looked for only as it is set.
  archive::SetArchiveExtension("packaged");
  // An eight-letter extension set in lower case still finds the upper-case file.
  WriteArchive("E/FIG.PACKAGED", {FixtureFile("x", "eight letters")});
  EXPECT_EQ(ReadThroughLayer("E/FIG/x"), "eight letters");
  archive::SetArchiveExtension("packagefile");
  WriteArchive("F/FIG.PACKAGEFILE", {FixtureFile("x", "eleven letters")});
  WriteArchive("F/FIG.packagefile", {FixtureFile("x", "as set")});
  WriteArchive("G/FIG.PACKAGEFILE", {FixtureFile("x", "eleven letters")});
  // F holds both spellings and the one in the set case wins. G has only the upper-case one, which
  // is not looked for at eleven letters.
  EXPECT_EQ(ReadThroughLayer("F/FIG/x"), "as set");
  EXPECT_EQ(ReadThroughLayer("G/FIG/x"), "<failed>");
}

TEST_F(PathLayerTest, KeyStringSetting) {
  // Seventeen letters, of which the layer keeps twelve, as the next check shows.
  const std::string longKey = "mnbvcxzlkjhgfdsap";
  FixtureOptions creatorKey;
  creatorKey.key = archive::ArchiveKey::Make(longKey.c_str());
  WriteArchive("C/FIG.svp", {FixtureFile("x", "keyed")}, creatorKey);
  FixtureOptions defaultKey;
  defaultKey.key = archive::ArchiveKey::Make(nullptr);
  WriteArchive("N/FIG.svp", {FixtureFile("x", "default")}, defaultKey);

  archive::SetArchiveKeyString(longKey.c_str());
  EXPECT_EQ(ArchivePathLayer::State().keyString, longKey.substr(0, 12));
  EXPECT_EQ(ReadThroughLayer("C/FIG/x"), "keyed");
  // An archive written with the default key does not open while another key string is set.
  EXPECT_EQ(ReadThroughLayer("N/FIG/x"), "<failed>");
  archive::SetArchiveKeyString(nullptr);
  EXPECT_EQ(ReadThroughLayer("N/FIG/x"), "default");
  EXPECT_EQ(ReadThroughLayer("C/FIG/x"), "keyed");  // cached archives keep their key
}

TEST_F(PathLayerTest, ListingsThroughTheLayer) {
  WriteArchive("D/FIG.svp", SampleTree());
  kit::FileInfo info;
  kit::FindHandle find = ArchivePathLayer::FindFirst("D/FIG/stage01/*", &info);
  ASSERT_NE(find, -1);
  std::vector<std::string> names{info.name};
  while (ArchivePathLayer::FindNext(find, &info) == 0) {
    names.push_back(info.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "face01", "bgm", "deep"}));
  int index = ArchivePathLayer::FindArchiveForPath("D/FIG/x", nullptr, nullptr);
  EXPECT_EQ(RefCount(index), 2);  // the listing holds one
  EXPECT_EQ(ArchivePathLayer::FindClose(find), 0);
  // Closing the listing gives back its reference, leaving the one taken by FindArchiveForPath.
  EXPECT_EQ(RefCount(index), 1);
  ArchivePathLayer::State().cache.Release(index);

  find = ArchivePathLayer::FindFirst("D/FIG/ソ*", &info);
  ASSERT_NE(find, -1);
  EXPECT_STREQ(info.name, "ソン");
  ArchivePathLayer::FindClose(find);
  EXPECT_EQ(ArchivePathLayer::FindFirst("D/FIG/none*", &info), -1);
  // A pattern that Shift-JIS cannot hold fails before any search.
  EXPECT_EQ(ArchivePathLayer::FindFirst("D/FIG/😀", &info), -1);
  // The archive is still in its cache slot with nobody holding it.
  EXPECT_EQ(RefCount(index), 0);

  WritePlain("E/one.txt", "1");
  find = ArchivePathLayer::FindFirst("E/*.txt", &info);
  ASSERT_NE(find, -1);
  EXPECT_STREQ(info.name, "one.txt");
  EXPECT_EQ(ArchivePathLayer::FindNext(find, &info), -1);
  EXPECT_EQ(ArchivePathLayer::FindClose(find), 0);
  EXPECT_EQ(ArchivePathLayer::FindFirst("E/*.png", &info), -1);
  // An invalid find handle of -1 is refused by both FindNext and FindClose.
  EXPECT_EQ(ArchivePathLayer::FindNext(-1, &info), -1);
  EXPECT_EQ(ArchivePathLayer::FindClose(-1), -1);
}

TEST_F(PathLayerTest, CurrentFolderSlots) {
  char buffer[kit::kDirectoryBufferSize];
  // GetDirectory fills the buffer with the current folder, which the fixture has set to folder_.
  EXPECT_EQ(ArchivePathLayer::GetDirectory(buffer), 0);
  EXPECT_EQ(std::string(buffer), folder_);
  MakeFolders("sub");
  EXPECT_EQ(ArchivePathLayer::ChangeDirectory("sub"), 0);
  EXPECT_EQ(sys::GetCurrentFolder(), Path("sub"));
  // ChangeDirectory returns 0 for a missing folder and leaves the current folder as it was.
  EXPECT_EQ(ArchivePathLayer::ChangeDirectory("/no/such/folder"), 0);  // ignored
  EXPECT_EQ(sys::GetCurrentFolder(), Path("sub"));
  // A null path is handled the same way as the plain set handles it.
  EXPECT_EQ(ArchivePathLayer::ChangeDirectory(nullptr), kit::PlainFileSet().ChangeDirectory(nullptr));
  EXPECT_EQ(sys::GetCurrentFolder(), Path("sub"));

  // A folder too long for the kit's buffer is refused, not cut into another folder's name.
  std::string deep;
  // Thirty components of ten letters with slashes between them add 329 characters to folder_.
  for (int i = 0; i < 30; ++i) {
    deep += (deep.empty() ? "" : "/") + std::string(10, 'd');
  }
  ArchivePathLayer::ChangeDirectory(folder_.c_str());
  MakeFolders(deep);
  ASSERT_TRUE(sys::SetCurrentFolder(Path(deep)));
  // The call fails with -1 and leaves the buffer empty, not holding part of the path.
  EXPECT_EQ(ArchivePathLayer::GetDirectory(buffer), -1);
  EXPECT_STREQ(buffer, "");
}

TEST_F(PathLayerTest, LifeOfTheLayer) {
  // SetUp already initialised the layer, so a second Initialize returns -1.
  EXPECT_EQ(ArchivePathLayer::Initialize(), -1);  // already
  WriteArchive("A/FIG.svp", {FixtureFile("x", "a")});
  WriteArchive("B/FIG.svp", {FixtureFile("x", "b")});
  kit::StreamHandle held = ArchivePathLayer::Open("A/FIG/x", 0, 1, 0);
  EXPECT_EQ(ReadThroughLayer("B/FIG/x"), "b");
  EXPECT_EQ(ArchivePathLayer::State().cache.count, 2);
  // The first Terminate succeeds and a second one returns -1. Only the unreferenced archive B
  // leaves the cache.
  EXPECT_EQ(ArchivePathLayer::Terminate(), 0);
  EXPECT_EQ(ArchivePathLayer::Terminate(), -1);
  EXPECT_EQ(ArchivePathLayer::State().cache.count, 1);  // the archive in use stays open
  EXPECT_EQ(ArchivePathLayer::Close(held), 0);
  // Even though the open fails, it initialises the layer again.
  EXPECT_EQ(ArchivePathLayer::Open("nothing here", 0, 1, 0), 0u);
  EXPECT_EQ(ArchivePathLayer::State().initialized, 1);  // the first open initialises
}

// With every cache slot held by an archive in use, a new archive cannot open: its paths go
// to plain files. Once one archive falls out of use, the cache makes room.
TEST_F(PathLayerTest, AFullCache) {
  std::vector<kit::StreamHandle> handles;
  const std::string bytes = BuildFixtureArchive({FixtureFile("x", "in archive")});
  // One more archive than the cache holds, each "<i>.svp" standing for the folder "<i>".
  for (int i = 0; i <= archive::kArchiveCacheCapacity; ++i) {
    WriteBytes(Path(std::to_string(i) + ".svp"), bytes);
  }
  for (int i = 0; i < archive::kArchiveCacheCapacity; ++i) {
    // Every cache slot now holds an archive with an open handle.
    handles.push_back(ArchivePathLayer::Open((std::to_string(i) + "/x").c_str(), 0, 1, 0));
    ASSERT_NE(handles.back(), 0u) << i;
  }
  const std::string last = std::to_string(archive::kArchiveCacheCapacity);
  WritePlain(last + "/x", "plain");
  // No slot can be freed, so the extra folder's path is read as a plain file.
  EXPECT_EQ(ReadThroughLayer(last + "/x"), "plain");
  ArchivePathLayer::Close(handles[7]);
  // Closing handle 7 leaves one cached archive unreferenced, so the extra archive takes its place
  // and now covers the path.
  EXPECT_EQ(ReadThroughLayer(last + "/x"), "in archive");
  for (size_t i = 0; i < handles.size(); ++i) {
    if (i != 7) {
      ArchivePathLayer::Close(handles[i]);
    }
  }
}

TEST_F(PathLayerTest, RegisteredAsTheKitsArchiveSet) {
  // Registration installs the layer as the kit's archive set, and SetUseArchive switches the kit's
  // current functions between that set and the plain one.
  archive::RegisterArchivePathLayer();
  kit::SetUseArchive(true);
  EXPECT_EQ(kit::CurrentStreamFunctions().Open, &ArchivePathLayer::Open);
  kit::SetUseArchive(false);
  EXPECT_EQ(kit::CurrentStreamFunctions().Open, kit::PlainFileSet().Open);
  kit::SetUseArchive(true);
  EXPECT_EQ(kit::CurrentStreamFunctions().Read, &ArchivePathLayer::Read);
}

// The viewer reads every part through the layer: a package whose parts claim more than a package
// holds opens none of them, and nothing near the claimed size is allocated.
TEST_F(PathLayerTest, PackagesClaimingMoreThanTheyHoldOpenNothing) {
  // Each package claims entry sizes far beyond its real length. Every part must fail to open, and
  // the largest single allocation during the attempt must stay under 4 MiB.
  constexpr uint32_t kMiB = 1 << 20;
  WritePlain("shared.svp", ClaimingArchive(512 * kMiB, 3, Bodies::kShared));
  WritePlain("gibibytes.svp", ClaimingArchive(1024 * kMiB, 3));
  WritePlain("whole.svp", ClaimingArchive(0xFFFFFFFF));
  for (const char* part : {"shared/bgm1", "shared/bgm3", "gibibytes/bgm2", "whole/bgm"}) {
    ResetLargestAllocation();
    EXPECT_EQ(ReadThroughLayer(Path(part)), "<failed>") << part;
    EXPECT_LT(LargestAllocation(), 4 * kMiB) << part;
  }
}

}  // namespace
