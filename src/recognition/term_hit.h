// One tag the recognizer marks: a term's slot and where it lies in the text.
#pragma once

#include <cstdint>

namespace tw::recognition {

struct TermHit {
  int32_t slot;
  int32_t position;  // 1-based, in UTF-16 code units, as the Office host counts
  int32_t length;    // in UTF-16 code units

  friend bool operator==(const TermHit&, const TermHit&) = default;
};

}  // namespace tw::recognition
