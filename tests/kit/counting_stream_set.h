// A stream set that counts the calls made to it and opens "virtual:NAME" as the sample file NAME,
// a path that only this set knows: whatever loads it cannot have gone around the table.
#pragma once
#include <string>

#include "kit/kit.h"
#include "tests/samples/sample_folder.h"

struct StreamCalls {
  int opens = 0;
  int reads = 0;
  int closes = 0;
};

inline StreamCalls& CountedCalls() {
  static StreamCalls calls;
  return calls;
}

inline const kit::StreamFunctions& CountingStreamSet() {
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions counting = kit::PlainFileSet();
    counting.Open = [](const char* path, int useCache, int blockRead, int async) {
      ++CountedCalls().opens;
      std::string name = path;
      const std::string prefix = "virtual:";
      if (name.compare(0, prefix.size(), prefix) != 0) {
        return kit::StreamHandle{0};
      }
      std::string real = samples::Path(name.substr(prefix.size()));
      return kit::PlainFileSet().Open(real.c_str(), useCache, blockRead, async);
    };
    counting.Read = [](void* buffer, size_t size, size_t count, kit::StreamHandle handle) {
      ++CountedCalls().reads;
      return kit::PlainFileSet().Read(buffer, size, count, handle);
    };
    counting.Close = [](kit::StreamHandle handle) {
      ++CountedCalls().closes;
      return kit::PlainFileSet().Close(handle);
    };
    return counting;
  }();
  return set;
}

// Installs the counting set for the life of the object, from zero counts.
class CountingStreams {
 public:
  CountingStreams() {
    CountedCalls() = StreamCalls();
    kit::SetStreamFunctions(&CountingStreamSet());
  }
  ~CountingStreams() { kit::SetStreamFunctions(nullptr); }
  const StreamCalls& calls() const { return CountedCalls(); }
};
