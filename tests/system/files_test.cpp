/*
 * Exercises the sys file layer inside a temporary folder that the tests use as the current folder:
 * listing, stat, copy, replace, writing a file beside a target and renaming it over, and
 * folder-tree deletion. Writing replaces a file whole or leaves the old bytes and no stray file.
 * Where the folder takes no new file, the file is written in place and its former contents are
 * kept in a copy that FileErrorText then names. The helpers from tests/ inject faults with a
 * file-size limit, a read-only folder, failing writes and failing room reservation. ReplaceFile,
 * RenameOver, RenameKeepingFormer and PutBack are checked against each fault for leftovers and
 * errno.
 */
#include "system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/failing_writes.h"
#include "tests/fifo_guard.h"
#include "tests/file_size_limit.h"
#include "tests/read_only_folder.h"
#include "tests/temp_folder.h"

namespace {

using Files = TempFolderTest;

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// Keeps ListFolder's order, so comparing the names also checks the sort.
std::vector<std::string> Names(const std::vector<sys::FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const sys::FolderEntry& e : entries) {
    names.push_back(e.name);
  }
  return names;
}

// Gives 0 when stat fails, which matches none of the modes the tests expect.
mode_t PermissionsOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(FileTime, CountsHundredNanosecondsFrom1601) {
  EXPECT_EQ(sys::ToFileTime(0, 0), kUnixEpochAsFileTime);
  // One second adds 10,000,000 units. 250 ns is 2.5 units and is truncated to 2.
  EXPECT_EQ(sys::ToFileTime(1, 250), kUnixEpochAsFileTime + 10000000 + 2);
  EXPECT_EQ(sys::ToFileTime(-11644473600LL, 0), 0u);
  EXPECT_EQ(sys::ToFileTime(-11644473601LL, 0), 0u);  // before 1601 there is no FILETIME
}

TEST_F(Files, ListsSortedByBytesWithAttributesSizesAndTimes) {
  WriteBytes("b", "12345");
  WriteBytes("a.txt", "");
  WriteBytes("C", "x");
  WriteBytes("読み取り専用", "xy");
  ASSERT_TRUE(sys::CreateFolder("sub"));
  ASSERT_EQ(chmod("読み取り専用", 0444), 0);
  const timespec times[2] = {{1000000000, 500}, {1200000000, 700}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, "b", times, 0), 0);

  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(folder_, list));
  // The order is by bytes, so "C" (0x43) precedes "a.txt" (0x61), and the Japanese name, whose
  // UTF-8 bytes all lie above 0x7F, comes last.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "a.txt", "b", "sub", "読み取り専用"}));
  // A plain file carries only the archive attribute. A folder carries only the directory
  // attribute, and mode 0444 adds read-only to a file.
  EXPECT_EQ(list[0].attributes, sys::kAttributeArchive);
  EXPECT_EQ(list[2].attributes, sys::kAttributeArchive);
  EXPECT_EQ(list[2].size, 5u);
  EXPECT_EQ(list[2].lastAccessTime, sys::ToFileTime(1000000000, 500));
  EXPECT_EQ(list[2].lastWriteTime, sys::ToFileTime(1200000000, 700));
  EXPECT_NE(list[2].creationTime, 0u);
  EXPECT_EQ(list[3].attributes, sys::kAttributeDirectory);
  EXPECT_EQ(list[4].attributes, sys::kAttributeArchive | sys::kAttributeReadOnly);
}

