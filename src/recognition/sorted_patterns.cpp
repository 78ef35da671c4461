#include "recognition/sorted_patterns.h"

#include <algorithm>
#include <array>
#include <bit>

#include "recognition/text_measures.h"
#include "system/large_pages.h"

namespace tw::recognition {
namespace {

// Sorting key: the first eight bytes as a big-endian number, and the
// length, decide most comparisons without reading the terms, which lie all
// over the table in sorted order.
struct SortKey {
  uint64_t prefix;
  int32_t slot;
  uint32_t bytes;
};

// A pattern's first bytes, from its key, for the start filter, which reads
// no further.
std::string_view LeadingBytes(const SortKey& key, std::array<char, 8>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(key.prefix >> (56 - 8 * i));
  return std::string_view(bytes.data(), std::min<size_t>(key.bytes, bytes.size()));
}

uint64_t PrefixKey(std::string_view term) {
  uint64_t key = 0;
  const size_t length = std::min<size_t>(term.size(), 8);
  for (size_t i = 0; i < 8; ++i) {
    key = key << 8 | (i < length ? static_cast<uint8_t>(term[i]) : 0);
  }
  return key;
}

}  // namespace

SortedPatterns::SortedPatterns(const TermTable& terms) : bytes_(terms.bytes()) {
  std::vector<SortKey> keys;
  keys.reserve(terms.size());
  system::PrepareForFilling(keys);
  for (size_t slot = 1; slot < terms.size(); ++slot) {
    const std::string_view term = terms[slot];
    if (term.empty()) continue;
    keys.push_back(SortKey{PrefixKey(term), static_cast<int32_t>(slot), static_cast<uint32_t>(term.size())});
  }
  // Terms that agree in their first eight bytes are read only when both
  // go on beyond them.
  auto same_beyond_prefix = [&terms](const SortKey& a, const SortKey& b) {
    if (a.bytes <= 8 || b.bytes <= 8) return 0;
    return terms[static_cast<size_t>(a.slot)].substr(8).compare(terms[static_cast<size_t>(b.slot)].substr(8));
  };
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (const int order = same_beyond_prefix(a, b); order != 0) return order < 0;
    return a.bytes != b.bytes ? a.bytes < b.bytes : a.slot < b.slot;
  });

  start_.reserve(keys.size() + 1);
  patterns_.reserve(keys.size() + 1);
  system::PrepareForFilling(start_);
  system::PrepareForFilling(patterns_);
  const bool ascii = IsAscii(terms.bytes());
  // Built from the keys, in order, rather than from the terms, which lie
  // all over the table.
  auto start_filter = std::make_shared<TermStartFilter>(keys.size());
  std::array<char, 8> leading_bytes;
  const SortKey* previous = nullptr;
  for (const SortKey& key : keys) {
    if (previous != nullptr && previous->prefix == key.prefix && previous->bytes == key.bytes &&
        same_beyond_prefix(*previous, key) == 0) {
      more_slots_.push_back(key.slot);
      continue;
    }
    previous = &key;
    start_filter->Add(LeadingBytes(key, leading_bytes));
    const std::string_view term = terms[static_cast<size_t>(key.slot)];
    longest_bytes_ = std::max(longest_bytes_, key.bytes);
    total_bytes_ += key.bytes;
    start_.push_back(static_cast<uint32_t>(term.data() - terms.bytes().data()));
    const auto units = static_cast<int32_t>(ascii ? key.bytes : Utf16Units(term));
    patterns_.push_back(PatternInfo{key.bytes, units, key.slot, static_cast<uint32_t>(more_slots_.size())});
  }
  patterns_.push_back(PatternInfo{0, 0, 0, static_cast<uint32_t>(more_slots_.size())});
  start_.push_back(static_cast<uint32_t>(terms.bytes().size()));
  start_filter_ = std::move(start_filter);

  std::fill(std::begin(one_byte_pattern_), std::end(one_byte_pattern_), kNoPattern);
  std::fill(std::begin(pair_class_), std::end(pair_class_), uint16_t{0});
  // The pair table is worth it only where a binary search over all
  // patterns takes many steps. Its bytes come from the keys. It counts only
  // the bytes that begin some pattern or are second in one: a list over
  // one alphabet takes a few KB, not 256.
  const auto pattern_count = static_cast<uint32_t>(patterns_.size() - 1);
  if (pattern_count >= kPairTableFrom) {
    bool in_pair[256] = {};
    for (const SortKey& key : keys) {
      in_pair[key.prefix >> 56] = true;
      in_pair[(key.prefix >> 48) & 0xFF] = true;  // a one-byte pattern's second byte is 0
    }
    pair_classes_ = 1;
    for (int byte = 0; byte < 256; ++byte) {
      if (in_pair[byte]) pair_class_[byte] = static_cast<uint16_t>(pair_classes_++);
    }
    const size_t pairs = size_t{pair_classes_} * pair_classes_;
    pair_start_.reserve(pairs + 1);
    system::PrepareForFilling(pair_start_);
    pair_start_.resize(pairs + 1);
    uint32_t next_pair = 0;
    uint32_t index = 0;
    for (const SortKey& key : keys) {
      if (index == pattern_count || patterns_[index].slot != key.slot) continue;  // a repeat
      const uint32_t pair = PairOf(static_cast<uint8_t>(key.prefix >> 56), static_cast<uint8_t>(key.prefix >> 48));
      if (key.bytes == 1) one_byte_pattern_[key.prefix >> 56] = index;
      while (next_pair <= pair) pair_start_[next_pair++] = index;
      ++index;
    }
    while (next_pair < pair_start_.size()) pair_start_[next_pair++] = pattern_count;
  }
}

