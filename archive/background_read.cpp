#include "archive/background_read.h"

#include "archive/plain_files.h"

namespace archive {

BackgroundRead::BackgroundRead(kit::StreamHandle file, int64_t position, uint8_t* buffer,
                               size_t size) {
  thread_ = std::thread([this, file, position, buffer, size] {
    const kit::StreamFunctions& plain = PlainFiles();
    if (plain.Seek(file, position, kit::kSeekSet) == 0) {
      bytesRead_ = ReadPlainBytes(file, buffer, size);
    }
    done_.store(true, std::memory_order_release);
  });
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