TEST_F(Files, ListsLinksAsWhatTheyPointToAndDanglingOnesAsThemselves) {
  ASSERT_TRUE(sys::CreateFolder("real"));
  ASSERT_EQ(symlink("real", "to-folder"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  ASSERT_EQ(Names(list), (std::vector<std::string>{"dangling", "real", "to-folder"}));
  // A link is listed by its target's kind. A dangling link has none, so it is listed as a plain
  // file.
  EXPECT_EQ(list[0].attributes, sys::kAttributeArchive);
  EXPECT_EQ(list[2].attributes, sys::kAttributeDirectory);
}

TEST_F(Files, ListingAMissingFolderFails) {
  // Starts with one entry so the test can see that a failed listing clears the vector.
  std::vector<sys::FolderEntry> list{sys::FolderEntry{}};
  EXPECT_FALSE(sys::ListFolder("missing", list));
  EXPECT_TRUE(list.empty());
}

TEST_F(Files, StatPathNamesTheLastComponent) {
  WriteBytes("file.png", "abc");
  sys::FolderEntry entry;
  ASSERT_TRUE(sys::StatPath(Path("file.png"), entry));
  EXPECT_EQ(entry.name, "file.png");
  EXPECT_EQ(entry.size, 3u);
  EXPECT_EQ(entry.attributes, sys::kAttributeArchive);
  EXPECT_FALSE(sys::StatPath(Path("missing"), entry));
}

TEST_F(Files, CreateFolderRefusesAnExistingOne) {
  EXPECT_TRUE(sys::CreateFolder("new"));
  EXPECT_FALSE(sys::CreateFolder("new"));
  // A missing parent folder fails as well.
  EXPECT_FALSE(sys::CreateFolder("missing/new"));
  EXPECT_TRUE(sys::FileExists("new"));
}

// Opening a FIFO for reading can block until a writer appears. EndsBeforeDeadline checks that none
// of these calls waits like that.
TEST_F(Files, OnlyAPlainFileIsOpenedForReadingAndNothingElseMakesItWait) {
  WriteBytes("file", "bytes");
  ASSERT_EQ(symlink("file", "link"), 0);
  ASSERT_TRUE(sys::CreateFolder("folder"));
  ASSERT_TRUE(MakeFifo("fifo"));
  for (const char* name : {"file", "link"}) {
    std::FILE* stream = sys::OpenRegularStream(name);
    ASSERT_NE(stream, nullptr) << name;
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 5u) << name;
    EXPECT_STREQ(buffer, "bytes");
    std::fclose(stream);
  }
  struct Case {
    const char* path;
    int error;
  } cases[] = {{"fifo", EINVAL}, {"/dev/null", EINVAL}, {"folder", EISDIR}, {"missing", ENOENT}};
  EXPECT_TRUE(EndsBeforeDeadline("fifo", [&] {
    for (const Case& c : cases) {
      // Cleared for each case, so the errno checked is the one this call set.
      errno = 0;
      EXPECT_EQ(sys::OpenRegularFile(c.path), -1) << c.path;
      EXPECT_EQ(errno, c.error) << c.path;
      EXPECT_EQ(sys::OpenRegularStream(c.path), nullptr) << c.path;
      EXPECT_EQ(errno, c.error) << c.path;
    }
    // A FIFO is neither copied from nor replaced.
    EXPECT_FALSE(sys::CopyFileReplacing("fifo", "file"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(sys::ReplaceFile("fifo", "new"));
    EXPECT_EQ(errno, EINVAL);
  }));
  // The failed ReplaceFile left the FIFO itself in place, not a regular file written over it.
  EXPECT_TRUE(IsFifo("fifo"));
  EXPECT_EQ(ReadBytes("file"), "bytes");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"fifo", "file", "folder", "link"}));
}

// A copy keeps the source's last-write time, to the nanosecond, whether it replaces a file or not.
TEST_F(Files, CopyReplacesALongerTargetAndKeepsThePermissionsAndTheLastWriteTime) {
  WriteBytes("from", "short");
  ASSERT_EQ(chmod("from", 0640), 0);
  // UTIME_OMIT leaves the access time alone and sets only the last-write time, with nonzero
  // nanoseconds so truncation to whole seconds would show.
  const struct timespec written[2] = {{0, UTIME_OMIT}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, "from", written, 0), 0);
  WriteBytes("to", "a much longer old content");
  ASSERT_TRUE(sys::CopyFileReplacing("from", "to"));
  EXPECT_EQ(ReadBytes("to"), "short");
  struct stat st;
  ASSERT_EQ(stat("to", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Here the target does not exist yet.
  ASSERT_TRUE(sys::CopyFileReplacing("from", "fresh"));
  EXPECT_EQ(ReadBytes("fresh"), "short");
  for (const char* copy : {"to", "fresh"}) {
    ASSERT_EQ(stat(copy, &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, written[1].tv_sec) << copy;
    EXPECT_EQ(st.st_mtim.tv_nsec, written[1].tv_nsec) << copy;
  }
}

TEST_F(Files, CopyOntoItselfKeepsTheContent) {
  WriteBytes("file", "keep me");
  ASSERT_EQ(symlink("file", "link"), 0);
  // Copying a file onto itself, directly or through a link, must not empty it before it has been
  // read.
  EXPECT_TRUE(sys::CopyFileReplacing("file", "file"));
  EXPECT_TRUE(sys::CopyFileReplacing("link", "file"));
  EXPECT_EQ(ReadBytes("file"), "keep me");
}

TEST_F(Files, CopyCarriesLargeFilesWhole) {
  // The bytes vary with position, so a chunk that is repeated, dropped or misplaced changes the
  // result.
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) {
    big[i] = static_cast<char>(i * 7);
  }
  WriteBytes("from", big);
  ASSERT_TRUE(sys::CopyFileReplacing("from", "to"));
  EXPECT_EQ(ReadBytes("to"), big);
}

TEST_F(Files, CopyFailuresLoseNothingAndLeaveNothingBehind) {
  WriteBytes("file", "keep me");
  WriteBytes("target", "old target");
  ASSERT_TRUE(sys::CreateFolder("folder"));
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"missing", "target"},
      {"folder", "target"},
      {"/proc/self/mem", "target"},  // opens, but its first read fails
      {"file", "missing/other"},
      {"file", "folder"},
  };
  for (const Case& c : cases) {
    // errno is cleared first, so a failure that sets no errno is caught below.
    errno = 0;
    EXPECT_FALSE(sys::CopyFileReplacing(c.from, c.to)) << c.from << " -> " << c.to;
    // The export shows the system's text for the failure, so errno must tell what went wrong.
    EXPECT_NE(errno, 0) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(ReadBytes("file"), "keep me");
  EXPECT_EQ(ReadBytes("target"), "old target");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  // No temporary file from the failed copies is left in the folder.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"file", "folder", "target"}));
}

