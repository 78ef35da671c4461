#include "recognition/term_automaton.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace tw::recognition {
namespace {

// Keeps every state value below kReportsFlag with room to spare.
constexpr size_t kMaxNodes = size_t{1} << 30;

uint32_t CommonPrefixLength(std::string_view a, std::string_view b) {
  const size_t limit = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < limit && a[i] == b[i]) ++i;
  return static_cast<uint32_t>(i);
}

// Fibonacci hashing: the top bits of the product depend on every key bit.
inline uint32_t FilterHash(uint32_t key, uint32_t shift) { return (key * 0x9E3779B1u) >> shift; }

inline uint32_t LoadFilterKey(const uint8_t* bytes) {
  uint32_t key;
  std::memcpy(&key, bytes, sizeof key);
  return key;
}

}  // namespace

TermAutomaton::TermAutomaton(const std::vector<std::string_view>& sorted_patterns,
                             size_t dense_budget_bytes)
    : TermAutomaton(sorted_patterns, nullptr, dense_budget_bytes) {}

TermAutomaton::TermAutomaton(const std::vector<std::string_view>& sorted_patterns,
                             std::shared_ptr<const TermStartFilter> start_filter,
                             size_t dense_budget_bytes)
    : start_filter_(std::move(start_filter)), start_filter_given_(start_filter_ != nullptr) {
  BuildAlphabet(sorted_patterns);
  BuildFailureLinksAndRows(BuildTrie(sorted_patterns), dense_budget_bytes);
  BuildStartTables(sorted_patterns);
}

// The pattern bytes for the direct comparisons, the start filter (unless
// given) and the table of four-byte prefixes.
void TermAutomaton::BuildStartTables(const std::vector<std::string_view>& patterns) {
  pattern_start_.reserve(patterns.size() + 1);
  size_t total_bytes = 0;
  for (std::string_view pattern : patterns) total_bytes += pattern.size();
  pattern_text_.reserve(total_bytes);
  for (std::string_view pattern : patterns) {
    pattern_start_.push_back(static_cast<uint32_t>(pattern_text_.size()));
    pattern_text_.append(pattern);
  }
  pattern_start_.push_back(static_cast<uint32_t>(pattern_text_.size()));
  if (!start_filter_) start_filter_ = std::make_shared<const TermStartFilter>(patterns);

  // At most half full, so that a probe ends soon.
  const uint32_t log_slots =
      std::max<uint32_t>(4, static_cast<uint32_t>(std::bit_width(prefix_nodes_.size() * 2)));
  prefix_shift_ = 32 - log_slots;
  prefix_table_.assign(size_t{1} << log_slots, PrefixEntry{0, 0, 0, 0});
  const size_t mask = prefix_table_.size() - 1;
  for (PrefixEntry entry : prefix_nodes_) {
    size_t slot = FilterHash(entry.key, prefix_shift_);
    while (prefix_table_[slot].count != 0) slot = (slot + 1) & mask;
    entry.position = Position(entry.position);
    prefix_table_[slot] = entry;
  }
  prefix_nodes_.clear();
  prefix_nodes_.shrink_to_fit();
}

void TermAutomaton::BuildAlphabet(const std::vector<std::string_view>& patterns) {
  bool used[256] = {};
  for (std::string_view pattern : patterns) {
    for (char byte : pattern) used[static_cast<uint8_t>(byte)] = true;
  }
  alphabet_size_ = 1;
  for (int byte = 0; byte < 256; ++byte) {
    byte_class_[byte] = used[byte] ? static_cast<uint8_t>(alphabet_size_++) : 0;
  }
}

