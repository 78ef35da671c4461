// The generated lower-case table behind SimpleLowercase (internal to the
// runtime; tools/gen_case_table.py writes its definition).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::automation::detail {

// Maps first, first + stride, ... (count code points) to each plus delta.
// Ranges are sorted by first and do not overlap.
struct LowercaseRange {
  uint32_t first;
  uint16_t count;
  uint16_t stride;
  int32_t delta;
};

extern const LowercaseRange kLowercaseRanges[];
extern const size_t kLowercaseRangeCount;

}  // namespace tw::automation::detail
