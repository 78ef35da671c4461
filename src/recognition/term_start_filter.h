// Tells, for each position of a text, whether some pattern may start there,
// so that a scan looks closer at only a few positions. It never says no
// where a pattern starts; it says yes by chance at about one position in a
// thousand or fewer (more where a frequent word of a text happens to pass).
//
// Patterns of kWidth bytes or more are keyed by their first kWidth bytes in
// a blocked Bloom filter: positions are taken in pairs, and the three bytes
// both positions' keys share pick one 32-bit word, in which each position's
// key must find its two bits set. Shorter patterns are keyed by their first
// two bytes (every second byte for one-byte patterns) in a table with a bit
// for each pair.
//
// A block of positions is tested at once. Where the processor has AVX2
// (checked at run time), sixteen positions are tested per step with one
// gather; elsewhere a portable loop gives the same answers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tw::recognition {

class TermStartFilter {
 public:
  // Bytes of text that decide a position's answer for the longer patterns.
  static constexpr uint32_t kWidth = 4;
  // Positions whose answers make one bit mask, and the text bytes a block
  // needs from its first position on.
  static constexpr uint32_t kBlock = 64;
  static constexpr uint32_t kBlockReach = kBlock + 8;

  enum class Kernel { kBest, kPortable };

  // A filter for about `pattern_count` patterns, to which Add gives them;
  // its size follows the count.
  explicit TermStartFilter(size_t pattern_count);
  // The filter of `patterns`, in any order; empty ones are left out.
  explicit TermStartFilter(const std::vector<std::string_view>& patterns);
  // Reads only the pattern's first kWidth bytes and whether it has fewer:
  // its first eight bytes may stand for a longer one.
  void Add(std::string_view pattern);

  // Whether the vector kernel runs on this processor.
  static bool HasVectorKernel();

  // For each block b < `blocks`: bit i of long_starts[b] is set when a
  // pattern of kWidth bytes or more may start at text[b * kBlock + i],
  // bit i of short_starts[b] when a shorter one may (always 0 when there is
  // none), for i < kBlock. `text` must hold (blocks - 1) * kBlock +
  // kBlockReach bytes. Every kernel gives the same bits.
  void Candidates(const uint8_t* text, uint32_t blocks, Kernel kernel, uint64_t* long_starts,
                  uint64_t* short_starts) const;
  bool has_short_patterns() const { return !short_words_.empty(); }

  // Tests all of `text` (below 2^32 bytes), which needs no bytes beyond its
  // end, and calls visit(at, long_starts, short_starts) for each block of
  // positions from text[at] on, in order, until visit returns false. The
  // bits are Candidates' for the block, kept to the text: long ones only
  // where kWidth bytes remain, short ones only inside it.
  template <class Visit>
  void ForEachBlock(std::string_view text, Kernel kernel, Visit&& visit) const;

  size_t MemoryBytes() const;

 private:
  void PortableCandidates(const uint8_t* text, uint32_t blocks, uint64_t* long_starts,
                          uint64_t* short_starts) const;
  void VectorCandidates(const uint8_t* text, uint32_t blocks, uint64_t* long_starts,
                        uint64_t* short_starts) const;
  uint64_t VectorLongStarts(const uint8_t* text) const;
  uint64_t VectorShortStarts(const uint8_t* text) const;

  bool vector_kernel_ = HasVectorKernel();
  uint32_t word_shift_ = 32;           // a word: the top bits of its hash
  std::vector<uint32_t> long_words_;   // the blocked Bloom filter
  std::vector<uint32_t> short_words_;  // 65536 bits; empty when no pattern is short
};

// Candidates takes a run of blocks at once, so that their loads overlap.
// The last blocks, which lack bytes past the text's end, are tested on a
// copy padded with zeros: a pattern that fits in the text reads only text
// bytes, so the padding can only add passes, and those beyond the room a
// pattern needs are cleared.
template <class Visit>
void TermStartFilter::ForEachBlock(std::string_view text, Kernel kernel, Visit&& visit) const {
  constexpr uint32_t kRunBlocks = 16;
  uint64_t long_starts[kRunBlocks];
  uint64_t short_starts[kRunBlocks];
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  for (uint32_t at = 0; at < size;) {
    const uint32_t left = size - at;
    if (left >= kBlockReach) {
      const uint32_t blocks = std::min(kRunBlocks, (left - (kBlockReach - kBlock)) / kBlock);
      Candidates(bytes + at, blocks, kernel, long_starts, short_starts);
      for (uint32_t block = 0; block < blocks; ++block, at += kBlock) {
        if (!visit(at, long_starts[block], short_starts[block])) return;
      }
      continue;
    }
    uint8_t padded[kBlockReach] = {};
    std::memcpy(padded, bytes + at, left);
    Candidates(padded, 1, kernel, long_starts, short_starts);
    auto first_positions = [](uint32_t count) {
      return count >= kBlock ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    };
    const uint64_t long_room = first_positions(left >= kWidth ? left - (kWidth - 1) : 0);
    if (!visit(at, long_starts[0] & long_room, short_starts[0] & first_positions(left))) return;
    at += kBlock;
  }
}

}  // namespace tw::recognition