// Sorted patterns give the trie level by level without a pointer structure:
// pattern j adds one node at each depth beyond its common prefix with
// pattern j-1, and numbering each depth in pattern order is breadth-first
// order with every node's children consecutive.
std::vector<uint32_t> TermAutomaton::BuildTrie(const std::vector<std::string_view>& patterns) {
  size_t longest = 0;
  size_t total_bytes = 0;
  for (std::string_view pattern : patterns) {
    longest = std::max(longest, pattern.size());
    total_bytes += pattern.size();
  }
  if (total_bytes >= kMaxNodes) throw std::length_error("term list too large for the matcher");
  longest_pattern_ = static_cast<uint32_t>(longest);

  std::vector<uint32_t> shared_prefix(patterns.size());
  std::vector<uint32_t> level_size(longest + 1, 0);
  level_size[0] = 1;
  for (size_t j = 0; j < patterns.size(); ++j) {
    shared_prefix[j] = j == 0 ? 0 : CommonPrefixLength(patterns[j - 1], patterns[j]);
    for (size_t depth = shared_prefix[j] + 1; depth <= patterns[j].size(); ++depth) {
      ++level_size[depth];
    }
  }

  std::vector<uint32_t> next_id(longest + 1);
  uint32_t node_total = 1;
  for (size_t depth = 1; depth <= longest; ++depth) {
    next_id[depth] = node_total;
    node_total += level_size[depth];
  }

  edge_.assign(node_total, 0);
  links_.assign(node_total + 1, NodeLinks{0, 0, 0});  // first_child counts children for now
  terminal_bits_.assign(node_total / 64 + 1, 0);
  // Reused: entry j is read before it is overwritten.
  std::vector<uint32_t>& terminal_node = shared_prefix;
  std::vector<uint32_t> path(longest + 1, 0);
  for (size_t j = 0; j < patterns.size(); ++j) {
    const std::string_view pattern = patterns[j];
    for (size_t depth = shared_prefix[j] + 1; depth <= pattern.size(); ++depth) {
      const uint32_t node = next_id[depth]++;
      edge_[node] = byte_class_[static_cast<uint8_t>(pattern[depth - 1])];
      ++links_[path[depth - 1]].first_child;
      path[depth] = node;
    }
    if (pattern.size() >= kFilterWidth) {
      if (shared_prefix[j] < kFilterWidth) {
        prefix_nodes_.push_back(PrefixEntry{LoadFilterKey(reinterpret_cast<const uint8_t*>(pattern.data())),
                                            static_cast<uint32_t>(j), 0, path[kFilterWidth]});
      }
      ++prefix_nodes_.back().count;
    }
    const uint32_t node = path[pattern.size()];
    terminal_node[j] = node;
    edge_[node] |= kEdgeTerminal;
    terminal_bits_[node / 64] |= uint64_t{1} << (node % 64);
  }

  uint32_t first = 1;
  for (NodeLinks& links : links_) {
    const uint32_t children = links.first_child;
    links.first_child = first;
    first += children;
  }

  terminal_rank_.resize(terminal_bits_.size());
  uint32_t rank = 0;
  for (size_t word = 0; word < terminal_bits_.size(); ++word) {
    terminal_rank_[word] = rank;
    rank += static_cast<uint32_t>(std::popcount(terminal_bits_[word]));
  }
  terminal_pattern_.resize(patterns.size());
  for (size_t j = 0; j < patterns.size(); ++j) {
    const uint32_t node = terminal_node[j];
    const uint64_t below = terminal_bits_[node / 64] & ((uint64_t{1} << (node % 64)) - 1);
    terminal_pattern_[terminal_rank_[node / 64] + std::popcount(below)] = static_cast<uint32_t>(j);
  }
  return level_size;
}

inline uint32_t TermAutomaton::FindChild(uint32_t node, uint8_t symbol) const {
  const uint32_t end = links_[node + 1].first_child;
  for (uint32_t child = links_[node].first_child; child < end; ++child) {
    if (static_cast<uint8_t>(edge_[child]) == symbol) return child;
  }
  return kNone;
}

