// Finds the recognizer's terms in lower-cased text in one pass over the text.
//
// The result is exactly what the recognizer's per-term search loop gives:
// for each slot in ascending order, the occurrences of that slot's term from
// left to right, each search resuming just past the previous match (so one
// term's occurrences never overlap, while different terms' may). Terms match
// anywhere, also inside words; a term held by several slots is reported once
// per slot; empty terms never match.
//
// Matching is on UTF-8 bytes, which for valid UTF-8 is the same as matching
// on characters and on UTF-16 units. Invalid UTF-8, in a term or in the
// text, is first decoded as tw::automation::Utf8ToUtf16 decodes it (each
// maximal ill-formed subsequence becomes U+FFFD), so results always agree
// with matching the UTF-16 forms of the text and the terms.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/term_automaton.h"
#include "recognition/term_table.h"

namespace tw::recognition {

struct TermHit {
  int32_t slot;
  int32_t position;  // 1-based, in UTF-16 code units, as the Office host counts
  int32_t length;    // in UTF-16 code units

  friend bool operator==(const TermHit&, const TermHit&) = default;
};

// FindAll may be called from several threads at once.
//
// The automaton costs about as much to build as scanning four to six bytes
// of text per pattern byte without it, and many texts are short (a recognizer
// made for one paragraph, a command run on one line). So the matcher
// starts without it: until the text scanned in all calls reaches the
// direct-scan budget, every position of a text is looked up by binary
// search among the sorted patterns; the call that would pass the budget
// builds the automaton (once, whatever the threads) and every later call
// scans with it. Both give the same hits.
class TermMatcher {
 public:
  // terms[i] is the term of slot i, already lower-cased UTF-8; slot 0 is
  // not used. `direct_scan_budget` is the text bytes scanned without the
  // automaton; none given, it is set from the size of the patterns. Throws
  // std::length_error for term lists beyond about 2^30 bytes.
  explicit TermMatcher(const std::vector<std::string>& terms,
                       std::optional<size_t> direct_scan_budget = std::nullopt);
  // The same from a term table, which the matcher keeps.
  explicit TermMatcher(TermTable terms, std::optional<size_t> direct_scan_budget = std::nullopt);
  TermMatcher(const TermMatcher&) = delete;
  TermMatcher& operator=(const TermMatcher&) = delete;

  // All hits in `lowered_text` (already lower-cased UTF-8), ordered by slot,
  // then by position. Throws std::length_error for texts of 2^31 bytes or more.
  std::vector<TermHit> FindAll(std::string_view lowered_text) const;

  // The hits of FindAll(automation::LowercaseSimple(text)). ASCII text,
  // where lowering keeps every byte in place, is lowered and scanned a
  // block at a time instead of copied whole: a long text then costs only
  // its own memory.
  std::vector<TermHit> FindAllIgnoringCase(std::string_view text) const;
  // The block FindAllIgnoringCase lowers at a time.
  static constexpr size_t kCaseFoldBlockBytes = size_t{64} << 10;

  // The terms by slot, as given (ill-formed UTF-8 repaired).
  const TermTable& terms() const { return terms_by_slot_; }
  // Approximate heap memory held, the terms included.
  size_t MemoryBytes() const;
  // Whether the automaton has been built.
  bool HasAutomaton() const;

 private:
  struct TermInfo {
    uint32_t bytes;       // UTF-8 length
    int32_t units;        // UTF-16 length
    int32_t slot;         // the lowest slot holding the term
    uint32_t more_slots;  // further slots: more_slots_[more_slots, next term's more_slots)
  };

  // Sorts `ends` by term and position and keeps the occurrences that the
  // search loop finds.
  void KeepSearchLoopOccurrences(std::vector<PatternEnd>& ends) const;
  // Every occurrence of every pattern in `text`, found by binary search
  // among the sorted patterns at each position.
  void ScanDirectly(std::string_view text, std::vector<PatternEnd>& out) const;
  const TermAutomaton& Automaton() const;
  // Scans by automaton or directly, as the budget says; `text_size` is the
  // whole text's, of which `text` may be a part.
  bool ScanByAutomaton(size_t text_size) const;
  std::string_view Pattern(uint32_t index) const {
    return terms_by_slot_.bytes().substr(pattern_start_[index], terms_[index].bytes);
  }
  std::vector<TermHit> OrderBySlot(const std::vector<PatternEnd>& kept, std::string_view text,
                                   bool ascii) const;

  // Per distinct term, in the automaton's pattern order, plus a sentinel.
  std::vector<TermInfo> terms_;
  std::vector<int32_t> more_slots_;
  // The terms as given, in slot order, ill-formed UTF-8 repaired; each
  // distinct pattern's place in their bytes.
  TermTable terms_by_slot_;
  std::vector<uint32_t> pattern_start_;
  size_t pattern_bytes_ = 0;  // of the distinct patterns
  uint32_t longest_pattern_bytes_ = 0;
  // For the direct scan: the one-byte pattern of each byte (kNoPattern when
  // none), and where the patterns that begin with each pair of bytes
  // (first byte << 8 | second byte) start in sorted order: pair p's are
  // [pair_start_[p], pair_start_[p + 1]), so that a lookup starts two bytes
  // deep. A one-byte pattern is counted as itself and a NUL.
  static constexpr uint32_t kNoPattern = UINT32_MAX;
  static constexpr size_t kPairTableFrom = 1024;  // distinct patterns
  uint32_t one_byte_pattern_[256];
  std::vector<uint32_t> pair_start_;
  // Beside the pair table, where a pattern of two bytes or more may start:
  // bit (first two bytes) of short_starts_ for those of two or three
  // bytes, bit LongStartBit(first four bytes) of long_starts_ for longer
  // ones. A position that passes neither is not looked up.
  std::vector<uint64_t> short_starts_;
  std::vector<uint64_t> long_starts_;
  uint32_t long_starts_shift_ = 32;
  uint32_t LongStartBit(uint32_t first_four_bytes) const { return (first_four_bytes * 0x9E3779B1u) >> long_starts_shift_; }
  size_t direct_scan_budget_;
  mutable std::atomic<size_t> scanned_directly_{0};
  mutable std::once_flag automaton_built_;
  mutable std::unique_ptr<const TermAutomaton> automaton_;
  mutable std::atomic<bool> has_automaton_{false};
};

}  // namespace tw::recognition
