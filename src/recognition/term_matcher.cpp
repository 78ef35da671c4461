/*
 * Finds where terms occur in a text, using whichever of three ways the text seen so far has paid
 * for. The constructor repairs and bounds the terms. FindAll repairs the text, then either
 * searches term by term or collects pattern ends by direct scan or automaton, which SortedPatterns
 * reduces and orders by slot. FindAllIgnoringCase feeds those last two steps from lowered blocks.
 * Const calls share lazily built structures and byte counts, hence call_once and atomics.
 */
#include "recognition/term_matcher.h"

#include <algorithm>
#include <stdexcept>

#include "automation/unicode.h"
#include "recognition/text_measures.h"

namespace tw::recognition {
namespace {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = automation::WellFormedUtf8Length(text.substr(i));
    // Length 0 means no well-formed sequence starts here; going on would also leave i where it is
    // forever.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Decodes invalid sequences exactly as the UTF-16 conversion does.
std::string RepairUtf8(std::string_view text) {
  return automation::Utf16ToUtf8(automation::Utf8ToUtf16(text));
}

// `terms` with every term that is not well-formed UTF-8 replaced by its
// repaired form.
TermTable Repaired(TermTable terms) {
  if (IsAscii(terms.bytes())) return terms;
  bool any_repaired = false;
  for (const std::string_view term : terms) any_repaired = any_repaired || !IsWellFormedUtf8(term);
  if (!any_repaired) return terms;
  // Repair can change a term's length (one stray byte becomes the three bytes of U+FFFD), so the
  // table is rebuilt. Every term is appended in order, empty ones too, which keeps the slot
  // numbers.
  TermTable repaired;
  for (const std::string_view term : terms) {
    if (IsWellFormedUtf8(term)) {
      repaired.Append(term);
    } else {
      repaired.Append(RepairUtf8(term));
    }
  }
  return repaired;
}

}  // namespace

TermMatcher::TermMatcher(const std::vector<std::string>& terms, std::optional<size_t> direct_scan_budget,
                         std::optional<size_t> term_by_term_budget)
    : TermMatcher(TermTable(terms), direct_scan_budget, term_by_term_budget) {}

TermMatcher::TermMatcher(TermTable terms, std::optional<size_t> direct_scan_budget,
                         std::optional<size_t> term_by_term_budget)
    : terms_(Repaired(std::move(terms))) {
  // Hits carry slots as int32_t.
  if (terms_.size() > size_t{INT32_MAX}) throw std::length_error("too many terms");
  if (terms_.bytes().size() >= size_t{1} << 30) throw std::length_error("term list too large");
  // Measured from 1,000 to 32,764 terms, building the automaton costs as
  // much as scanning directly four to six bytes of text per term byte.
  direct_scan_budget_ = direct_scan_budget.value_or(4 * terms_.bytes().size());
  term_by_term_budget_ = term_by_term_budget.value_or(direct_scan_budget ? 0 : kTermByTermBytes);
}

const SortedPatterns& TermMatcher::Sorted() const {
  std::call_once(sorted_built_, [this] {
    sorted_ = std::make_unique<const SortedPatterns>(terms_);
    // Set only after sorted_ is assigned: a thread that reads true with acquire may then use the
    // pointer without call_once, as MemoryBytes does.
    has_sorted_.store(true, std::memory_order_release);
  });
  return *sorted_;
}

const TermAutomaton& TermMatcher::Automaton() const {
  std::call_once(automaton_built_, [this] {
    // Sorted() has its own once_flag, so calling it inside this call_once cannot deadlock.
    // Patterns are passed in sorted order, so the automaton's numbering follows the sorted index.
    const SortedPatterns& sorted = Sorted();
    std::vector<std::string_view> patterns;
    patterns.reserve(sorted.count());
    for (uint32_t index = 0; index < sorted.count(); ++index) patterns.push_back(sorted.Pattern(index));
    // The index's start filter is of the same patterns: built once for both.
    automaton_ = std::make_unique<const TermAutomaton>(patterns, sorted.start_filter());
    has_automaton_.store(true, std::memory_order_release);
  });
  return *automaton_;
}

bool TermMatcher::HasAutomaton() const { return has_automaton_.load(std::memory_order_acquire); }

bool TermMatcher::TermByTermFits(size_t text_size) const {
  if (HasSortedTerms()) return false;
  const size_t used = term_by_term_used_.load(std::memory_order_relaxed);
  // With a budget of 16 and 10 used, a text of 6 bytes fits and one of 7 does not. Concurrent
  // calls can push the count past the budget; min then leaves 0 instead of wrapping around.
  return text_size <= term_by_term_budget_ - std::min(used, term_by_term_budget_);
}

// Each term's occurrences by the search loop itself, slot by slot.
std::vector<TermHit> TermMatcher::FindTermByTerm(std::string_view text, bool ascii) const {
  std::vector<TermHit> hits;
  for (size_t slot = 1; slot < terms_.size(); ++slot) {
    const std::string_view term = terms_[slot];
    // An empty term would match without moving the search forward, so the loop below would never
    // end.
    if (term.empty() || term.size() > text.size()) continue;
    // Resuming past the match finds "aa" in "aaaa" at 0 and 2, not at 1.
    for (size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + term.size())) {
      // In ASCII text bytes and UTF-16 units coincide. Otherwise the prefix is counted: after a
      // two-byte "é", byte offset 2 is one unit, so position 2.
      const uint32_t before = ascii ? static_cast<uint32_t>(at) : Utf16Units(text.substr(0, at));
      hits.push_back(TermHit{static_cast<int32_t>(slot), static_cast<int32_t>(before) + 1,
                             static_cast<int32_t>(Utf16Units(term))});
    }
  }
  return hits;
}