void SortedPatterns::ScanDirectly(std::string_view text, std::vector<PatternEnd>& out) const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  start_filter_->ForEachBlock(text, TermStartFilter::Kernel::kBest,
                              [&](uint32_t at, uint64_t long_starts, uint64_t short_starts) {
                                for (uint64_t candidates = long_starts | short_starts; candidates != 0;
                                     candidates &= candidates - 1) {
                                  LookUp(bytes, at + static_cast<uint32_t>(std::countr_zero(candidates)), size, out);
                                }
                                return true;
                              });
}

// The patterns that start with text[at, at + depth) are a range of the
// sorted list; the first two bytes give it from a table, each further byte
// narrows it by binary search, and the one pattern of exactly `depth`
// bytes, if any, comes first in it.
void SortedPatterns::LookUp(const uint8_t* bytes, uint32_t at, uint32_t size, std::vector<PatternEnd>& out) const {
  const auto* patterns = reinterpret_cast<const uint8_t*>(bytes_.data());
  uint32_t low = 0, high = count(), depth = 0;
  if (!pair_start_.empty()) {
    if (one_byte_pattern_[bytes[at]] != kNoPattern) out.push_back(PatternEnd{one_byte_pattern_[bytes[at]], at + 1});
    if (at + 1 == size) return;
    const uint32_t pair = PairOf(bytes[at], bytes[at + 1]);
    low = pair_start_[pair];
    high = pair_start_[pair + 1];
    // A one-byte pattern sorts first among those of its byte and a NUL.
    if (low < high && patterns_[low].bytes == 1) ++low;
    depth = 2;
  }
  for (; low < high; ++depth) {
    if (patterns_[low].bytes == depth) {
      out.push_back(PatternEnd{low, at + depth});
      ++low;
    }
    if (at + depth >= size) break;
    const uint8_t symbol = bytes[at + depth];
    auto byte_of = [&](uint32_t index) { return patterns[start_[index] + depth]; };
    uint32_t first = low, last = high;  // first pattern whose byte is >= symbol
    while (first < last) {
      const uint32_t middle = first + (last - first) / 2;
      if (byte_of(middle) < symbol) first = middle + 1; else last = middle;
    }
    uint32_t beyond = first;
    last = high;  // first pattern whose byte is > symbol
    while (beyond < last) {
      const uint32_t middle = beyond + (last - beyond) / 2;
      if (byte_of(middle) <= symbol) beyond = middle + 1; else last = middle;
    }
    low = first;
    high = beyond;
  }
}

