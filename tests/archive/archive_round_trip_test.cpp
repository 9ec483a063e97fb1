// Folder trees packed by the creator's writer read back byte for byte: through the path layer
// in every reader mode, and from a memory image.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <set>

#include "archive/archive_decoder.h"
#include "archive/archive_path_layer.h"
#include "archive/archive_writer.h"
#include "system/text.h"
#include "tests/archive/archive_test_support.h"
#include "tests/temp_folder.h"

namespace {

using archive::ArchivePathLayer;

// 16 MiB is 16,777,216 bytes, so this size is 16,789,561; only the run with seed 0 packs a file
// this large (see Pack).
constexpr size_t kOver16MiB = (16u << 20) + 12345;

// What one packed file must read back as; AddFile records one for each file it writes, and every
// test walks this list.
struct PackedFile {
  std::string path;  // below the package folder, UTF-8, '/' between components
  std::string bytes;
};

// The test parameter seeds random_, so each of the three seeds packs a different tree while each
// run stays repeatable.
class RoundTripTest : public TempFolderTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  // The extension and key are set so that the layer finds PKG/FIG.svp behind paths under PKG/FIG;
  // TearDown clears them again with nullptr.
  void SetUp() override {
    TempFolderTest::SetUp();
    random_.seed(GetParam());
    ArchivePathLayer::Initialize();
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::SetArchiveExtension("svp");
    archive::SetArchiveKeyString(SORVANE_ARCHIVE_KEY);
  }
  void TearDown() override {
    ArchivePathLayer::Terminate();
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::SetArchiveExtension(nullptr);
    archive::SetArchiveKeyString(nullptr);
    TempFolderTest::TearDown();
  }

  // The length is 1 to 14 characters from 65 letters, so "." and ".." can come up; MakeTree skips
  // them.
  std::string RandomName() {
    static const std::string kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.";
    std::string name;
    size_t length = 1 + random_() % 14;
    while (name.size() < length) {
      name += kLetters[random_() % kLetters.size()];
    }
    return name;
  }

  // One draw in four gives an empty file and one in four gives up to 99,999 noise bytes; the other
  // two give up to 199,999 text bytes followed by up to 63 noise bytes.
  std::string RandomContent() {
    switch (random_() % 4) {
      case 0:
        return "";
      case 1:
        return NoiseBytes(random_() % 100000, random_());
      default:
        return TextBytes(random_() % 200000) + NoiseBytes(random_() % 64, random_());
    }
  }

  // Names are unique without regard to case, as look-ups ignore it.
  void MakeTree(const std::string& folder, const std::string& prefix, int depth) {
    // "." and ".." are reserved in advance because they would name the folder itself or its
    // parent.
    std::set<std::string> taken{".", ".."};
    // Two to six tries; a name already taken is dropped, so a folder can end up with fewer
    // entries.
    int entries = 2 + random_() % 5;
    for (int i = 0; i < entries; ++i) {
      std::string name = RandomName();
      std::string lower = name;
      for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      // insert fails for a name that differs from an earlier one only in case, such as "aB" after
      // "Ab", and that try is skipped.
      if (!taken.insert(lower).second) {
        continue;
      }
      // One try in three becomes a folder while depth is below 3, so folders nest at most three
      // levels below FIG.
      if (depth < 3 && random_() % 3 == 0) {
        ASSERT_TRUE(sys::CreateFolder(folder + "/" + name));
        MakeTree(folder + "/" + name, prefix + name + "/", depth + 1);
      } else {
        AddFile(folder, prefix, name, RandomContent());
      }
    }
  }

  void AddFile(const std::string& folder, const std::string& prefix, const std::string& name,
               const std::string& bytes) {
    WriteBytes(folder + "/" + name, bytes);
    files_.push_back({prefix + name, bytes});
  }

  // Packs a random tree as PKG/FIG.svp and removes the folder, as the export does.
  void Pack() {
    // After this returns, the folder is gone, so opening "PKG/FIG/..." through the layer can
    // succeed only through the archive.
    ASSERT_TRUE(sys::CreateFolder(Path("PKG")));
    ASSERT_TRUE(sys::CreateFolder(Path("PKG/FIG")));
    MakeTree(Path("PKG/FIG"), "", 0);
    // Every tree holds this non-ASCII name; FromAMemoryImage must convert it with Utf8ToSjis to
    // find it.
    AddFile(Path("PKG/FIG"), "", "ソン図", TextBytes(999));
    if (GetParam() == 0) {
      AddFile(Path("PKG/FIG"), "", "big", NoiseBytes(kOver16MiB, 99));
    }
    ASSERT_EQ(archive::ArchiveWriter::EncodeFolder(Path("PKG/FIG"), Path("PKG/FIG.svp")), 0);
    ASSERT_TRUE(sys::DeleteFolderTree(Path("PKG/FIG")));
  }

