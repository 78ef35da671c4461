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
// lives in a few flat arrays, about 14 bytes per node plus the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

  // Appends every occurrence of every pattern in `text`, overlapping ones
  // included, each once, in no particular order. Throws std::length_error
  // for texts of 2^32 bytes or more. May be called from several threads at
  // once.
  void Scan(std::string_view text, std::vector<PatternEnd>& out) const;

  size_t node_count() const { return edge_.size(); }
  size_t dense_node_count() const { return dense_count_; }
  size_t MemoryBytes() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kLanes = 4;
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

  uint32_t FindChild(uint32_t node, uint8_t symbol) const;
  // The state value the scan keeps for a node: a dense node's row offset,
  // or a deep node's index shifted past the rows; plus kReportsFlag.
  uint32_t Encode(uint32_t node) const;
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

  uint8_t byte_class_[256] = {};
  uint32_t alphabet_size_ = 1;
  uint32_t longest_pattern_ = 0;
  uint32_t dense_count_ = 1;      // nodes [0, dense_count_) own a row
  uint32_t dense_end_ = 0;        // dense_count_ * alphabet_size_
  std::vector<uint32_t> rows_;    // dense_count_ rows of alphabet_size_ state values
  std::vector<NodeLinks> links_;  // one per node, plus a sentinel
  // Per node: the symbol on the edge into it and the kEdge* bits, so that a
  // deep step learns both from one load.
  std::vector<uint16_t> edge_;
  // The pattern of each terminal node, found by the node's rank among the
  // terminal nodes: terminal_rank_[w] counts those before bit word w.
  std::vector<uint64_t> terminal_bits_;
  std::vector<uint32_t> terminal_rank_;
  std::vector<uint32_t> terminal_pattern_;
};

}  // namespace tw::recognition
