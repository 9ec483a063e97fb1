#include "package/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/files.h"

namespace package {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string EncodeTextMode(const void* record, size_t size) {
  const char* in = static_cast<const char*>(record);
  const char* end = in + size;
  std::string disk;
  disk.reserve(size + size / 16);
  // Whole runs between line feeds are copied at once; records are mostly free of them.
  while (in < end) {
    const char* lf = static_cast<const char*>(std::memchr(in, kLineFeed, static_cast<size_t>(end - in)));
    const char* runEnd = lf != nullptr ? lf : end;
    disk.append(in, static_cast<size_t>(runEnd - in));
    if (lf == nullptr) {
      break;
    }
    disk += kCarriageReturn;
    disk += kLineFeed;
    in = lf + 1;
  }
  return disk;
}

size_t DecodeTextMode(std::string_view disk, void* record, size_t size) {
  char* out = static_cast<char*>(record);
  size_t filled = 0;
  size_t pos = 0;
  while (filled < size && pos < disk.size()) {
    size_t cr = disk.find(kCarriageReturn, pos);
    size_t run = (cr == std::string_view::npos ? disk.size() : cr) - pos;
    run = run < size - filled ? run : size - filled;
    std::memcpy(out + filled, disk.data() + pos, run);
    filled += run;
    pos += run;
    if (filled == size || pos == disk.size()) {
      break;
    }
    // At a carriage return: a pair becomes one line feed, a lone one stays.
    bool pair = pos + 1 < disk.size() && disk[pos + 1] == kLineFeed;
    out[filled++] = pair ? kLineFeed : kCarriageReturn;
    pos += pair ? 2 : 1;
  }
  return filled;
}

bool ReadRecordStream(std::FILE* file, void* record, size_t size, size_t* filled) {
  // Every record byte takes at most two disk bytes, so more than this is never decoded.
  std::string disk(2 * size, '\0');
  size_t got = std::fread(disk.data(), 1, disk.size(), file);
  if (std::ferror(file) != 0) {
    return false;
  }
  disk.resize(got);
  size_t reached = DecodeTextMode(disk, record, size);
  if (filled != nullptr) {
    *filled = reached;
  }
  return true;
}

bool ReadRecordFile(const std::string& path, void* record, size_t size) {
  std::FILE* file = sys::OpenRegularStream(path);
  if (file == nullptr) {
    return false;
  }
  bool ok = ReadRecordStream(file, record, size);
  std::fclose(file);
  return ok;
}

bool WriteRecordFile(const std::string& path, const void* record, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return false;
  }
  std::string disk = EncodeTextMode(record, size);
  bool ok = WriteAll(fd, disk.data(), disk.size());
  // A full disk may only show when the data is flushed at close.
  ok = close(fd) == 0 && ok;
  return ok;
}

bool ReplaceRecordFile(const std::string& path, const void* record, size_t size) {
  return sys::ReplaceFile(path, EncodeTextMode(record, size));
}

}  // namespace package