std::vector<TermHit> TermMatcher::FindAll(std::string_view lowered_text) const {
  std::string_view text = lowered_text;
  const bool ascii = IsAscii(text);
  // Declared out here because text may view it until the function returns.
  std::string repaired;
  if (!ascii && !IsWellFormedUtf8(text)) {
    repaired = RepairUtf8(text);
    text = repaired;
  }
  // Checked after the repair, which can lengthen the text.
  if (text.size() > size_t{INT32_MAX}) throw std::length_error("text too long to match");
  if (TermByTermFits(text.size())) {
    term_by_term_used_.fetch_add(text.size(), std::memory_order_relaxed);
    return FindTermByTerm(text, ascii);
  }

  const SortedPatterns& sorted = Sorted();
  std::vector<PatternEnd> ends;
  ends.reserve(32);
  if (ScanByAutomaton(text.size())) {
    Automaton().Scan(text, ends);
  } else {
    sorted.ScanDirectly(text, ends);
  }
  if (ends.empty()) return {};
  sorted.KeepSearchLoopOccurrences(ends);
  return sorted.OrderBySlot(ends, text, ascii);
}

bool TermMatcher::ScanByAutomaton(size_t text_size) const {
  if (HasAutomaton()) return true;
  const size_t scanned = scanned_directly_.load(std::memory_order_relaxed);
  // With a budget of 4,000 and 3,000 scanned, a text of 1,000 bytes is still scanned directly; one
  // of 1,001 goes to the automaton and is not counted.
  if (text_size > direct_scan_budget_ - std::min(scanned, direct_scan_budget_)) return true;
  scanned_directly_.fetch_add(text_size, std::memory_order_relaxed);
  return false;
}

std::vector<TermHit> TermMatcher::FindAllIgnoringCase(std::string_view text) const {
  // Outside ASCII, lowering may move bytes, so block offsets would not hold for the original text.
  if (!IsAscii(text) || TermByTermFits(text.size())) return FindAll(automation::LowercaseSimple(text));
  if (text.size() > size_t{INT32_MAX}) throw std::length_error("text too long to match");
  const SortedPatterns& sorted = Sorted();
  // Decided once for the whole text, so its bytes are counted once and all blocks are scanned the
  // same way.
  const bool by_automaton = ScanByAutomaton(text.size());
  // Each block starts with the last bytes of the one before, as many as a
  // pattern can have beyond its first: an occurrence that crosses into a
  // block lies wholly in it. Those that end in the carried bytes were
  // found with the block before.
  const size_t carried = sorted.longest_bytes() == 0 ? 0 : sorted.longest_bytes() - 1;
  std::string block;
  block.reserve(std::min(text.size(), kCaseFoldBlockBytes + carried));
  std::vector<PatternEnd> ends;
  ends.reserve(32);
  for (size_t begin = 0; begin < text.size();) {
    const size_t from = begin - std::min(begin, carried);
    const size_t end = std::min(text.size(), begin + kCaseFoldBlockBytes);
    block.assign(text.substr(from, end - from));
    for (char& c : block) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const size_t found_before = ends.size();
    if (by_automaton) {
      Automaton().Scan(block, ends);
    } else {
      sorted.ScanDirectly(block, ends);
    }
    // With a longest pattern of 5 bytes, 4 are carried: the second block begins at 65536 but is
    // read from 65532. An end at 4 was found before and is dropped; an end at 5 becomes 65537 in
    // the text.
    const auto already_found = static_cast<uint32_t>(begin - from);
    // Compacts the new ends in place; kept never passes i, so no unread entry is overwritten.
    size_t kept = found_before;
    for (size_t i = found_before; i < ends.size(); ++i) {
      if (ends[i].end <= already_found) continue;
      ends[kept++] = PatternEnd{ends[i].pattern, ends[i].end + static_cast<uint32_t>(from)};
    }
    ends.resize(kept);
    begin = end;
  }
  if (ends.empty()) return {};
  sorted.KeepSearchLoopOccurrences(ends);
  // The original text serves here, since lowering ASCII moves no position.
  return sorted.OrderBySlot(ends, text, true);
}

size_t TermMatcher::MemoryBytes() const {
  return sizeof(*this) + terms_.MemoryBytes() + (HasSortedTerms() ? sorted_->MemoryBytes() : 0) +
         (HasAutomaton() ? automaton_->MemoryBytes() : 0);
}

}  // namespace tw::recognition