// Failure links in breadth-first order; a dense node's row is its failure
// node's row with its own children written over it, so a row already holds
// the result of following failure links.
void TermAutomaton::BuildFailureLinksAndRows(const std::vector<uint32_t>& level_sizes,
                                             size_t dense_budget_bytes) {
  row_stride_ = alphabet_size_ + kRowExtras;
  const size_t k = row_stride_;
  size_t dense = 0;
  for (uint32_t size : level_sizes) {
    const size_t grown = dense + size;
    if (dense > 0 &&
        (grown * k * sizeof(uint32_t) > dense_budget_bytes || grown * k >= kMaxNodes)) {
      break;
    }
    dense = grown;
  }
  dense_count_ = static_cast<uint32_t>(dense);
  dense_end_ = dense_count_ * row_stride_;

  // Rows hold node numbers while they are built, state values afterwards.
  rows_.assign(dense * k, 0);
  for (uint32_t child = links_[0].first_child; child < links_[1].first_child; ++child) {
    rows_[static_cast<uint8_t>(edge_[child])] = child;
  }
  auto step = [&](uint32_t node, uint8_t symbol) {
    for (;;) {
      if (node < dense_count_) return rows_[node * k + symbol];
      const uint32_t child = FindChild(node, symbol);
      if (child != kNone) return child;
      node = links_[node].fail;
    }
  };

  const size_t node_total = edge_.size();
  for (uint32_t parent = 0; parent < node_total; ++parent) {
    const uint32_t children_end = links_[parent + 1].first_child;
    for (uint32_t node = links_[parent].first_child; node < children_end; ++node) {
      const uint32_t fail =
          parent == 0 ? 0 : step(links_[parent].fail, static_cast<uint8_t>(edge_[node]));
      links_[node].fail = fail;
      if ((edge_[node] & kEdgeTerminal) || (edge_[fail] & kEdgeReports))
        edge_[node] |= kEdgeReports;
      if (node < dense_count_) {
        uint32_t* row = &rows_[node * k];
        std::copy_n(&rows_[fail * k], alphabet_size_, row);
        const uint32_t grandchildren_end = links_[node + 1].first_child;
        for (uint32_t child = links_[node].first_child; child < grandchildren_end; ++child) {
          row[static_cast<uint8_t>(edge_[child])] = child;
        }
      }
    }
  }
  for (uint32_t& target : rows_) target = Encode(target);
  for (uint32_t node = 0; node < dense_count_; ++node) {
    uint32_t* extras = &rows_[node * k + alphabet_size_];
    extras[kRowChildrenBegin] = Position(links_[node].first_child);
    extras[kRowChildrenEnd] = Position(links_[node + 1].first_child);
    extras[kRowPattern] = PatternOf(node);
  }
  for (uint32_t node = 0; node < node_total; ++node) {
    if (links_[node].first_child < links_[node + 1].first_child) {
      links_[node].first_edge = edge_[links_[node].first_child];
    }
  }
}

uint32_t TermAutomaton::Position(uint32_t node) const {
  return node < dense_count_ ? node * row_stride_ : node - dense_count_ + dense_end_;
}

uint32_t TermAutomaton::Encode(uint32_t node) const {
  const uint32_t at = Position(node);
  return edge_[node] & kEdgeReports ? at | kReportsFlag : at;
}

uint32_t TermAutomaton::Decode(uint32_t state) const {
  const uint32_t at = state & ~kReportsFlag;
  return at < dense_end_ ? at / row_stride_ : at - dense_end_ + dense_count_;
}

uint32_t TermAutomaton::PatternOf(uint32_t node) const {
  if (!(edge_[node] & kEdgeTerminal)) return kNone;
  const uint64_t below = terminal_bits_[node / 64] & ((uint64_t{1} << (node % 64)) - 1);
  return terminal_pattern_[terminal_rank_[node / 64] + std::popcount(below)];
}

// Follows failure links until a child or a dense node's row answers.
// Children of a deep node are deep nodes themselves.
inline uint32_t TermAutomaton::DeepStep(uint32_t node, uint8_t symbol) const {
  for (;;) {
    const NodeLinks& links = links_[node];
    const uint32_t end = links_[node + 1].first_child;
    uint32_t child = links.first_child;
    uint32_t edge = links.first_edge;
    while (child < end) {
      if (static_cast<uint8_t>(edge) == symbol) {
        const uint32_t reports = edge & kEdgeReports ? kReportsFlag : 0;
        return (child - dense_count_ + dense_end_) | reports;
      }
      if (++child < end) edge = edge_[child];
    }
    node = links.fail;
    if (node < dense_count_) return rows_[size_t{node} * row_stride_ + symbol];
  }
}

// The patterns that end here are the terminal nodes along the failure
// chain, which stops being of interest where kEdgeReports is clear.
void TermAutomaton::Report(uint32_t state, uint32_t end, std::vector<PatternEnd>& out) const {
  for (uint32_t node = Decode(state); edge_[node] & kEdgeReports; node = links_[node].fail) {
    if (edge_[node] & kEdgeTerminal) out.push_back(PatternEnd{PatternOf(node), end});
  }
}

// The scan's fast path takes only state values below dense_end_: dense
// states where no pattern ends. Everything else comes here, one byte after
// the state was reached, so `end` is where that state's occurrences end.
uint32_t TermAutomaton::SlowStep(uint32_t state, uint8_t symbol, uint32_t end,
                                 uint32_t report_after, std::vector<PatternEnd>& out) const {
  if (state & kReportsFlag) [[unlikely]] {
    if (end > report_after) Report(state, end, out);
    state &= ~kReportsFlag;
  }
  return state < dense_end_ ? rows_[state + symbol]
                            : DeepStep(state - dense_end_ + dense_count_, symbol);
}