// What a file operation run under a file-size limit answers: "done" or the system's text.
std::string Outcome(bool done) {
  return done ? "done" : sys::LastSystemErrorText();
}

TEST_F(Files, ACopyCutShortByAFullDiskKeepsTheOldTarget) {
  // The 300000-byte source passes the 100000-byte limit, so the write fails with EFBIG. The target
  // keeps its old bytes and no partial copy remains.
  WriteBytes("from", std::string(300000, 'n'));
  WriteBytes("target", "old target");
  EXPECT_EQ(WithFileSizeLimit(100000, [] { return Outcome(sys::CopyFileReplacing("from", "target")); }),
            std::strerror(EFBIG));
  EXPECT_EQ(ReadBytes("target"), "old target");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"from", "target"}));
}

TEST_F(Files, ReplaceWritesTheWholeFileUnderItsNameWithTheModeOfANewFile) {
  WriteBytes("work", "a much longer old content");
  // With umask 022 a new file gets 0666 & ~022 = 0644, the mode checked for "fresh". The old mask
  // is restored right after.
  mode_t mask = umask(022);
  EXPECT_TRUE(sys::ReplaceFile("work", "new"));
  // The length 3 keeps the byte after the NUL, so the whole string must be written, not only the
  // part before the NUL.
  EXPECT_TRUE(sys::ReplaceFile("fresh", std::string("a\0b", 3)));
  umask(mask);
  EXPECT_EQ(ReadBytes("work"), "new");
  EXPECT_EQ(ReadBytes("fresh"), std::string("a\0b", 3));
  struct stat st;
  ASSERT_EQ(stat("fresh", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"fresh", "work"}));
}

TEST_F(Files, AFailedReplaceKeepsTheOldFileAndLeavesNothingBehind) {
  WriteBytes("work", "old work");
  ASSERT_TRUE(sys::CreateFolder("folder"));
  ASSERT_TRUE(sys::CreateFolder("locked"));
  {
    ReadOnlyFolder locked("locked");
    // Each target fails for its own reason: one is a folder, one has a read-only parent, and one
    // has a missing parent.
    for (const char* target : {"folder", "locked/work", "missing/work"}) {
      errno = 0;
      EXPECT_FALSE(sys::ReplaceFile(target, "new")) << target;
      EXPECT_NE(errno, 0) << target;
    }
  }
  // Cut short after the file was opened.
  EXPECT_EQ(WithFileSizeLimit(1000, [] { return Outcome(sys::ReplaceFile("work", std::string(5000, 'n'))); }),
            std::strerror(EFBIG));
  EXPECT_EQ(ReadBytes("work"), "old work");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder", "locked", "work"}));
  ASSERT_TRUE(sys::ListFolder("locked", list));
  // The read-only folder received no leftover file.
  EXPECT_TRUE(list.empty());
}

// While a run names what it makes beside others after itself, new files carry its name; after
// it, the usual one again, also in an exit handler, which runs after the thread's own objects
// are gone (the creator writes its settings file there).
TEST_F(Files, NewFilesAreNamedAfterARunWhileItLastsAndAsUsualAfterItAlsoAtExit) {
  std::string beside;
  {
    sys::NewFilesNamedAfter names(".run-Ab12Cd");
    ASSERT_TRUE(sys::WriteFileBeside("doll.svd", "new", beside));
    // The name given becomes the prefix, followed by a dot and six characters: 11 + 1 + 6 = 18
    // bytes.
    EXPECT_EQ(beside.rfind(".run-Ab12Cd.", 0), 0u) << beside;
    EXPECT_EQ(beside.size(), std::string(".run-Ab12Cd.XXXXXX").size());
  }
  ASSERT_TRUE(sys::WriteFileBeside("doll.svd", "new", beside));
  // Once the scoped name is gone, files get the usual prefix again.
  EXPECT_EQ(beside.rfind(".sorvane-", 0), 0u) << beside;
  EXPECT_EQ(WithFileSizeLimit(RLIM_INFINITY, [] {
              { sys::NewFilesNamedAfter names(".a-name-longer-than-any-kept-in-place"); }
              // std::exit does not return, so the result travels as the exit handler's _exit
              // status: 0 only if a file written there got the usual prefix.
              std::atexit([] {
                std::string atExit;
                bool written = sys::WriteFileBeside("at-exit", "x", atExit) && atExit.rfind(".sorvane-", 0) == 0;
                _exit(written ? 0 : 1);
              });
              std::exit(0);
              return std::string();
            }),
            "");
}

