#include "archive/background_read.h"

#include <system_error>

#include "archive/plain_files.h"

namespace archive {

BackgroundRead::BackgroundRead(kit::StreamHandle file, int64_t position, uint8_t* buffer,
                               size_t size) {
  try {
    thread_ = std::thread([this, file, position, buffer, size] { Read(file, position, buffer, size); });
  } catch (const std::system_error&) {
    // A system that refuses the thread (no memory for its stack) gets the read here and now: the
    // poll then finds it done, where the refusal would have ended the viewer.
    Read(file, position, buffer, size);
  }
}

void BackgroundRead::Read(kit::StreamHandle file, int64_t position, uint8_t* buffer, size_t size) {
  const kit::StreamFunctions& plain = PlainFiles();
  if (plain.Seek(file, position, kit::kSeekSet) == 0) {
    bytesRead_ = ReadPlainBytes(file, buffer, size);
  }
  done_.store(true, std::memory_order_release);
}

BackgroundRead::~BackgroundRead() {
  Finish();
}

bool BackgroundRead::Done() const {
  return done_.load(std::memory_order_acquire);
}

size_t BackgroundRead::Finish() {
  if (thread_.joinable()) {
    thread_.join();
  }
  return bytesRead_;
}

}  // namespace archive
