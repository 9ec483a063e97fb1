// The creator's files written in place on a full disk: a small file system of the test's own,
// filled up, whose folder takes no new file. The work file, the settings file and the package
// are written by their own code; none may lose the older file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "package/creator_settings.h"
#include "package/package_export.h"
#include "package/record_file.h"
#include "package/work_file.h"
#include "system/files.h"
#include "tests/read_only_folder.h"
#include "tests/temp_folder.h"

namespace {

constexpr int32_t kCanvasLeft = 224;

// The two kinds of file system the disk is made of: one in memory, and ext4 on a disk image, as
// most disks are.
enum class Kind { kMemory, kExt4 };

// A file system of 2 to 4 MB mounted on `path` for the life of the object, where the process may
// mount one (as root) and, for ext4, make one; Mounted() tells, and Why() why not.
class SmallFileSystem {
 public:
  SmallFileSystem(Kind kind, std::string path) : path_(std::move(path)) {
    if (!sys::CreateFolder(path_)) {
      why_ = std::strerror(errno);
    } else if (kind == Kind::kMemory) {
      mounted_ = mount("sorvane-test", path_.c_str(), "tmpfs", 0, "size=2m") == 0;
      why_ = std::strerror(errno);
    } else {
      // No reserved blocks: root would write into them, and the disk would not be full for it.
      const std::string image = path_ + ".img";
      const std::string make = "truncate -s 4M '" + image + "' && mkfs.ext4 -q -m 0 -F '" + image +
                               "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + path_ + "' 2>/dev/null";
      mounted_ = std::system(make.c_str()) == 0;
      why_ = "mkfs.ext4 or mount -o loop failed";
    }
  }
  ~SmallFileSystem() {
    if (mounted_) {
      umount2(path_.c_str(), MNT_DETACH);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

  // Fills the file system with a file of its own until at most `bytes` are left free. The
  // filler's own bookkeeping may take the last of them, which leaves the disk only fuller.
  bool LeaveFree(off_t bytes) const {
    struct statvfs status;
    if (statvfs(path_.c_str(), &status) != 0) {
      return false;
    }
    const off_t free = static_cast<off_t>(status.f_bavail * status.f_frsize);
    int fd = open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    bool filled = fd >= 0 && (fallocate(fd, 0, 0, free - bytes) == 0 || errno == ENOSPC);
    close(fd);
    return filled;
  }
  void MakeRoom() const { unlink((path_ + "/filler").c_str()); }
  off_t Free() const {
    struct statvfs status {};
    statvfs(path_.c_str(), &status);
    return static_cast<off_t>(status.f_bavail * status.f_frsize);
  }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_;
};

class FullDiskTest : public TempFolderTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    disk_ = std::make_unique<SmallFileSystem>(GetParam(), Path("disk"));
    if (!disk_->Mounted()) {
      GTEST_SKIP() << "no file system of the test's own can be mounted here (" << disk_->Why()
                   << "): the full disk is left to the tests whose writes fail on purpose";
    }
    ASSERT_TRUE(sys::CreateFolder(Path("disk/shared")));
  }
  void TearDown() override {
    disk_.reset();
    TempFolderTest::TearDown();
  }

  // What lies in the shared folder of the small file system.
  std::vector<std::string> Shared() const {
    std::vector<sys::FolderEntry> list;
    sys::ListFolder(Path("disk/shared"), list);
    std::vector<std::string> names;
    for (const sys::FolderEntry& e : list) {
      names.push_back(e.name);
    }
    return names;
  }

  static std::string NoiseBytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
      c = static_cast<char>(random());
    }
    return bytes;
  }

  // One stage whose figure is the file `figure`.
  static package::ProjectSnapshot OneFigure(const std::string& figure) {
    package::ProjectSnapshot project;
    project.stages.resize(1);
    project.stages[0].figurePath = figure;
    project.stages[0].figureX = 300;
    project.stages[0].figureY = 10;
    return project;
  }

  // When the file was last written: a full disk must be found before its first byte is.
  static timespec WrittenAt(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mtim;
  }
  // ext4 marks a file written by a reservation too, even one that fails; the memory one does not.
  static void ExpectNeverWrittenOver(const std::string& path, const timespec& written) {
    if (GetParam() == Kind::kMemory) {
      const timespec now = WrittenAt(path);
      EXPECT_TRUE(now.tv_sec == written.tv_sec && now.tv_nsec == written.tv_nsec) << path;
    }
  }

  std::unique_ptr<SmallFileSystem> disk_;
};

