/*
 * Writes a package archive from a tree of FixtureEntry values. Builder walks the tree depth first
 * and fills four buffers: the file bodies, the name table, the file-entry table and the directory
 * table. Build then puts a header in front and keys the result according to the version.
 * ClaimingArchive builds a plain stored archive and then rewrites its file entries so that each
 * one claims a compressed block.
 */
#include "tests/archive/fixture_archive.h"

#include <cstddef>
#include <cstring>

#include "archive/archive_compress.h"
#include "archive/archive_decoder.h"
#include "archive/archive_format.h"

namespace {

// Written as the root's parent and as the compressed size of entries that are stored uncompressed.
constexpr uint32_t kUnset = 0xFFFFFFFF;

template <typename T>
void Put(std::string& to, size_t at, T value) {
  // Put grows the string with zero bytes as needed, so fields can be written in any order past the
  // current end.
  if (to.size() < at + sizeof value) {
    to.resize(at + sizeof value, '\0');
  }
  std::memcpy(&to[at], &value, sizeof value);
}

bool IsLead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

class Builder {
 public:
  // Version 2 and above adds a compressed-size field to each entry (stride 44 instead of 40).
  // Version 4 and above adds a code-page field to the header (28 bytes instead of 24).
  explicit Builder(const FixtureOptions& options)
      : options_(options),
        stride_(options.version < 2 ? 40 : 44),
        headerSize_(options.version < 4 ? 24 : 28) {}

  std::string Build(const std::vector<FixtureEntry>& root) {
    // These four zero bytes give the root entry, whose name offset is 0, an empty name.
    names_.assign(4, '\0');
    PutFileEntry(0, 0, 0x10, 0, 0, 0, kUnset, 0);
    PutDirectory(0, 0, kUnset, static_cast<uint32_t>(root.size()), stride_);
    // Slot 0 holds the root entry, and the root's children take the slots that follow it, starting
    // at offset stride_.
    files_.resize(stride_ + stride_ * root.size(), '\0');
    AddBlock(root, 0, stride_);
    // Both table starts are measured from nameTableStart, and nameTableStart is the offset of the
    // name table in the output. For example, with header 28 and 96 bytes of bodies, the name table
    // starts at 124.
    layout_ = {headerSize_, stride_, static_cast<uint32_t>(headerSize_ + data_.size()),
               static_cast<uint32_t>(names_.size()),
               static_cast<uint32_t>(names_.size() + files_.size())};

    std::string header;
    Put<uint16_t>(header, 0, archive::kArchiveMagic);
    Put<uint16_t>(header, 2, options_.version);
    // The header stores the combined length of the three tables, which sit after the bodies.
    Put<uint32_t>(header, 4, static_cast<uint32_t>(names_.size() + files_.size() + dirs_.size()));
    Put<uint32_t>(header, 8, headerSize_);
    Put<uint32_t>(header, 12, layout_.nameTableStart);
    Put<uint32_t>(header, 16, layout_.fileTableStart);
    Put<uint32_t>(header, 20, layout_.directoryTableStart);
    if (options_.version >= 4) {
      Put<uint32_t>(header, 24, options_.codePage);
    }
    std::string tables = names_ + files_ + dirs_;
    // Version 5 keys the header and the tables separately, each starting at offset 0. Every other
    // version keys the whole output once.
    if (options_.version == 5) {
      archive::ArchiveKey::Apply(&header[0], header.size(), 0, options_.key);
      archive::ArchiveKey::Apply(&tables[0], tables.size(), 0, options_.key);
      return header + data_ + tables;  // bodies were keyed by their size as they were added
    }
    std::string whole = header + data_ + tables;
    archive::ArchiveKey::Apply(&whole[0], whole.size(), 0, options_.key);
    return whole;
  }

  FixtureLayout layout() const { return layout_; }

 private:
  void PutFileEntry(uint32_t at, uint32_t nameOffset, uint32_t attributes, uint64_t created,
                    uint64_t written, uint32_t dataOffset, uint32_t compressedSize,
                    uint32_t size) {
    Put<uint32_t>(files_, at, nameOffset);
    Put<uint32_t>(files_, at + 4, attributes);
    Put<uint64_t>(files_, at + 8, created);
    Put<uint64_t>(files_, at + 16, written);
    // The last write time fills both the field at 16 and the field at 24.
    Put<uint64_t>(files_, at + 24, written);
    Put<uint32_t>(files_, at + 32, dataOffset);
    Put<uint32_t>(files_, at + 36, size);
    if (stride_ == 44) {
      Put<uint32_t>(files_, at + 40, compressedSize);
    }
  }

