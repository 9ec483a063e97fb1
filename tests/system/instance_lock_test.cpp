/*
 * Checks sys::AcquireInstanceLock across processes. While a forked child holds the lock for one
 * name, the parent is refused that name but can still take a different one. The lock frees once
 * the child exits. Two smaller cases cover a name containing slashes, which makes a single entry
 * in the fixture's folder, and a runtime folder that does not exist, which does not stop the lock
 * from succeeding.
 */
#include "system/instance_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include "tests/lock_folder.h"

namespace {

using InstanceLock = LockFolderTest;

TEST_F(InstanceLock, HeldByAnotherProcessRefusesTheSecondTaker) {
  // The two pipes keep the processes in step: the child reports whether it took the lock, then
  // blocks on toChild until the parent has made its own attempts, so the child still holds the
  // lock during them.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char taken = sys::AcquireInstanceLock("ソルヴァンビューア") ? 1 : 0;
    char go;
    // The child's exit code is 0 only if both pipe operations moved one byte; the parent checks
    // this as status 0.
    _exit(write(toParent[1], &taken, 1) == 1 && read(toChild[0], &go, 1) == 1 ? 0 : 1);
  }
  char taken = 0;
  ASSERT_EQ(read(toParent[0], &taken, 1), 1);
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(sys::AcquireInstanceLock("ソルヴァンビューア"));
  EXPECT_TRUE(sys::AcquireInstanceLock("ソルヴァン作成ツール"));  // the other program starts fine

  // This byte releases the child, and waitpid makes sure it has exited before the lock is tried
  // again.
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  // The lock ends with its holder.
  EXPECT_TRUE(sys::AcquireInstanceLock("ソルヴァンビューア"));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
    close(fd);
  }
}

TEST_F(InstanceLock, ANameWithSlashesStaysInTheRuntimeFolder) {
  ASSERT_TRUE(sys::AcquireInstanceLock("../../a/b"));
  std::vector<sys::FolderEntry> list;
  ASSERT_TRUE(sys::ListFolder(folder_, list));
  ASSERT_EQ(list.size(), 1u);
  // The slashes must not become path steps, so exactly one entry appears and its name holds no
  // '/'.
  EXPECT_EQ(list[0].name.find('/'), std::string::npos);
  EXPECT_EQ(list[0].attributes, sys::kAttributeArchive);
}

TEST_F(InstanceLock, AnUnusableRuntimeFolderDoesNotBlockTheStart) {
  // The path under the fixture is not created here, so the runtime folder cannot be used.
  setenv("XDG_RUNTIME_DIR", Path("missing").c_str(), 1);
  EXPECT_TRUE(sys::AcquireInstanceLock("ソルヴァン作成ツール"));
}

}  // namespace
