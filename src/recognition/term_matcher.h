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

#include "recognition/sorted_patterns.h"
#include "recognition/term_automaton.h"
#include "recognition/term_hit.h"
#include "recognition/term_table.h"

namespace tw::recognition {

// FindAll may be called from several threads at once.
//
// Many texts are short (a recognizer made for one paragraph, a command run
// on one line), and the structures that make long texts fast cost time to
// build. So the matcher builds them only as its texts pay for them: while
// all texts so far come to a few bytes, each term is looked for by the
// search loop itself; after that, the first call sorts the terms, and until
// the text scanned in all calls reaches the direct-scan budget every
// position is looked up by binary search among them; the call that would
// pass the budget builds the automaton (once, whatever the threads), which
// costs about as much as scanning four to six bytes of text per term byte,
// and every later call scans with it. All give the same hits.
class TermMatcher {
 public:
  // terms[i] is the term of slot i, already lower-cased UTF-8; slot 0 is
  // not used. `direct_scan_budget` is the text bytes scanned without the
  // automaton; none given, it is set from the size of the terms.
  // `term_by_term_budget` is the text bytes matched term by term; none
  // given, kTermByTermBytes when the direct-scan budget is not given
  // either, else 0. Throws std::length_error for term lists beyond about
  // 2^30 bytes.
  explicit TermMatcher(const std::vector<std::string>& terms,
                       std::optional<size_t> direct_scan_budget = std::nullopt,
                       std::optional<size_t> term_by_term_budget = std::nullopt);
  // The same from a term table, which the matcher keeps.
  explicit TermMatcher(TermTable terms, std::optional<size_t> direct_scan_budget = std::nullopt,
                       std::optional<size_t> term_by_term_budget = std::nullopt);
  // Sorting the terms costs about as much as looking for each of them in a
  // text of this many bytes.
  static constexpr size_t kTermByTermBytes = 16;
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
  const TermTable& terms() const { return terms_; }
  // Approximate heap memory held, the terms included.
  size_t MemoryBytes() const;
  // Whether the terms have been sorted, and the automaton built.
  bool HasSortedTerms() const { return has_sorted_.load(std::memory_order_acquire); }
  bool HasAutomaton() const;

 private:
  const SortedPatterns& Sorted() const;
  const TermAutomaton& Automaton() const;
  // Whether a text of `text_size` bytes is still matched term by term.
  bool TermByTermFits(size_t text_size) const;
  std::vector<TermHit> FindTermByTerm(std::string_view text, bool ascii) const;
  // Scans by automaton or directly, as the budget says; `text_size` is the
  // whole text's, of which `text` may be a part.
  bool ScanByAutomaton(size_t text_size) const;

  TermTable terms_;
  size_t term_by_term_budget_;
  mutable std::atomic<size_t> term_by_term_used_{0};
  size_t direct_scan_budget_;
  mutable std::atomic<size_t> scanned_directly_{0};
  mutable std::once_flag sorted_built_;
  mutable std::unique_ptr<const SortedPatterns> sorted_;
  mutable std::atomic<bool> has_sorted_{false};
  mutable std::once_flag automaton_built_;
  mutable std::unique_ptr<const TermAutomaton> automaton_;
  mutable std::atomic<bool> has_automaton_{false};
};

}  // namespace tw::recognition