  void PutDirectory(uint32_t at, uint32_t fileEntry, uint32_t parent, uint32_t count,
                    uint32_t first) {
    Put<uint32_t>(dirs_, at, fileEntry);
    Put<uint32_t>(dirs_, at + 4, parent);
    Put<uint32_t>(dirs_, at + 8, count);
    Put<uint32_t>(dirs_, at + 12, first);
  }

  uint32_t AddName(const std::string& name) {
    uint32_t at = static_cast<uint32_t>(names_.size());
    // The name is padded to whole 4-byte units and always keeps at least one zero byte. For
    // example, "bgm" takes 1 unit and "abcd" takes 2.
    uint32_t units = static_cast<uint32_t>((name.size() + 4) / 4);
    std::string search = name;
    uint16_t parity = 0;
    // The parity is a 16-bit sum of the name's bytes after ASCII lowercase letters are
    // upper-cased. A byte that IsLead accepts is added unchanged together with the byte that
    // follows it, and the following byte is skipped so it is never upper-cased. For example, "ab"
    // becomes "AB" with parity 0x41+0x42 = 0x83.
    for (size_t i = 0; i < search.size(); ++i) {
      auto b = static_cast<uint8_t>(search[i]);
      if (IsLead(b) && i + 1 < search.size()) {
        parity = static_cast<uint16_t>(parity + b + static_cast<uint8_t>(search[i + 1]));
        ++i;
        continue;
      }
      if (b >= 'a' && b <= 'z') {
        b = static_cast<uint8_t>(b - 0x20);
        search[i] = static_cast<char>(b);
      }
      parity = static_cast<uint16_t>(parity + b);
    }
    search.resize(units * 4, '\0');
    std::string disk = name;
    disk.resize(units * 4, '\0');
    // Each record is laid out as units, then parity, then the upper-cased form, then the form as
    // given, with both forms padded to units*4 bytes.
    Put<uint16_t>(names_, at, static_cast<uint16_t>(units));
    Put<uint16_t>(names_, at + 2, parity);
    names_ += search + disk;
    return at;
  }

  std::string StoredForm(const FixtureEntry& entry, bool& compressed) {
    // Versions below 2 have no compressed-size field, so the compress flag is ignored for them.
    compressed = entry.compress && options_.version >= 2;
    if (!compressed) {
      return entry.content;
    }
    std::string block(archive::ArchiveCompressBound(entry.content.size()), '\0');
    uint32_t size = archive::ArchiveCompress(reinterpret_cast<uint8_t*>(&block[0]),
                                             reinterpret_cast<const uint8_t*>(entry.content.data()),
                                             static_cast<uint32_t>(entry.content.size()));
    // The buffer starts at the compressor's worst-case bound and is then cut down to the size the
    // compressor actually wrote.
    block.resize(size);
    return block;
  }

  void AddBlock(const std::vector<FixtureEntry>& entries, uint32_t directory, uint32_t first) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const FixtureEntry& entry = entries[i];
      uint32_t slot = static_cast<uint32_t>(first + i * stride_);
      uint32_t nameOffset = AddName(entry.name);
      if (entry.isDirectory) {
        // A directory entry's data offset is the byte offset of that directory's record in dirs_.
        uint32_t own = static_cast<uint32_t>(dirs_.size());
        PutFileEntry(slot, nameOffset, 0x10, entry.creationTime, entry.lastWriteTime, own, kUnset,
                     0);
        // The children's slots are appended at the current end of files_ before the recursion.
        // This keeps each directory's children contiguous and lets the directory record name its
        // first slot.
        uint32_t block = static_cast<uint32_t>(files_.size());
        PutDirectory(own, slot, directory, static_cast<uint32_t>(entry.children.size()), block);
        files_.resize(block + stride_ * entry.children.size(), '\0');
        AddBlock(entry.children, own, block);
        continue;
      }
      bool compressed = false;
      std::string stored = StoredForm(entry, compressed);
      uint32_t size = static_cast<uint32_t>(entry.content.size());
      if (options_.version == 5) {
        // In version 5 each body is keyed on its own, with its decoded size passed as Apply's
        // third argument.
        archive::ArchiveKey::Apply(&stored[0], stored.size(), size, options_.key);
      }
      PutFileEntry(slot, nameOffset, 0x20, entry.creationTime, entry.lastWriteTime,
                   static_cast<uint32_t>(data_.size()),
                   compressed ? static_cast<uint32_t>(stored.size()) : kUnset, size);
      data_ += stored;
      // After each body the bodies are padded, so the next data offset is aligned.
      data_.resize(archive::RoundUpToArchiveAlignment(static_cast<uint32_t>(data_.size())), '\0');
    }
  }

  FixtureOptions options_;
  uint32_t stride_;
  uint32_t headerSize_;
  std::string data_;
  std::string names_;
  std::string files_;
  std::string dirs_;
  FixtureLayout layout_{};
};

}  // namespace

