#include "archive/ordered_work.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>

namespace archive {

OrderedWork::OrderedWork(uint32_t threads, size_t memoryBudget, size_t itemLimit)
    : memoryBudget_(memoryBudget), itemLimit_(itemLimit) {
  if (threads <= 1) {
    return;
  }
  // With fewer threads than asked the work only takes longer; with none it runs here.
  try {
    for (uint32_t i = 0; i < threads; ++i) {
      threads_.emplace_back(&OrderedWork::Work, this, i);
    }
  } catch (const std::exception&) {
  }
}

OrderedWork::~OrderedWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

uint32_t OrderedWork::Threads() const { return std::max<uint32_t>(1, static_cast<uint32_t>(threads_.size())); }

void OrderedWork::Work(uint32_t thread) {
  for (;;) {
    std::packaged_task<void(uint32_t)> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) {
        return;
      }
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    task(thread);
  }
}

bool OrderedWork::FrontHasRun() const {
  const std::future<void>& ran = items_.front().ran;
  return !ran.valid() || ran.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool OrderedWork::FinishFront() {
  Item item = std::move(items_.front());
  items_.pop_front();
  memoryHeld_ -= item.memory;
  // Failed until the item has finished: an exception of its run or its finish leaves it so.
  failed_ = true;
  if (item.ran.valid()) {
    item.ran.get();
  }
  failed_ = !item.finish();
  return !failed_;
}

bool OrderedWork::Add(size_t memory, std::function<void(uint32_t)> run, std::function<bool()> finish) {
  if (failed_) {
    return false;
  }
  // The caller's errno is its own: finishing earlier items on its way must not change it.
  const int callerError = errno;
  while (!items_.empty() &&
         (FrontHasRun() || memoryHeld_ + memory > memoryBudget_ || items_.size() >= itemLimit_)) {
    if (!FinishFront()) {
      return false;
    }
  }
  Item item{{}, std::move(finish), memory};
  if (run) {
    // Run here or on a thread, what it throws is kept for its finish.
    std::packaged_task<void(uint32_t)> task(std::move(run));
    item.ran = task.get_future();
    if (threads_.empty()) {
      task(0);
    } else {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(task));
      }
      wake_.notify_one();
    }
  }
  memoryHeld_ += memory;
  items_.push_back(std::move(item));
  if (threads_.empty()) {
    return FinishAll();
  }
  errno = callerError;
  return true;
}

bool OrderedWork::FinishAll() {
  if (failed_) {
    return false;
  }
  const int callerError = errno;
  while (!items_.empty()) {
    if (!FinishFront()) {
      return false;
    }
  }
  errno = callerError;
  return true;
}

}  // namespace archive
