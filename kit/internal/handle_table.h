// The kit's resources (pictures, fonts, sounds, key inputs) by plain integer handles.
#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace kit {

template <typename Resource>
class HandleTable {
 public:
  // The new handle; a freed slot is used again.
  int Add(std::unique_ptr<Resource> resource) {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
      if (slots_[slot] == nullptr) {
        slots_[slot] = std::move(resource);
        return static_cast<int>(slot);
      }
    }
    slots_.push_back(std::move(resource));
    return static_cast<int>(slots_.size() - 1);
  }

  // nullptr for a handle that names nothing.
  Resource* Get(int handle) const {
    if (handle < 0 || static_cast<size_t>(handle) >= slots_.size()) {
      return nullptr;
    }
    return slots_[static_cast<size_t>(handle)].get();
  }

  bool Remove(int handle) {
    if (Get(handle) == nullptr) {
      return false;
    }
    slots_[static_cast<size_t>(handle)].reset();
    return true;
  }

  void Clear() { slots_.clear(); }

  // How many handles name a resource now.
  int Count() const {
    int count = 0;
    for (const std::unique_ptr<Resource>& slot : slots_) {
      count += slot != nullptr ? 1 : 0;
    }
    return count;
  }

 private:
  std::vector<std::unique_ptr<Resource>> slots_;
};

}  // namespace kit