TEST_F(Files, AFileWrittenBesideReplacesItsTargetOnlyWhenRenamedOver) {
  WriteBytes("doll.svd", "old");
  std::string beside;
  ASSERT_TRUE(sys::WriteFileBeside("doll.svd", "new", beside));
  EXPECT_EQ(ReadBytes("doll.svd"), "old");
  EXPECT_EQ(ReadBytes(beside), "new");
  EXPECT_EQ(beside.rfind(".sorvane-", 0), 0u);  // a short name of its own, in the target's folder
  ASSERT_TRUE(sys::RenameOver(beside, "doll.svd"));
  EXPECT_EQ(ReadBytes("doll.svd"), "new");
  EXPECT_FALSE(sys::FileExists(beside));
  // A rename that fails removes the new file.
  ASSERT_TRUE(sys::CreateFolder("taken"));
  ASSERT_TRUE(sys::WriteFileBeside("doll.svd", "newer", beside));
  // Renaming over a folder fails, and the file written beside is removed.
  EXPECT_FALSE(sys::RenameOver(beside, "taken"));
  EXPECT_FALSE(sys::FileExists(beside));
  EXPECT_FALSE(sys::WriteFileBeside("missing/doll.svd", "x", beside));
  // A failed write beside leaves the out-parameter empty.
  EXPECT_TRUE(beside.empty());
}

TEST_F(Files, NamesThatNearlyFillTheSystemsLimitOfOneNameAreReplacedAndCopied) {
  ASSERT_TRUE(sys::CreateFolder("sub"));
  // 255 bytes is the usual limit for one name. The file written beside gets a short name of its
  // own, so it still fits.
  const std::string name = "sub/" + std::string(255, 'n');
  std::string beside;
  ASSERT_TRUE(sys::WriteFileBeside(name, "x", beside));
  EXPECT_EQ(beside.rfind("sub/.sorvane-", 0), 0u);
  EXPECT_TRUE(sys::RenameOver(beside, name));
  EXPECT_TRUE(sys::ReplaceFile(name, "replaced"));
  EXPECT_TRUE(sys::CopyFileReplacing(name, "sub/" + std::string(255, 'c')));
  EXPECT_EQ(ReadBytes("sub/" + std::string(255, 'c')), "replaced");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder("sub", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{std::string(255, 'c'), std::string(255, 'n')}));
}

TEST_F(Files, AFileThatMayNotBeWrittenIsNotReplacedEither) {
  WriteBytes("kept", "old");
  ReadOnlyFolder locked("kept");  // the file itself, also for root
  std::string beside;
  ASSERT_TRUE(sys::WriteFileBeside("kept", "new", beside));
  errno = 0;
  EXPECT_FALSE(sys::RenameOver(beside, "kept"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(sys::ReplaceFile("kept", "new"));
  EXPECT_EQ(errno, EACCES);
  std::string former;
  ASSERT_TRUE(sys::WriteFileBeside("kept", "new", beside));
  // Keeping the former file does not get past the refusal either, with the same EACCES.
  EXPECT_FALSE(sys::RenameKeepingFormer(beside, "kept", former));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadBytes("kept"), "old");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  // None of the refused attempts left its file beside the target.
  EXPECT_EQ(Names(list), std::vector<std::string>{"kept"});
}

TEST_F(Files, AReplacementGoesToTheFileThatLinksFinallyNameAndKeepsItsModeAndOwner) {
  ASSERT_TRUE(sys::CreateFolder("real"));
  WriteBytes("real/target", "a much longer old content");
  WriteBytes("private", "old");
  ASSERT_EQ(chmod("real/target", 0640), 0);
  ASSERT_EQ(chmod("private", 0600), 0);
  ASSERT_EQ(symlink("real/target", "relative"), 0);  // read from the link's own folder
  // A link given by its absolute path, pointing to a relative link, so the chain is followed
  // through two hops to real/target.
  ASSERT_EQ(symlink(Path("relative").c_str(), "chain"), 0);
  // A dangling link's target is created by the replacement.
  ASSERT_EQ(symlink("real/made", "dangling"), 0);
  // Only root may give a file to another owner; the replacement keeps whoever owns it.
  const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
  // As root the target is given to another uid, so keeping the owner is really tested. Otherwise
  // the chown to oneself changes nothing.
  ASSERT_EQ(chown("real/target", owner, static_cast<gid_t>(-1)), 0);

  EXPECT_TRUE(sys::ReplaceFile("chain", "new"));
  EXPECT_TRUE(sys::ReplaceFile("dangling", "made"));
  EXPECT_TRUE(sys::ReplaceFile("private", "secret"));
  EXPECT_EQ(ReadBytes("real/target"), "new");
  EXPECT_EQ(ReadBytes("real/made"), "made");
  EXPECT_EQ(ReadBytes("private"), "secret");
  // Every link stays a link; only the files they point to change.
  for (const char* link : {"relative", "chain", "dangling"}) {
    struct stat st;
    ASSERT_EQ(lstat(link, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  struct stat st;
  ASSERT_EQ(stat("real/target", &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(PermissionsOf("real/target"), 0640u);
  EXPECT_EQ(PermissionsOf("private"), 0600u);
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder("real", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"made", "target"}));
}

// As an editor of a shared file does: where no file may be made beside a file that may be
// written, the file is written in place; through a link, the new contents wait beside the link.
TEST_F(Files, InAFolderThatTakesNoNewFileAWritableFileIsWrittenInPlace) {
  ASSERT_TRUE(sys::CreateFolder("shared"));
  WriteBytes("shared/configs.dat", "a much longer old content");
  ASSERT_EQ(chmod("shared/configs.dat", 0666), 0);
  WriteBytes("shared/kept", "old");
  ASSERT_EQ(chmod("shared/kept", 0444), 0);
  ASSERT_EQ(symlink("shared/configs.dat", "link"), 0);
  struct stat before;
  // Its inode is kept to prove at the end that the file was written in place, not replaced by a
  // new one.
  ASSERT_EQ(stat("shared/configs.dat", &before), 0);
  {
    ReadOnlyFolder locked("shared");
    EXPECT_TRUE(sys::ReplaceFile("shared/configs.dat", "new"));
    EXPECT_EQ(ReadBytes("shared/configs.dat"), "new");
    std::string beside;
    ASSERT_TRUE(sys::WriteFileBeside("link", "newer", beside));
    EXPECT_EQ(beside.rfind(".sorvane-", 0), 0u);
    std::string former;
    // The former contents go beside the link, since the shared folder takes no new file. PutBack
    // writes them back into the same file.
    ASSERT_TRUE(sys::RenameKeepingFormer(beside, "link", former));
    EXPECT_EQ(ReadBytes("shared/configs.dat"), "newer");
    EXPECT_EQ(ReadBytes(former), "new");
    ASSERT_TRUE(sys::PutBack(former, "link"));
    EXPECT_EQ(ReadBytes("shared/configs.dat"), "new");
    // A file that may not be written, or none at all, is still refused.
    for (const char* target : {"shared/kept", "shared/missing"}) {
      errno = 0;
      EXPECT_FALSE(sys::ReplaceFile(target, "x")) << target;
      EXPECT_EQ(errno, EACCES) << target;
    }
  }
  struct stat after;
  ASSERT_EQ(stat("shared/configs.dat", &after), 0);
  // The same inode and mode confirm that every write in the locked folder went into the existing
  // file.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(PermissionsOf("shared/configs.dat"), 0666u);
  EXPECT_EQ(ReadBytes("shared/kept"), "old");
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder("shared", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"configs.dat", "kept"}));
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"link", "shared"}));
}