// The search loop takes a term's leftmost occurrence, then the leftmost one
// that starts at or after its end, and so on. All occurrences of one term
// have its length, so ordering them by end orders them by start.
void SortedPatterns::KeepSearchLoopOccurrences(std::vector<PatternEnd>& ends) const {
  std::sort(ends.begin(), ends.end(), [](const PatternEnd& a, const PatternEnd& b) {
    return a.pattern != b.pattern ? a.pattern < b.pattern : a.end < b.end;
  });
  size_t kept = 0;
  uint32_t current = UINT32_MAX;
  uint32_t resume_at = 0;
  for (const PatternEnd& occurrence : ends) {
    const uint32_t length = patterns_[occurrence.pattern].bytes;
    if (occurrence.pattern != current) {
      current = occurrence.pattern;
      resume_at = 0;
    }
    if (occurrence.end - length < resume_at) continue;
    ends[kept++] = occurrence;
    resume_at = occurrence.end;
  }
  ends.resize(kept);
}

// `kept` is grouped by term and ascends within each group.
std::vector<TermHit> SortedPatterns::OrderBySlot(const std::vector<PatternEnd>& kept, std::string_view text,
                                                 bool ascii) const {
  // Byte offsets to UTF-16 positions, walking the text once up to the last
  // occurrence.
  std::vector<uint32_t> starts;
  std::vector<uint32_t> units_before;
  if (!ascii) {
    starts.reserve(kept.size());
    for (const PatternEnd& occurrence : kept)
      starts.push_back(occurrence.end - patterns_[occurrence.pattern].bytes);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    units_before.reserve(starts.size());
    uint32_t walked = 0;
    uint32_t units = 0;
    for (uint32_t start : starts) {
      units += Utf16Units(text.substr(walked, start - walked));
      walked = start;
      units_before.push_back(units);
    }
  }
  auto position_of = [&](uint32_t start) {
    if (ascii) return static_cast<int32_t>(start) + 1;
    const size_t index = std::lower_bound(starts.begin(), starts.end(), start) - starts.begin();
    return static_cast<int32_t>(units_before[index]) + 1;
  };

  struct SlotGroup {
    int32_t slot;
    uint32_t begin;  // index into kept
    uint32_t end;
  };
  std::vector<SlotGroup> groups;
  size_t total = 0;
  for (size_t begin = 0; begin < kept.size();) {
    const uint32_t term = kept[begin].pattern;
    size_t end = begin + 1;
    while (end < kept.size() && kept[end].pattern == term) ++end;
    const auto group_begin = static_cast<uint32_t>(begin);
    const auto group_end = static_cast<uint32_t>(end);
    groups.push_back(SlotGroup{patterns_[term].slot, group_begin, group_end});
    for (uint32_t more = patterns_[term].more_slots; more < patterns_[term + 1].more_slots; ++more) {
      groups.push_back(SlotGroup{more_slots_[more], group_begin, group_end});
    }
    total += (end - begin) * (1 + patterns_[term + 1].more_slots - patterns_[term].more_slots);
    begin = end;
  }
  std::sort(groups.begin(), groups.end(),
            [](const SlotGroup& a, const SlotGroup& b) { return a.slot < b.slot; });

  std::vector<TermHit> hits;
  hits.reserve(total);
  for (const SlotGroup& group : groups) {
    for (uint32_t i = group.begin; i < group.end; ++i) {
      const PatternInfo& term = patterns_[kept[i].pattern];
      hits.push_back(TermHit{group.slot, position_of(kept[i].end - term.bytes), term.units});
    }
  }
  return hits;
}

size_t SortedPatterns::MemoryBytes() const {
  return sizeof(*this) + patterns_.capacity() * sizeof(PatternInfo) + more_slots_.capacity() * sizeof(int32_t) +
         start_.capacity() * sizeof(uint32_t) + pair_start_.capacity() * sizeof(uint32_t) +
         start_filter_->MemoryBytes();
}

}  // namespace tw::recognition
