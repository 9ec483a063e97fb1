// Work items that run on a few threads and are finished on the caller's thread in the order in
// which they were added, with the memory they hold and their number bounded.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace archive {

class OrderedWork {
 public:
  // With one thread or none every item runs at once on the caller's thread, right before its
  // finish. `memoryBudget` bytes may be held by the items added and not yet finished, and at most
  // `itemLimit` of them may wait; a single item above the budget still runs, alone.
  OrderedWork(uint32_t threads, size_t memoryBudget, size_t itemLimit);
  // Items not yet started are dropped; those running are waited for.
  ~OrderedWork();
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Adds an item whose `run` (none: nothing to run) holds about `memory` bytes until its `finish`
  // has run on this thread; `run` is told which thread runs it, from 0 to Threads() - 1. Earlier
  // items are finished first as far as the bounds need. False once a finish has failed: that
  // finish's errno stands, and nothing further is finished. What an item's run throws, on
  // whichever thread, is thrown here when the item would be finished, in order; the work then
  // counts as failed.
  bool Add(size_t memory, std::function<void(uint32_t thread)> run, std::function<bool()> finish);
  // Finishes every item added so far, in order; false, or throws, as Add.
  bool FinishAll();
  // The threads that run items, the caller's counted when it runs them itself.
  uint32_t Threads() const;

 private:
  struct Item {
    std::future<void> ran;
    std::function<bool()> finish;
    size_t memory;
  };

  bool FinishFront();
  bool FrontHasRun() const;
  void Work(uint32_t thread);

  const size_t memoryBudget_;
  const size_t itemLimit_;
  std::deque<Item> items_;
  size_t memoryHeld_ = 0;
  bool failed_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void(uint32_t)>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace archive
