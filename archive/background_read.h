// One read of a plain file that runs on a thread of its own, so that an asynchronous open or
// read returns at once and a later poll collects the bytes.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "kit/kit.h"

namespace archive {

class BackgroundRead {
 public:
  // Reads `size` bytes at `position` of `file` into `buffer`. Nobody else may use the file or
  // the buffer until Finish has returned.
  BackgroundRead(kit::StreamHandle file, int64_t position, uint8_t* buffer, size_t size);
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;

  bool Done() const;
  // Waits for the read and answers the number of bytes it placed.
  size_t Finish();

 private:
  void Read(kit::StreamHandle file, int64_t position, uint8_t* buffer, size_t size);

  std::atomic<bool> done_{false};
  size_t bytesRead_ = 0;
  std::thread thread_;
};

}  // namespace archive