// Every way a file is written in place, where its folder takes no new file: ReplaceFile, and a
// new file written beside a link to it and renamed over the link, plainly or keeping the former.
// Each is given one fault; none may lose the older contents.
class InPlaceWrites : public TempFolderTest {
 protected:
  // The contents every failing write must leave intact.
  static constexpr const char* kOld = "the older contents, which must not be lost";

  enum class Way { kReplace, kRenameOver, kRenameKeepingFormer };

  // TMPDIR points into the test folder, so a copy that ReplaceFile keeps there is seen by
  // LeftBehind.
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(sys::CreateFolder("shared"));
    ASSERT_TRUE(sys::CreateFolder("tmp"));
    WriteBytes("shared/work", kOld);
    ASSERT_EQ(symlink("shared/work", "link"), 0);
    setenv("TMPDIR", Path("tmp").c_str(), 1);
  }
  // Failing writes are stopped before the base teardown removes the folder, and TMPDIR is unset
  // for later tests.
  void TearDown() override {
    StopFailingWrites();
    unsetenv("TMPDIR");
    TempFolderTest::TearDown();
  }

  // Writes `bytes` over shared/work the given way; errno tells why when it fails.
  bool Write(Way way, const std::string& bytes) {
    if (way == Way::kReplace) {
      return sys::ReplaceFile("shared/work", bytes);
    }
    std::string beside;
    // The link sits in the writable test folder, so writing beside it is expected to succeed.
    // Failing here reports a broken setup, not the way under test.
    if (!sys::WriteFileBeside("link", bytes, beside)) {
      ADD_FAILURE() << "nothing beside the link";
      return false;
    }
    if (way == Way::kRenameOver) {
      return sys::RenameOver(beside, "link");
    }
    std::string former;
    // A kept former file must hold the old contents. It is removed so LeftBehind stays empty.
    bool renamed = sys::RenameKeepingFormer(beside, "link", former);
    if (renamed) {
      EXPECT_EQ(ReadBytes(former), kOld);
      EXPECT_EQ(std::remove(former.c_str()), 0);
    }
    return renamed;
  }

  // The files beside the link and in the temp folder, which a kept copy would be.
  std::vector<std::string> LeftBehind() const {
    std::vector<std::string> names;
    for (const char* folder : {".", "tmp"}) {
      std::vector<sys::FolderEntry> list;
      sys::ListFolder(folder, list);
      for (const sys::FolderEntry& e : list) {
        if (e.name != "link" && e.name != "shared" && e.name != "tmp") {
          names.push_back(std::string(folder) + "/" + e.name);
        }
      }
    }
    return names;
  }
};

