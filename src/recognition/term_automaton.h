// An Aho-Corasick automaton over the bytes of many patterns, laid out for a
// single fast pass over paragraph text: every pattern occurrence is found in
// one scan, whatever the number of patterns.
//
// Layout: nodes are numbered breadth-first, so the children of a node are
// consecutive and shallow nodes come first. Bytes are mapped to a small
// alphabet of the bytes that occur in some pattern (class 0 for all others).
// The shallow nodes, where the scan spends nearly all its time, get a full
// transition row each (a true DFA); deeper nodes keep only their children and
// fall back along failure links until they reach a shallow node. Everything
// lives in a few flat arrays, about 14 bytes per node plus the rows, and a
// copy of the pattern bytes with a table of their first four bytes.
//
// Two ways to scan give the same occurrences. The automaton walks every
// byte, a chain of dependent loads. The start filter (TermStartFilter) asks,
// for a block of positions at once, whether a pattern can start there, and
// the scan walks the trie from the few positions that pass; it falls over
// to the automaton when a text passes so often that walking costs more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/term_start_filter.h"

namespace tw::recognition {

// One occurrence: the pattern's index and the byte offset just past its end.
struct PatternEnd {
  uint32_t pattern;
  uint32_t end;
};

class TermAutomaton {
 public:
  // The default room for full transition rows; rows are given to whole
  // levels of the trie, shallowest first, while they fit. With a list of
  // tens of thousands of account references this covers three levels.
  static constexpr size_t kDefaultDenseBudgetBytes = size_t{3} << 20;

  // `sorted_patterns` must be distinct, non-empty and sorted in byte order
  // (std::string_view's order); a pattern's index is its place in the list.
  // Throws std::length_error when the patterns hold 2^30 bytes or more.
  explicit TermAutomaton(const std::vector<std::string_view>& sorted_patterns,
                         size_t dense_budget_bytes = kDefaultDenseBudgetBytes);
  // The same, taking `start_filter`, which must have been built from the
  // same patterns, instead of building its own; the filter is shared, and
  // MemoryBytes leaves it out.
  TermAutomaton(const std::vector<std::string_view>& sorted_patterns,
                std::shared_ptr<const TermStartFilter> start_filter,
                size_t dense_budget_bytes = kDefaultDenseBudgetBytes);

  // Appends every occurrence of every pattern in `text`, overlapping ones
  // included, each once, in no particular order. Throws std::length_error
  // for texts of 2^32 bytes or more. May be called from several threads at
  // once.
  void Scan(std::string_view text, std::vector<PatternEnd>& out) const;
  // The two ways Scan may take, with its contract; for tests and benchmarks.
  // Scan takes the start filter, which hands over to the automaton itself
  // where a text makes the filter pass too often.
  void ScanByAutomaton(std::string_view text, std::vector<PatternEnd>& out) const;
  void ScanByStarts(std::string_view text, std::vector<PatternEnd>& out,
                    TermStartFilter::Kernel kernel = TermStartFilter::Kernel::kBest) const;

  size_t node_count() const { return edge_.size(); }
  size_t dense_node_count() const { return dense_count_; }
  size_t MemoryBytes() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kLanes = 8;
  // A dense row holds alphabet_size_ state values, then the encoded range of
  // the node's own children and its pattern (kNone when none ends there),
  // so that a walk from a start position needs nothing but the row.
  static constexpr uint32_t kRowChildrenBegin = 0;
  static constexpr uint32_t kRowChildrenEnd = 1;
  static constexpr uint32_t kRowPattern = 2;
  static constexpr uint32_t kRowExtras = 3;
  static constexpr uint32_t kFilterWidth = TermStartFilter::kWidth;
  // Set on a state value when some pattern ends in that state.
  static constexpr uint32_t kReportsFlag = uint32_t{1} << 31;
  // edge_ bits above the symbol: a pattern ends at the node, or at the node
  // or somewhere along its failure chain.
  static constexpr uint16_t kEdgeTerminal = 0x100;
  static constexpr uint16_t kEdgeReports = 0x200;

  struct NodeLinks {
    uint32_t first_child;  // children are [first_child, next node's first_child)
    uint32_t fail;         // longest proper suffix that is also a node
    uint32_t first_edge;   // edge_ of the first child: most deep nodes have one child
  };

  void BuildAlphabet(const std::vector<std::string_view>& patterns);
  // Returns the number of nodes at each depth.
  std::vector<uint32_t> BuildTrie(const std::vector<std::string_view>& patterns);
  void BuildFailureLinksAndRows(const std::vector<uint32_t>& level_sizes,
                                size_t dense_budget_bytes);
  void BuildStartTables(const std::vector<std::string_view>& patterns);

