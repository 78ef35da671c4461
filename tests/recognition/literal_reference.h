// The recognizer's term search exactly as the original per-term loop runs
// it: for each slot in ascending order, an ordinal InStr search from
// position 1, resuming at (match position + term length) after each match.
// It costs terms x text per call; tests and benchmarks use it as the
// reference that TermMatcher must agree with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/term_matcher.h"

namespace tw::recognition::reference {

// InStr(start, text, term, vbBinaryCompare): 1-based position, 0 when absent.
inline int64_t InStr(int64_t start, std::u16string_view text, std::u16string_view term) {
  const size_t found = text.find(term, static_cast<size_t>(start - 1));
  return found == std::u16string_view::npos ? 0 : static_cast<int64_t>(found) + 1;
}

// terms[i] is slot i's term (slot 0 unused); text and terms already
// lower-cased.
inline std::vector<TermHit> LiteralRecognize(std::u16string_view lowered_text,
                                             const std::vector<std::u16string>& terms) {
  std::vector<TermHit> hits;
  for (size_t slot = 1; slot < terms.size(); ++slot) {
    const std::u16string_view term = terms[slot];
    const auto length = static_cast<int64_t>(term.size());
    for (int64_t position = InStr(1, lowered_text, term); position > 0 && length != 0;
         position = InStr(position + length, lowered_text, term)) {
      hits.push_back(TermHit{static_cast<int32_t>(slot), static_cast<int32_t>(position),
                             static_cast<int32_t>(length)});
    }
  }
  return hits;
}

}  // namespace tw::recognition::reference
