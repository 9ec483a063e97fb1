// The stream table: the default set, a registered archive set and the archive switch.
#include <gtest/gtest.h>

#include <string>

#include "kit/internal/stream_table.h"
#include "kit/kit.h"
#include "system/files.h"
#include "tests/temp_folder.h"

namespace {

// Counts calls of the archive set's start and end hooks. SetUp resets it for each test.
struct HookCalls {
  int initialize = 0;
  int terminate = 0;
};

HookCalls& Hooks() {
  static HookCalls calls;
  return calls;
}

// A stand-in archive set: the plain set with an Open of its own, so the two are told apart.
const kit::StreamFunctions& FakeArchiveSet() {
  // Differs from the plain set only in Open, so Installed can tell the two apart by that pointer.
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions fake = kit::PlainFileSet();
    fake.Open = [](const char*, int, int, int) { return kit::StreamHandle{0}; };
    return fake;
  }();
  return set;
}

// Differs from the plain set only in Close, so it stands for a caller's own set that is neither
// default.
const kit::StreamFunctions& OtherSet() {
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions other = kit::PlainFileSet();
    other.Close = [](kit::StreamHandle) { return 0; };
    return other;
  }();
  return set;
}

// Only Open and Close are compared, so sets that differ in other members count as the same.
bool Installed(const kit::StreamFunctions& set) {
  return kit::CurrentStreamFunctions().Open == set.Open &&
         kit::CurrentStreamFunctions().Close == set.Close;
}

class StreamTableTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    Hooks() = HookCalls();
  }
  // Unregisters the archive set and switches the archive back on before passing nullptr, so the
  // default reinstalled for the next test is the plain set.
  void TearDown() override {
    kit::RegisterArchiveStreamSet({nullptr, nullptr, nullptr});
    kit::SetUseArchive(true);
    kit::SetStreamFunctions(nullptr);
    TempFolderTest::TearDown();
  }
  // Each hook counts its call and returns 0 through the comma operator.
  static void RegisterFake() {
    kit::RegisterArchiveStreamSet({&FakeArchiveSet(),
                                   [] { return ++Hooks().initialize, 0; },
                                   [] { return ++Hooks().terminate, 0; }});
  }
};

TEST_F(StreamTableTest, ThePlainSetIsTheDefaultUntilAnArchiveSetIsRegistered) {
  kit::SetStreamFunctions(nullptr);
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
  RegisterFake();
  EXPECT_TRUE(Installed(FakeArchiveSet()));
  kit::RegisterArchiveStreamSet({nullptr, nullptr, nullptr});
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
}

TEST_F(StreamTableTest, SwitchingArchivesInstallsTheNewDefaultSet) {
  RegisterFake();
  EXPECT_EQ(kit::SetUseArchive(true), 0);  // already on: nothing changes
  EXPECT_TRUE(Installed(FakeArchiveSet()));
  EXPECT_EQ(kit::SetUseArchive(false), 0);
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
  EXPECT_EQ(kit::SetUseArchive(true), 0);
  EXPECT_TRUE(Installed(FakeArchiveSet()));
}

// The caller's set stays installed while the archive switch changes. Only passing nullptr brings
// in the new default, now the plain set.
TEST_F(StreamTableTest, ACallersSetStaysThroughTheSwitch) {
  RegisterFake();
  kit::SetStreamFunctions(&OtherSet());
  kit::SetUseArchive(false);
  EXPECT_TRUE(Installed(OtherSet()));
  kit::SetStreamFunctions(nullptr);
  // The switch took effect: the default is now the plain set.
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
}

// The set differs from the archive set only in IdleCheck, so it counts as the current default and
// the switch replaces it with the plain set.
TEST_F(StreamTableTest, ASetDifferingOnlyInIdleCheckCountsAsTheDefault) {
  RegisterFake();
  kit::StreamFunctions almost = FakeArchiveSet();
  almost.IdleCheck = [](kit::StreamHandle) { return 0; };
  kit::SetStreamFunctions(&almost);
  kit::SetUseArchive(false);
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
}

// StartStreams runs the initialize hook once and installs the archive set over the caller's set.
// EndStreams runs the terminate hook and returns the current folder to the one in effect before
// the change.
TEST_F(StreamTableTest, StartAndEndRunTheArchiveHooksAndRestoreTheFolder) {
  RegisterFake();
  kit::SetStreamFunctions(&OtherSet());
  kit::StartStreams();
  EXPECT_EQ(Hooks().initialize, 1);
  EXPECT_TRUE(Installed(FakeArchiveSet()));
  ASSERT_TRUE(sys::CreateFolder(Path("elsewhere")));
  ASSERT_TRUE(sys::SetCurrentFolder(Path("elsewhere")));
  kit::EndStreams();
  EXPECT_EQ(Hooks().terminate, 1);
  EXPECT_EQ(sys::GetCurrentFolder(), folder_);
}

// With no archive set registered, StartStreams installs the plain set and neither hook count
// moves.
TEST_F(StreamTableTest, WithoutAnArchiveSetStartAndEndUseThePlainSet) {
  kit::SetStreamFunctions(&OtherSet());
  kit::StartStreams();
  EXPECT_TRUE(Installed(kit::PlainFileSet()));
  kit::EndStreams();
  EXPECT_EQ(Hooks().initialize, 0);
  EXPECT_EQ(Hooks().terminate, 0);
}

}  // namespace
