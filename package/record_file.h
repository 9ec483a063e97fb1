// Whole-record files stored the way a text-mode stream stores them: each 0x0A byte of the
// record is written as 0x0D 0x0A, and each 0x0D 0x0A pair is read back as 0x0A.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace package {

// The record bytes as they go to disk.
std::string EncodeTextMode(const void* record, size_t size);
// Fills the record from disk bytes until either runs out; a lone 0x0D is kept. Returns the
// number of record bytes filled; the bytes after them keep what they held.
size_t DecodeTextMode(std::string_view disk, void* record, size_t size);

// False when the file cannot be opened or read; the record is then untouched. A short file
// fills only the beginning of the record.
bool ReadRecordFile(const std::string& path, void* record, size_t size);
// The same from a stream open for reading, which stays open; `filled`, when given, receives the
// number of record bytes that the file reached.
bool ReadRecordStream(std::FILE* file, void* record, size_t size, size_t* filled = nullptr);
// Creates or empties the file and writes the record. False when it cannot be opened or written.
bool WriteRecordFile(const std::string& path, const void* record, size_t size);
// Writes the record into a new file beside `path` and renames it over `path` only when whole,
// so a failure (false, errno telling why) leaves any old file as it was.
bool ReplaceRecordFile(const std::string& path, const void* record, size_t size);

template <typename Record>
bool ReadRecordFile(const std::string& path, Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>, "a record is a plain byte image");
  return ReadRecordFile(path, &record, sizeof record);
}

template <typename Record>
bool WriteRecordFile(const std::string& path, const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>, "a record is a plain byte image");
  return WriteRecordFile(path, &record, sizeof record);
}

template <typename Record>
bool ReplaceRecordFile(const std::string& path, const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>, "a record is a plain byte image");
  return ReplaceRecordFile(path, &record, sizeof record);
}

}  // namespace package