  uint32_t FindChild(uint32_t node, uint8_t symbol) const;
  // The state value the scan keeps for a node: a dense node's row offset,
  // or a deep node's index shifted past the rows; plus kReportsFlag.
  uint32_t Encode(uint32_t node) const;
  // Encode without kReportsFlag; also defined for the sentinel node.
  uint32_t Position(uint32_t node) const;
  uint32_t PatternOf(uint32_t node) const;
  uint32_t Decode(uint32_t state) const;
  uint32_t DeepStep(uint32_t node, uint8_t symbol) const;
  void Report(uint32_t state, uint32_t end, std::vector<PatternEnd>& out) const;
  uint32_t SlowStep(uint32_t state, uint8_t symbol, uint32_t end, uint32_t report_after,
                    std::vector<PatternEnd>& out) const;
  // Scans text[from, to) starting in `state` and reports the occurrences
  // that end in (report_after, to); returns the final state, whose own
  // occurrences (ending at `to`) Flush reports.
  uint32_t ScanRange(const uint8_t* text, uint32_t from, uint32_t to, uint32_t report_after,
                     uint32_t state, std::vector<PatternEnd>& out) const;
  void Flush(uint32_t state, uint32_t end, uint32_t report_after,
             std::vector<PatternEnd>& out) const;
  // The automaton over text[from, size): reports the occurrences that start
  // at or after `from`.
  void ScanTail(const uint8_t* text, uint32_t from, uint32_t size,
                std::vector<PatternEnd>& out) const;
  void ScanLanes(const uint8_t* text, uint32_t size, std::vector<PatternEnd>& out) const;
  // Every pattern that starts at text[at]; returns the trie steps taken.
  uint32_t WalkFrom(const uint8_t* text, uint32_t at, uint32_t size,
                    std::vector<PatternEnd>& out) const;
  // Every pattern of kFilterWidth bytes or more that starts at text[at],
  // which must have kFilterWidth bytes after it, found through the prefix
  // table.
  uint32_t WalkFromPrefix(const uint8_t* text, uint32_t at, uint32_t size,
                          std::vector<PatternEnd>& out) const;
  // Walks trie edges from `position`, the node text[.., i) has reached,
  // reporting the patterns of the nodes it enters; returns the steps taken.
  uint32_t WalkOn(const uint8_t* text, uint32_t i, uint32_t size, uint32_t position,
                  std::vector<PatternEnd>& out) const;

  uint8_t byte_class_[256] = {};
  uint32_t alphabet_size_ = 1;
  uint32_t longest_pattern_ = 0;
  uint32_t dense_count_ = 1;      // nodes [0, dense_count_) own a row
  uint32_t row_stride_ = kRowExtras + 1;  // alphabet_size_ + kRowExtras
  uint32_t dense_end_ = 0;        // dense_count_ * row_stride_
  std::vector<uint32_t> rows_;    // dense_count_ rows of row_stride_ values
  std::vector<NodeLinks> links_;  // one per node, plus a sentinel
  // Per node: the symbol on the edge into it and the kEdge* bits, so that a
  // deep step learns both from one load.
  std::vector<uint16_t> edge_;
  // The pattern of each terminal node, found by the node's rank among the
  // terminal nodes: terminal_rank_[w] counts those before bit word w.
  std::vector<uint64_t> terminal_bits_;
  std::vector<uint32_t> terminal_rank_;
  std::vector<uint32_t> terminal_pattern_;
  // The patterns' bytes, one after the other: pattern p is
  // pattern_text_[pattern_start_[p], pattern_start_[p + 1]).
  std::vector<uint32_t> pattern_start_;
  std::string pattern_text_;
  std::shared_ptr<const TermStartFilter> start_filter_;
  bool start_filter_given_ = false;
  // The patterns that share their first kFilterWidth bytes are consecutive
  // in sorted order: per distinct prefix, their range and the prefix's node.
  // Few are compared byte by byte; many are walked in the trie.
  struct PrefixEntry {
    uint32_t key;       // the prefix's bytes
    uint32_t first;     // its first pattern
    uint32_t count;     // its patterns; 0 for a free slot
    uint32_t position;  // its node's position
  };
  static constexpr uint32_t kMostCompared = 4;
  uint32_t prefix_shift_ = 32;
  std::vector<PrefixEntry> prefix_table_;  // open addressing on FilterHash
  std::vector<PrefixEntry> prefix_nodes_;  // while building, with node numbers
};

}  // namespace tw::recognition
