// A FIFO where a file should be, and a deadline that keeps a test from waiting on it for good:
// past the deadline the FIFO is opened and closed from another thread, which ends any open or
// read that waits on it, so a hang fails the test instead of blocking ctest.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Generous for a loaded machine; a program that never waits on the FIFO ends far sooner.
constexpr std::chrono::seconds kFifoDeadline{30};

inline bool MakeFifo(const std::string& path) {
  return mkfifo(path.c_str(), 0666) == 0;
}

inline bool IsFifo(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Runs `act`; false when it was still running at the deadline and had to be released.
inline bool EndsBeforeDeadline(const std::string& fifo, const std::function<void()>& act) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool released = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, kFifoDeadline, [&] { return done; })) {
      return;
    }
    released = true;
    // Each round lets one waiting open or read go on; the act may wait several times.
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
      int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        close(fd);
      }
    }
  });
  act();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  ended.notify_one();
  watchdog.join();
  return !released;
}