TEST_F(InPlaceWrites, AFullDiskOrAFailedWriteLeavesTheOlderContentsAndNothingElse) {
  const std::string longer(5000, 'n');
  struct Case {
    const char* what;
    int error;
    std::function<void()> fault;
    std::string bytes;
  } cases[] = {
      {"no room", ENOSPC, [] { FailRoomFor("shared/work", ENOSPC); }, longer},
      {"a write fails", EIO, [] { FailWritesTo("shared/work", EIO, 1); }, longer},
      {"a short write fails", EIO, [] { FailWritesTo("shared/work", EIO, 1); }, "new"},
      // Without room set aside the new contents go only where the older ones lie.
      {"no room can be set aside", EOPNOTSUPP, [] { FailRoomFor("shared/work", EOPNOTSUPP); }, longer},
  };
  // Each of the three ways meets each of the four faults, twelve runs in all.
  for (Way way : {Way::kReplace, Way::kRenameOver, Way::kRenameKeepingFormer}) {
    for (const Case& c : cases) {
      // Locked anew for each run and unlocked at its end, so the checks below see the file as
      // left.
      ReadOnlyFolder locked("shared");
      c.fault();
      errno = 0;
      EXPECT_FALSE(Write(way, c.bytes)) << c.what;
      // Saved before FileErrorText and the other checks can change errno.
      const int error = errno;
      // The text has no note of a kept copy, because nothing was lost.
      EXPECT_EQ(sys::FileErrorText("shared/work"), "shared/work: " + std::string(std::strerror(c.error)));
      EXPECT_EQ(error, c.error) << c.what;
      StopFailingWrites();
      EXPECT_EQ(ReadBytes("shared/work"), kOld) << c.what;
      EXPECT_TRUE(LeftBehind().empty()) << c.what << ": " << testing::PrintToString(LeftBehind());
    }
  }
}

TEST_F(InPlaceWrites, WithoutRoomSetAsideContentsThatFitWhereTheOlderLieAreWritten) {
  for (Way way : {Way::kReplace, Way::kRenameOver, Way::kRenameKeepingFormer}) {
    ReadOnlyFolder locked("shared");
    FailRoomFor("shared/work", EOPNOTSUPP);
    EXPECT_TRUE(Write(way, "shorter"));
    EXPECT_EQ(ReadBytes("shared/work"), "shorter");
    StopFailingWrites();
    // The old contents are restored before the next way.
    WriteBytes("shared/work", kOld);
    EXPECT_TRUE(LeftBehind().empty());
  }
}

// The new contents fail half-way and so does putting the older ones back: those stay in a copy
// of their own, which the failure's text names.
TEST_F(InPlaceWrites, OlderContentsThatCannotBePutBackStayInACopyThatTheTextNames) {
  struct Case {
    Way way;
    const char* folder;  // where the copy is kept
  } cases[] = {{Way::kReplace, "tmp/"}, {Way::kRenameOver, "./"}, {Way::kRenameKeepingFormer, "./"}};
  const std::string text = "link: " + std::string(std::strerror(EIO)) + "\nIts former contents are kept in ";
  for (const Case& c : cases) {
    {
      ReadOnlyFolder locked("shared");
      // With 2 rather than 1, both the new contents and the putting back fail, so a kept copy is
      // needed.
      FailWritesTo("shared/work", EIO, 2);
      errno = 0;
      EXPECT_FALSE(Write(c.way, std::string(5000, 'n')));
      EXPECT_EQ(errno, EIO);
    }
    // FileErrorText formats the current errno, so it is set before each call.
    errno = EIO;
    const std::string shown = sys::FileErrorText("link");
    const std::vector<std::string> left = LeftBehind();
    ASSERT_EQ(left.size(), 1u);
    // ReplaceFile keeps its copy in TMPDIR; the rename ways keep theirs beside the link.
    EXPECT_EQ(left[0].rfind(c.folder, 0), 0u) << left[0];
    EXPECT_EQ(ReadBytes(left[0]), kOld);
    // The text names the copy, also when asked through the link.
    ASSERT_EQ(shown.rfind(text, 0), 0u) << shown;
    // What follows the fixed prefix is the copy's path.
    EXPECT_EQ(ReadBytes(shown.substr(text.size())), kOld);
    errno = EIO;
    // Asked by the real path, the text is the same with only the leading name changed.
    EXPECT_EQ(sys::FileErrorText("shared/work"), "shared/work" + shown.substr(std::strlen("link")));
    errno = EIO;
    // A path with no kept copy gets the plain text.
    EXPECT_EQ(sys::FileErrorText("elsewhere"), "elsewhere: " + std::string(std::strerror(EIO)));
    // The next write of the file forgets the copy, which is the author's now.
    StopFailingWrites();
    ASSERT_TRUE(sys::ReplaceFile("shared/work", kOld));
    errno = EIO;
    EXPECT_EQ(sys::FileErrorText("shared/work"), "shared/work: " + std::string(std::strerror(EIO)));
    ASSERT_EQ(std::remove(left[0].c_str()), 0);
  }
}