// The older work file, shorter than a whole one: the save needs more room than is left.
TEST_P(FullDiskTest, AWorkFileThatFindsNoRoomStaysAsItWasAndIsSavedOverItselfOnceWhole) {
  const std::string path = Path("disk/shared/doll.svw");
  const std::string older = NoiseBytes(28672);
  WriteBytes(path, older);
  package::WorkFile file;
  package::ClearWorkFile(file);
  ASSERT_TRUE(disk_->LeaveFree(64 * 1024));
  const timespec written = WrittenAt(path);
  const off_t free = disk_->Free();
  {
    ReadOnlyFolder locked(Path("disk/shared"));
    errno = 0;
    EXPECT_FALSE(package::WriteWorkFile(path, file));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(ReadBytes(path) == older);
    ExpectNeverWrittenOver(path, written);
    EXPECT_EQ(disk_->Free(), free);  // what was set aside goes again
    disk_->MakeRoom();
    EXPECT_TRUE(package::WriteWorkFile(path, file));
    // A whole work file saved again over itself needs no new room.
    ASSERT_TRUE(disk_->LeaveFree(0));
    file.currentStage = 1;
    EXPECT_TRUE(package::WriteWorkFile(path, file));
  }
  EXPECT_TRUE(ReadBytes(path) == package::EncodeTextMode(&file, sizeof file));
  EXPECT_EQ(Shared(), std::vector<std::string>{"doll.svw"});
}

// Written over its own bytes, a settings file of the same length needs no new room at all.
TEST_P(FullDiskTest, ASettingsFileIsWrittenOverItselfOnAFullDisk) {
  ASSERT_TRUE(sys::SetCurrentFolder(Path("disk/shared")));
  package::CreatorSettings settings{};
  ASSERT_TRUE(settings.Load());
  ASSERT_TRUE(disk_->LeaveFree(0));
  settings.panelsVisible = 0;
  settings.frameColour = 4;
  {
    ReadOnlyFolder locked(Path("disk/shared"));
    EXPECT_TRUE(settings.Save());
  }
  package::CreatorSettings read{};
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.panelsVisible, 0);
  EXPECT_EQ(read.frameColour, 4);
  EXPECT_EQ(Shared(), std::vector<std::string>{package::kCreatorSettingsFile});
}

// The package's files lie on the full disk, reached through links from a folder with room: the
// new files are made beside the links, and only writing them in place needs room on the disk.
TEST_P(FullDiskTest, AnExportOverAnOlderPackageThatFindsNoRoomLeavesBothOlderFiles) {
  WriteBytes(Path("small.png"), "a small figure");
  WriteBytes(Path("large.png"), NoiseBytes(400000));  // packs no smaller
  package::StageDataFile data;
  std::string error;
  ASSERT_TRUE(package::ExportPackage(Path("disk/shared/doll.svp"), OneFigure(Path("small.png")), kCanvasLeft,
                                     data, error))
      << error;
  const std::string olderArchive = ReadBytes(Path("disk/shared/doll.svp"));
  const std::string olderData = ReadBytes(Path("disk/shared/doll.svd"));
  ASSERT_EQ(symlink(Path("disk/shared/doll.svp").c_str(), Path("doll.svp").c_str()), 0);
  ASSERT_EQ(symlink(Path("disk/shared/doll.svd").c_str(), Path("doll.svd").c_str()), 0);
  std::vector<sys::FolderEntry> before;
  ASSERT_TRUE(sys::ListFolder(folder_, before));
  ASSERT_TRUE(disk_->LeaveFree(64 * 1024));
  const timespec written = WrittenAt(Path("disk/shared/doll.svp"));
  {
    ReadOnlyFolder locked(Path("disk/shared"));
    package::ClearStageData(data);
    EXPECT_FALSE(package::ExportPackage(Path("doll.svp"), OneFigure(Path("large.png")), kCanvasLeft, data, error));
  }
  EXPECT_EQ(error, Path("doll.svp") + ": " + std::strerror(ENOSPC));
  EXPECT_TRUE(ReadBytes(Path("disk/shared/doll.svp")) == olderArchive);
  ExpectNeverWrittenOver(Path("disk/shared/doll.svp"), written);
  EXPECT_TRUE(ReadBytes(Path("disk/shared/doll.svd")) == olderData);
  EXPECT_EQ(Shared(), (std::vector<std::string>{"doll.svd", "doll.svp"}));
  std::vector<sys::FolderEntry> after;
  ASSERT_TRUE(sys::ListFolder(folder_, after));
  EXPECT_EQ(after.size(), before.size());
  // With room, the same export goes through.
  disk_->MakeRoom();
  {
    ReadOnlyFolder locked(Path("disk/shared"));
    package::ClearStageData(data);
    EXPECT_TRUE(package::ExportPackage(Path("doll.svp"), OneFigure(Path("large.png")), kCanvasLeft, data, error))
        << error;
  }
  EXPECT_GT(ReadBytes(Path("disk/shared/doll.svp")).size(), 400000u);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::Values(Kind::kMemory, Kind::kExt4),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param == Kind::kMemory ? "InMemory" : "Ext4");
                         });

}  // namespace