void TermAutomaton::Flush(uint32_t state, uint32_t end, uint32_t report_after,
                          std::vector<PatternEnd>& out) const {
  if ((state & kReportsFlag) && end > report_after) Report(state, end, out);
}

uint32_t TermAutomaton::ScanRange(const uint8_t* text, uint32_t from, uint32_t to,
                                  uint32_t report_after, uint32_t state,
                                  std::vector<PatternEnd>& out) const {
  const uint32_t* rows = rows_.data();
  const uint32_t dense_end = dense_end_;
  for (uint32_t i = from; i < to; ++i) {
    const uint8_t symbol = byte_class_[text[i]];
    state =
        state < dense_end ? rows[state + symbol] : SlowStep(state, symbol, i, report_after, out);
  }
  return state;
}

void TermAutomaton::Scan(std::string_view text, std::vector<PatternEnd>& out) const {
  ScanByStarts(text, out);
}

void TermAutomaton::ScanByAutomaton(std::string_view text, std::vector<PatternEnd>& out) const {
  if (text.size() > UINT32_MAX) throw std::length_error("text too long to scan");
  ScanLanes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), out);
}

// A scan is a chain of dependent table loads, so its speed is the memory
// latency. Several lanes over as many stretches of the text run side by
// side to overlap their loads. The automaton's state depends only on the
// last longest_pattern_ bytes, so a lane that starts that far before its
// stretch from the root is in the right state when its stretch begins; it
// reports only occurrences that end inside its stretch.
void TermAutomaton::ScanLanes(const uint8_t* bytes, uint32_t size,
                              std::vector<PatternEnd>& out) const {
  const uint32_t warmup = longest_pattern_;
  const uint32_t stretch = size / kLanes;
  if (stretch < 64 || stretch < 4 * warmup) {
    Flush(ScanRange(bytes, 0, size, 0, 0, out), size, 0, out);
    return;
  }

  uint32_t start[kLanes];
  uint32_t report_after[kLanes];
  for (uint32_t lane = 0; lane < kLanes; ++lane) {
    report_after[lane] = lane * stretch;
    start[lane] = lane == 0 ? 0 : lane * stretch - warmup;
  }
  const uint32_t* rows = rows_.data();
  const uint32_t dense_end = dense_end_;
  // Unrolled, the lanes' states live in registers. Every lane has at least
  // `stretch` bytes to go.
  uint32_t states[kLanes] = {};
  for (uint32_t n = 0; n < stretch; ++n) {
#pragma GCC unroll 8
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const uint32_t state = states[lane];
      const uint8_t symbol = byte_class_[bytes[start[lane] + n]];
      states[lane] = state < dense_end
                         ? rows[state + symbol]
                         : SlowStep(state, symbol, start[lane] + n, report_after[lane], out);
    }
  }
  for (uint32_t lane = 0; lane < kLanes; ++lane) {
    const uint32_t end = lane + 1 == kLanes ? size : (lane + 1) * stretch;
    const uint32_t last =
        ScanRange(bytes, start[lane] + stretch, end, report_after[lane], states[lane], out);
    Flush(last, end, report_after[lane], out);
  }
}

void TermAutomaton::ScanTail(const uint8_t* bytes, uint32_t from, uint32_t size,
                             std::vector<PatternEnd>& out) const {
  const uint32_t begin = from > longest_pattern_ ? from - longest_pattern_ : 0;
  const size_t first_new = out.size();
  ScanLanes(bytes + begin, size - begin, out);
  size_t kept = first_new;
  for (size_t i = first_new; i < out.size(); ++i) {
    PatternEnd occurrence = out[i];
    occurrence.end += begin;
    const uint32_t length = pattern_start_[occurrence.pattern + 1] - pattern_start_[occurrence.pattern];
    if (occurrence.end - length >= from) out[kept++] = occurrence;
  }
  out.resize(kept);
}

// Follows only the trie's own edges: the nodes passed are the prefixes of
// the text at `at` that begin some pattern.
uint32_t TermAutomaton::WalkFrom(const uint8_t* bytes, uint32_t at, uint32_t size,
                                 std::vector<PatternEnd>& out) const {
  return WalkOn(bytes, at, size, 0, out);
}