  // Reads the whole file in pieces of random size, then checks random seeks.
  void CheckThroughLayer(const PackedFile& file, int async) {
    SCOPED_TRACE(file.path);
    kit::StreamHandle handle = ArchivePathLayer::Open(("PKG/FIG/" + file.path).c_str(), 0, 1, async);
    ASSERT_NE(handle, 0u);
    // IdleCheck is polled until it answers nonzero, so an asynchronous read is finished before its
    // count n is used to trim the piece.
    auto read = [&](size_t size) {
      std::string piece(size, '\0');
      size_t n = ArchivePathLayer::Read(&piece[0], 1, size, handle);
      while (ArchivePathLayer::IdleCheck(handle) == 0) {
      }
      piece.resize(n);
      return piece;
    };
    std::string whole;
    // The file is read in pieces of 1 to 70,000 bytes until a read comes back empty.
    for (std::string piece = read(1 + random_() % 70000); !piece.empty();
         piece = read(1 + random_() % 70000)) {
      whole += piece;
    }
    EXPECT_TRUE(whole == file.bytes) << whole.size() << " of " << file.bytes.size();
    EXPECT_EQ(ArchivePathLayer::Eof(handle), -1);
    const int64_t size = static_cast<int64_t>(file.bytes.size());
    for (int round = 0; round < 8; ++round) {
      // The target runs from 0 to the size inclusive, so a seek to the very end gets tested too.
      int64_t target = static_cast<int64_t>(random_() % (file.bytes.size() + 1));
      int origin = static_cast<int>(random_() % 3);
      // Turns the absolute target into an offset from the chosen origin: with a size of 1000 and a
      // target of 300, kSeekEnd gives an offset of -700.
      int64_t from = origin == kit::kSeekSet ? 0
                     : origin == kit::kSeekEnd ? size
                                               : ArchivePathLayer::Tell(handle);
      ASSERT_EQ(ArchivePathLayer::Seek(handle, target - from, origin), 0);
      ASSERT_EQ(ArchivePathLayer::Tell(handle), target);
      size_t asked = random_() % 5000;
      std::string piece = read(asked);
      // The read is clamped by the bytes left: at 900 of 1000, asking 300 gives 100, and at the
      // end it gives 0.
      ASSERT_EQ(piece.size(), std::min<size_t>(asked, file.bytes.size() - target));
      ASSERT_TRUE(piece == file.bytes.substr(target, piece.size())) << "at " << target;
    }
    EXPECT_EQ(ArchivePathLayer::Close(handle), 0);
  }

  std::mt19937 random_;
  std::vector<PackedFile> files_;
};

TEST_P(RoundTripTest, ThroughThePathLayerInEveryMode) {
  Pack();
  struct Mode {
    const char* what;
    int inMemory;
    int loadAsync;
    int streamAsync;
  };
  const Mode modes[] = {
      {"mapped", 0, 0, 0},
      {"mapped, asynchronous streams", 0, 0, 1},
      {"whole file", 1, 0, 0},
      {"whole file loaded asynchronously", 1, 1, 1},
  };
  const std::string archivePath = Path("PKG/FIG.svp");
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.what);
    // Every mode starts from a freshly initialized layer, so a reader cached by one mode cannot
    // serve the next.
    ArchivePathLayer::Terminate();
    ArchivePathLayer::Initialize();
    ArchivePathLayer::State().lastFolderLength = 0;
    archive::ArchiveCache& cache = ArchivePathLayer::State().cache;
    // -1 marks that no whole-file reader was opened for this mode.
    int primed = -1;
    if (mode.inMemory != 0) {
      // The layer itself maps its archives; a cached whole-file reader of the same path is
      // what its look-up then finds.
      primed = cache.Open(-1, archivePath, SORVANE_ARCHIVE_KEY, 1, mode.loadAsync);
      ASSERT_GE(primed, 0);
    }
    for (const PackedFile& file : files_) {
      CheckThroughLayer(file, mode.streamAsync);
    }
    // The cached reader must still be a whole-file reader after every read; Release gives back the
    // reference that Open took.
    if (primed >= 0) {
      EXPECT_EQ(cache.entries[primed]->reader.inMemory, 1);
      cache.Release(primed);
    }
  }
}

// Reads each entry from a copy of the archive held in memory, bypassing the entry streams: it
// finds the entry, then copies its body or decompresses it.
TEST_P(RoundTripTest, FromAMemoryImage) {
  Pack();
  const std::string original = ReadBytes(Path("PKG/FIG.svp"));
  std::string image = original;
  archive::ArchiveReader reader;
  ASSERT_EQ(reader.OpenFromMemory(&image[0], static_cast<uint32_t>(image.size()),
                                  SORVANE_ARCHIVE_KEY),
            0);
  for (const PackedFile& file : files_) {
    std::string entryPath;
    // FindFile takes the archive's Shift-JIS form of a path, so the UTF-8 paths of files_ are
    // converted first.
    ASSERT_TRUE(sys::Utf8ToSjis(file.path, entryPath));
    std::optional<archive::ArchiveFileEntry> entry = reader.FindFile(entryPath.c_str());
    ASSERT_TRUE(entry) << file.path;
    const uint8_t* body = reader.GetImage() + reader.BodyStart(*entry);
    std::string bytes(entry->size, '\0');
    if (reader.IsCompressed(*entry)) {
      // Decompression must give back exactly the entry's size; a stored entry is copied as it
      // stands.
      EXPECT_EQ(archive::ArchiveDecompress(body, entry->compressedSize,
                                           reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()),
                int64_t{entry->size});
    } else {
      std::memcpy(&bytes[0], body, bytes.size());
    }
    EXPECT_TRUE(bytes == file.bytes) << file.path;
  }
  reader.Close();
  // The image goes to OpenFromMemory as writable memory; after Close it must still equal the
  // file's bytes.
  EXPECT_TRUE(image == original);
}

// Three seeds give three trees; only seed 0 adds the file past 16 MiB.
INSTANTIATE_TEST_SUITE_P(Seeds, RoundTripTest, ::testing::Values(0u, 1u, 2u));

}  // namespace
