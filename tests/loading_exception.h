// For the tests of an exception while loading: a stream set whose every open throws, as an
// allocation would fail while a file is being opened, and a box recorder that a death test's
// parent can read.
#pragma once
#include <cstdio>
#include <string>
#include <type_traits>

#include "kit/kit.h"

template <typename Exception>
const kit::StreamFunctions& ThrowingStreamSet() {
  static const kit::StreamFunctions set = [] {
    kit::StreamFunctions throwing = kit::PlainFileSet();
    throwing.Open = [](const char* path, int, int, int) -> kit::StreamHandle {
      if constexpr (std::is_default_constructible_v<Exception>) {
        throw Exception();
      } else {
        throw Exception(path);
      }
    };
    return throwing;
  }();
  return set;
}

// Writes "[caption] text#" to stderr.
inline void PrintBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "[%s] %s#\n", caption.c_str(), text.c_str());
}
