// Positions are 32-bit in every file, and a work file may hold any such value: a position moved
// by an offset stops at the ends of that range instead of wrapping round to the other side.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace package {

constexpr int32_t ShiftedPosition(int32_t position, int64_t offset) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{position} + offset,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace package