uint32_t TermAutomaton::WalkFromPrefix(const uint8_t* bytes, uint32_t at, uint32_t size,
                                       std::vector<PatternEnd>& out) const {
  const uint32_t key = LoadFilterKey(bytes + at);
  const size_t mask = prefix_table_.size() - 1;
  for (size_t slot = FilterHash(key, prefix_shift_);; slot = (slot + 1) & mask) {
    const PrefixEntry& entry = prefix_table_[slot];
    if (entry.count == 0) return 1;
    if (entry.key != key) continue;
    if (entry.count <= kMostCompared) {
      const uint32_t room = size - at;
      for (uint32_t pattern = entry.first; pattern < entry.first + entry.count; ++pattern) {
        const uint32_t start = pattern_start_[pattern];
        const uint32_t length = pattern_start_[pattern + 1] - start;
        if (length <= room && std::memcmp(bytes + at + kFilterWidth, pattern_text_.data() + start + kFilterWidth,
                                          length - kFilterWidth) == 0) {
          out.push_back(PatternEnd{pattern, at + length});
        }
      }
      return 1 + entry.count;
    }
    const uint32_t end = at + kFilterWidth;
    const uint32_t pattern = entry.position < dense_end_
                                 ? rows_[entry.position + alphabet_size_ + kRowPattern]
                                 : PatternOf(entry.position - dense_end_ + dense_count_);
    if (pattern != kNone) out.push_back(PatternEnd{pattern, end});
    return 1 + WalkOn(bytes, end, size, entry.position, out);
  }
}

uint32_t TermAutomaton::WalkOn(const uint8_t* bytes, uint32_t i, uint32_t size, uint32_t position,
                               std::vector<PatternEnd>& out) const {
  const uint32_t* rows = rows_.data();
  const uint32_t from = i;
  while (i < size) {
    const uint8_t symbol = byte_class_[bytes[i]];
    if (position < dense_end_) {
      const uint32_t* row = rows + position;
      const uint32_t next = row[symbol] & ~kReportsFlag;
      const uint32_t* extras = row + alphabet_size_;
      if (next < extras[kRowChildrenBegin] || next >= extras[kRowChildrenEnd]) break;
      position = next;
    } else {
      const uint32_t child = FindChild(position - dense_end_ + dense_count_, symbol);
      if (child == kNone) break;
      position = child - dense_count_ + dense_end_;
    }
    ++i;
    const uint32_t pattern = position < dense_end_ ? rows[position + alphabet_size_ + kRowPattern]
                                                   : PatternOf(position - dense_end_ + dense_count_);
    if (pattern != kNone) out.push_back(PatternEnd{pattern, i});
  }
  return i - from;
}

// Walking costs a dependent load per step, as the automaton does per byte;
// once walks have taken more steps than half the bytes passed, the text is
// one that many patterns nearly match, and the automaton takes over.
void TermAutomaton::ScanByStarts(std::string_view text, std::vector<PatternEnd>& out,
                                 TermStartFilter::Kernel kernel) const {
  if (text.size() > UINT32_MAX) throw std::length_error("text too long to scan");
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  constexpr uint32_t kFreeSteps = 1024;
  uint64_t steps = 0;
  start_filter_->ForEachBlock(text, kernel, [&](uint32_t at, uint64_t long_starts, uint64_t short_starts) {
    if (steps > at / 2 + kFreeSteps) {
      ScanTail(bytes, at, size, out);
      return false;
    }
    // A position where a short pattern may start is walked from the root,
    // which finds the long patterns there too.
    for (uint64_t candidates = short_starts; candidates != 0; candidates &= candidates - 1) {
      steps += WalkFrom(bytes, at + static_cast<uint32_t>(std::countr_zero(candidates)), size, out);
    }
    for (uint64_t candidates = long_starts & ~short_starts; candidates != 0; candidates &= candidates - 1) {
      steps += WalkFromPrefix(bytes, at + static_cast<uint32_t>(std::countr_zero(candidates)), size, out);
    }
    return true;
  });
}

size_t TermAutomaton::MemoryBytes() const {
  return sizeof(*this) + rows_.capacity() * sizeof(uint32_t) +
         links_.capacity() * sizeof(NodeLinks) + edge_.capacity() * sizeof(uint16_t) +
         terminal_bits_.capacity() * sizeof(uint64_t) +
         terminal_rank_.capacity() * sizeof(uint32_t) +
         terminal_pattern_.capacity() * sizeof(uint32_t) +
         pattern_start_.capacity() * sizeof(uint32_t) + pattern_text_.capacity() +
         (start_filter_given_ ? 0 : start_filter_->MemoryBytes()) +
         prefix_table_.capacity() * sizeof(PrefixEntry);
}

}  // namespace tw::recognition
