// The matcher's index: the distinct terms (its patterns) in byte order,
// with the slots that hold each, the start filter of the patterns, and
// tables that let a scan look up a position of a text by binary search
// among them. The automaton numbers its patterns in the same order, and
// takes the same start filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "recognition/term_automaton.h"
#include "recognition/term_hit.h"
#include "recognition/term_start_filter.h"
#include "recognition/term_table.h"

namespace tw::recognition {

class SortedPatterns {
 public:
  // The index of `terms` (by slot, well-formed UTF-8; slot 0 and empty
  // terms are not patterns). The table must outlive the index, unchanged.
  explicit SortedPatterns(const TermTable& terms);

  uint32_t count() const { return static_cast<uint32_t>(patterns_.size() - 1); }
  std::string_view Pattern(uint32_t index) const {
    return bytes_.substr(start_[index], patterns_[index].bytes);
  }
  uint32_t longest_bytes() const { return longest_bytes_; }
  size_t total_bytes() const { return total_bytes_; }
  const std::shared_ptr<const TermStartFilter>& start_filter() const { return start_filter_; }

  // Appends every occurrence of every pattern in `text` (below 2^32
  // bytes), looking up only the positions the start filter passes.
  void ScanDirectly(std::string_view text, std::vector<PatternEnd>& out) const;
  // Sorts `ends` by pattern and position and keeps the occurrences that
  // the search loop finds.
  void KeepSearchLoopOccurrences(std::vector<PatternEnd>& ends) const;
  // The hits of the kept occurrences in `text`, ordered by slot, then by
  // position.
  std::vector<TermHit> OrderBySlot(const std::vector<PatternEnd>& kept, std::string_view text, bool ascii) const;

  size_t MemoryBytes() const;

 private:
  struct PatternInfo {
    uint32_t bytes;       // UTF-8 length
    int32_t units;        // UTF-16 length
    int32_t slot;         // the lowest slot holding the pattern
    uint32_t more_slots;  // further slots: more_slots_[more_slots, next pattern's more_slots)
  };

  // The patterns that start at text[at], text being `size` bytes.
  void LookUp(const uint8_t* text, uint32_t at, uint32_t size, std::vector<PatternEnd>& out) const;

  std::string_view bytes_;               // the term table's
  std::vector<PatternInfo> patterns_;    // in byte order, plus a sentinel
  std::vector<uint32_t> start_;          // each pattern's place in bytes_
  std::vector<int32_t> more_slots_;
  uint32_t longest_bytes_ = 0;
  size_t total_bytes_ = 0;
  std::shared_ptr<const TermStartFilter> start_filter_;
  // For a lookup: the one-byte pattern of each byte (kNoPattern when none),
  // and where the patterns that begin with each pair of bytes start in
  // sorted order: pair p's are [pair_start_[p], pair_start_[p + 1]), so
  // that a lookup starts two bytes deep. A pair is numbered by its bytes'
  // classes, which follow byte order; class 0 stands for the bytes that
  // are neither first nor second in any pattern, whose pairs are empty. A
  // one-byte pattern is counted as itself and a NUL.
  static constexpr uint32_t kNoPattern = UINT32_MAX;
  static constexpr size_t kPairTableFrom = 1024;  // patterns
  uint32_t PairOf(uint8_t first, uint8_t second) const {
    return uint32_t{pair_class_[first]} * pair_classes_ + pair_class_[second];
  }
  uint32_t one_byte_pattern_[256];
  uint16_t pair_class_[256];
  uint32_t pair_classes_ = 1;
  std::vector<uint32_t> pair_start_;
};

}  // namespace tw::recognition