// Where the former contents cannot be kept, the file is not written in place at all: one that
// may be written but not read, or, for a write that fails twice, a temp folder that is no folder.
TEST_F(InPlaceWrites, FormerContentsThatCannotBeKeptAreNotRiskedOrNotNamed) {
  // Mode 0222 lets the file be written but not read, so its former contents cannot be kept. Each
  // way refuses with EACCES before writing.
  ASSERT_EQ(chmod("shared/work", 0222), 0);
  for (Way way : {Way::kReplace, Way::kRenameOver, Way::kRenameKeepingFormer}) {
    ReadOnlyFolder locked("shared");
    errno = 0;
    EXPECT_FALSE(Write(way, "new"));
    EXPECT_EQ(errno, EACCES);
  }
  ASSERT_EQ(chmod("shared/work", 0644), 0);
  EXPECT_EQ(ReadBytes("shared/work"), kOld);
  EXPECT_TRUE(LeftBehind().empty());
  // With TMPDIR set to a missing folder, ReplaceFile has nowhere to keep a copy. After two failing
  // writes, the text names no copy and nothing is left behind.
  setenv("TMPDIR", Path("missing").c_str(), 1);
  {
    ReadOnlyFolder locked("shared");
    FailWritesTo("shared/work", EIO, 2);
    EXPECT_FALSE(Write(Way::kReplace, "new"));
  }
  EXPECT_EQ(sys::FileErrorText("shared/work"), "shared/work: " + std::string(std::strerror(EIO)));
  EXPECT_TRUE(LeftBehind().empty());
}

// The export puts the older stage data file back when its archive fails; a put back that fails
// leaves it where it was kept, and says so.
TEST_F(InPlaceWrites, AFormerFileThatCannotBePutBackStaysAndTheTextNamesIt) {
  std::string beside;
  std::string former;
  {
    ReadOnlyFolder locked("shared");
    ASSERT_TRUE(sys::WriteFileBeside("link", "new", beside));
    ASSERT_TRUE(sys::RenameKeepingFormer(beside, "link", former));
    // One failing write makes PutBack fail, and the former file stays where it was.
    FailWritesTo("shared/work", EIO, 1);
    errno = 0;
    EXPECT_FALSE(sys::PutBack(former, "link"));
    EXPECT_EQ(sys::FileErrorText("link"),
              "link: " + std::string(std::strerror(EIO)) + "\nIts former contents are kept in " + former);
    EXPECT_EQ(ReadBytes(former), kOld);
    StopFailingWrites();
    // Once writes succeed, PutBack restores the old contents and removes the former file.
    ASSERT_TRUE(sys::PutBack(former, "link"));
  }
  EXPECT_EQ(ReadBytes("shared/work"), kOld);
  EXPECT_TRUE(LeftBehind().empty());
  // A former file renamed away is put back by its name.
  ASSERT_TRUE(sys::WriteFileBeside("plain", "new", beside));
  WriteBytes("plain", kOld);
  ASSERT_TRUE(sys::RenameKeepingFormer(beside, "plain", former));
  ASSERT_TRUE(sys::PutBack(former, "plain"));
  EXPECT_EQ(ReadBytes("plain"), kOld);
  EXPECT_FALSE(sys::FileExists(former));
}

TEST_F(Files, ARenameKeepingTheFormerFileCanPutItBack) {
  WriteBytes("doll.svd", "old");
  std::string beside;
  std::string former;
  ASSERT_TRUE(sys::WriteFileBeside("doll.svd", "new", beside));
  ASSERT_TRUE(sys::RenameKeepingFormer(beside, "doll.svd", former));
  EXPECT_EQ(ReadBytes("doll.svd"), "new");
  EXPECT_EQ(ReadBytes(former), "old");
  ASSERT_TRUE(sys::PutBack(former, "doll.svd"));
  EXPECT_EQ(ReadBytes("doll.svd"), "old");
  // With no former file there is nothing to keep.
  ASSERT_TRUE(sys::WriteFileBeside("fresh.svd", "new", beside));
  ASSERT_TRUE(sys::RenameKeepingFormer(beside, "fresh.svd", former));
  // When there was no file in the place, no former file is kept and its name is left empty.
  EXPECT_TRUE(former.empty());
  EXPECT_EQ(ReadBytes("fresh.svd"), "new");
  // A folder in the place is never moved aside; the new file goes.
  ASSERT_TRUE(sys::CreateFolder("folder.svd"));
  ASSERT_TRUE(sys::WriteFileBeside("folder.svd", "new", beside));
  errno = 0;
  EXPECT_FALSE(sys::RenameKeepingFormer(beside, "folder.svd", former));
  // The new file is removed, and the folder is neither moved nor filled.
  EXPECT_EQ(errno, EISDIR);
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(".", list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"doll.svd", "folder.svd", "fresh.svd"}));
  ASSERT_TRUE(sys::ListFolder("folder.svd", list));
  EXPECT_TRUE(list.empty());
}