FixtureEntry FixtureFile(const std::string& name, const std::string& content, bool compress) {
  FixtureEntry entry;
  entry.name = name;
  entry.content = content;
  entry.compress = compress;
  return entry;
}

FixtureEntry FixtureFolder(const std::string& name, std::vector<FixtureEntry> children) {
  FixtureEntry entry;
  entry.name = name;
  entry.isDirectory = true;
  entry.children = std::move(children);
  return entry;
}

std::string BuildFixtureArchive(const std::vector<FixtureEntry>& root,
                                const FixtureOptions& options) {
  return Builder(options).Build(root);
}

FixtureLayout DescribeFixture(const std::vector<FixtureEntry>& root,
                              const FixtureOptions& options) {
  Builder builder(options);
  // The layout comes from a second build of the same tree, since BuildFixtureArchive returns only
  // the bytes.
  builder.Build(root);
  return builder.layout();
}

std::string ClaimingArchive(uint32_t claim, uint32_t parts, Bodies bodies,
                            std::optional<uint32_t> reach) {
  // This is the ceiling of reach divided by the most bytes a single byte can decode to, which
  // gives the fewest literal bytes that could still reach that length.
  uint64_t tokens = (uint64_t{reach.value_or(claim)} + archive::kArchiveMostDecodedPerByte - 1) /
                    archive::kArchiveMostDecodedPerByte;
  const uint32_t blockSize = static_cast<uint32_t>(archive::kArchiveBlockHeadSize + tokens);
  std::string block(blockSize, 'A');
  Put(block, 0, archive::ArchiveCompressedBlock{claim, blockSize, 0xFF});
  std::vector<FixtureEntry> root;
  for (uint32_t part = 0; part < parts; ++part) {
    // With kShared, only the first file carries the block, and the later files are empty until
    // their entries are pointed at it.
    const bool ownBody = part == 0 || bodies == Bodies::kOwn;
    root.push_back(FixtureFile(parts == 1 ? "bgm" : "bgm" + std::to_string(part + 1),
                               ownBody ? block : std::string()));
  }
  const FixtureOptions options;
  std::string bytes = BuildFixtureArchive(root, options);
  const FixtureLayout layout = DescribeFixture(root, options);
  // The entries were written stored, with the block as their bytes: they become the block's.
  archive::ArchiveKey::Apply(&bytes[0], bytes.size(), 0, options.key);
  // This skips the root's own entry, whose slot comes first, to reach the first of the root's
  // children.
  const size_t first = layout.nameTableStart + layout.fileTableStart + layout.entryStride;
  auto* table = reinterpret_cast<uint8_t*>(&bytes[first]);
  const auto shared = archive::LoadRecord<archive::ArchiveFileEntry>(table);
  for (uint32_t part = 0; part < parts; ++part) {
    uint8_t* at = table + size_t{part} * layout.entryStride;
    auto entry = archive::LoadRecord<archive::ArchiveFileEntry>(at);
    // Every entry is given the claimed decoded size and the block's length as its compressed size.
    // With kShared, every entry also takes the first entry's data offset.
    entry.dataOffset = bodies == Bodies::kShared ? shared.dataOffset : entry.dataOffset;
    entry.size = claim;
    entry.compressedSize = blockSize;
    archive::StoreRecord(at, entry);
  }
  // The edits are made between two Apply calls with the same arguments Build used for the whole
  // output under the default options.
  archive::ArchiveKey::Apply(&bytes[0], bytes.size(), 0, options.key);
  return bytes;
}
