// The file chooser answered by the test: queued paths in turn, then a cancel.
#pragma once
#include <deque>
#include <string>

#include "system/file_chooser.h"

inline std::deque<std::string>& Answers() {
  static std::deque<std::string> answers;
  return answers;
}

inline bool Answer(const sys::FileChooserRequest&, std::string& path) {
  path.clear();
  if (Answers().empty()) {
    return false;
  }
  path = Answers().front();
  Answers().pop_front();
  return true;
}