TEST_F(Files, DeleteTreeRemovesNestedFoldersAndFiles) {
  ASSERT_TRUE(sys::CreateFolder("tree"));
  ASSERT_TRUE(sys::CreateFolder("tree/a"));
  ASSERT_TRUE(sys::CreateFolder("tree/a/b"));
  WriteBytes("tree/a/b/deep", "x");
  WriteBytes("tree/top", "x");
  // A read-only file inside the tree is deleted as well.
  ASSERT_EQ(chmod("tree/top", 0444), 0);
  EXPECT_TRUE(sys::DeleteFolderTree(Path("tree")));
  EXPECT_FALSE(sys::FileExists("tree"));
  // Once the tree is gone, a second call fails.
  EXPECT_FALSE(sys::DeleteFolderTree(Path("tree")));
}

TEST_F(Files, DeleteTreeNeverFollowsLinks) {
  ASSERT_TRUE(sys::CreateFolder("outside"));
  WriteBytes("outside/precious", "keep");
  WriteBytes("outside-file", "keep too");
  ASSERT_TRUE(sys::CreateFolder("tree"));
  ASSERT_EQ(symlink(Path("outside").c_str(), "tree/to-folder"), 0);
  ASSERT_EQ(symlink(Path("outside-file").c_str(), "tree/to-file"), 0);
  ASSERT_EQ(symlink(Path("outside").c_str(), "top-link"), 0);

  // Links inside the tree are removed as links; the folder and file they point to stay.
  EXPECT_TRUE(sys::DeleteFolderTree("tree"));
  EXPECT_FALSE(sys::FileExists("tree"));
  // A link given as the folder itself goes, also when named with a trailing slash.
  EXPECT_TRUE(sys::DeleteFolderTree("top-link/"));
  EXPECT_FALSE(sys::FileExists("top-link"));

  EXPECT_EQ(ReadBytes("outside/precious"), "keep");
  EXPECT_EQ(ReadBytes("outside-file"), "keep too");
}

TEST_F(Files, DeleteTreeRefusesAPlainFile) {
  WriteBytes("file", "x");
  // A plain file is not a folder tree, so it is left as it was.
  EXPECT_FALSE(sys::DeleteFolderTree("file"));
  EXPECT_EQ(ReadBytes("file"), "x");
}

TEST_F(Files, CurrentFolderFollowsSetCurrentFolder) {
  ASSERT_TRUE(sys::CreateFolder("フォルダ"));
  ASSERT_TRUE(sys::SetCurrentFolder("フォルダ"));
  // The answer is the absolute path, equal to the fixture's Path of the folder.
  EXPECT_EQ(sys::GetCurrentFolder(), Path("フォルダ"));
  EXPECT_FALSE(sys::SetCurrentFolder("missing"));
  // A failed change leaves the current folder as it was.
  EXPECT_EQ(sys::GetCurrentFolder(), Path("フォルダ"));
}

TEST_F(Files, CurrentFolderOfAnyLengthAndOfARemovedFolder) {
  // Two nested levels of 200 characters give a path of over 400 bytes.
  const std::string longName(200, 'x');
  ASSERT_TRUE(sys::CreateFolder(longName));
  ASSERT_TRUE(sys::SetCurrentFolder(longName));
  ASSERT_TRUE(sys::CreateFolder(longName));
  ASSERT_TRUE(sys::SetCurrentFolder(longName));
  EXPECT_EQ(sys::GetCurrentFolder(), Path(longName + "/" + longName));

  ASSERT_EQ(rmdir(Path(longName + "/" + longName).c_str()), 0);
  // Once the current folder has been removed, the answer is an empty string.
  EXPECT_EQ(sys::GetCurrentFolder(), "");
}

TEST(SystemError, TextHasNoLineBreak) {
  errno = ENOENT;
  EXPECT_EQ(sys::LastSystemErrorText(), "No such file or directory");
}

TEST(SystemError, AFilesTextNamesThePathFirst) {
  errno = EACCES;
  EXPECT_EQ(sys::FileErrorText("/home/u/人形.svp"), "/home/u/人形.svp: Permission denied");
}

TEST(SystemError, OneTrailingLineBreakIsRemoved) {
  // Only one line break is removed: a trailing "\r\n", "\n" or "\r". So "line\n\r" loses only its
  // "\r", and an empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Access is denied.\r\n", "Access is denied."},
      {"Access is denied.\n", "Access is denied."},
      {"Access is denied.\r", "Access is denied."},
      {"two lines\r\n\r\n", "two lines\r\n"},
      {"line\n\r", "line\n"},
      {"\r\n", ""},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(sys::WithoutLineBreak(text), shown) << testing::PrintToString(text);
  }
}

}  // namespace
