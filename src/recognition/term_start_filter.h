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

#include <cstddef>
#include <cstdint>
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

  TermStartFilter() = default;
  explicit TermStartFilter(const std::vector<std::string_view>& patterns);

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

}  // namespace tw::recognition
