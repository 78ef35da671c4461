#include "recognition/term_start_filter.h"

#include <algorithm>
#include <bit>

#include "system/large_pages.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TAGWRIGHT_START_FILTER_AVX2 1
#include <immintrin.h>
#endif

namespace tw::recognition {
namespace {

// The three multiplicative hashes: the top bits of the first, over three
// bytes, pick a word; the top ten bits of the others, over four bytes, the
// two bits of a pattern that starts at the even and at the odd position.
constexpr uint32_t kStartWordMultiplier = 0x9E3779B1u;
constexpr uint32_t kEvenBitsMultiplier = 0x85EBCA6Bu;
constexpr uint32_t kOddBitsMultiplier = 0xC2B2AE35u;

// The key's bytes are in little-endian order whatever the processor's, so
// that a key's low three bytes are its first three.
inline uint32_t LittleEndianKey(const uint8_t* bytes) {
  return bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

inline uint32_t StartWord(uint32_t three_bytes, uint32_t shift) {
  return (three_bytes * kStartWordMultiplier) >> shift;
}

inline uint32_t StartBits(uint32_t key, uint32_t multiplier) {
  const uint32_t hash = key * multiplier;
  return uint32_t{1} << (hash >> 27) | uint32_t{1} << ((hash >> 22) & 31);
}

inline uint32_t ShortKey(const uint8_t* bytes) { return bytes[0] | uint32_t{bytes[1]} << 8; }

}  // namespace

// Positions are tested in pairs, an even one and the odd one after it,
// with one word for both: the word of the three bytes the two positions'
// keys share. A pattern therefore sets bits in two words: as a pattern at
// an even position in the word of its bytes 1 to 3, as one at an odd
// position in the word of its bytes 0 to 2.
//
// At least 128 bits per pattern (four set per pattern) keep chance passes
// near one in a thousand for the distinct keys of a text. Frequent words
// weigh more, so small lists get 32 KB, where chance passes are rarer
// still. The largest table (512 KB) stays within the second-level cache.
TermStartFilter::TermStartFilter(size_t pattern_count) {
  const uint32_t log_bits =
      std::clamp<uint32_t>(static_cast<uint32_t>(std::bit_width(pattern_count * 128)), 18, 22);
  word_shift_ = 32 - (log_bits - 5);
  // Patterns set bits all over the table: its pages are made present in
  // one request rather than faulted in one by one.
  long_words_.reserve(size_t{1} << (log_bits - 5));
  system::PrepareForFilling(long_words_);
  long_words_.assign(size_t{1} << (log_bits - 5), 0);
}

TermStartFilter::TermStartFilter(const std::vector<std::string_view>& patterns)
    : TermStartFilter(patterns.size()) {
  for (std::string_view pattern : patterns) Add(pattern);
}

void TermStartFilter::Add(std::string_view pattern) {
  if (pattern.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(pattern.data());
  if (pattern.size() >= kWidth) {
    const uint32_t key = LittleEndianKey(bytes);
    long_words_[StartWord(key >> 8, word_shift_)] |= StartBits(key, kEvenBitsMultiplier);
    long_words_[StartWord(key & 0xFFFFFF, word_shift_)] |= StartBits(key, kOddBitsMultiplier);
    return;
  }
  if (short_words_.empty()) short_words_.assign(65536 / 32, 0);
  for (uint32_t second = 0; second < 256; ++second) {
    if (pattern.size() == 1 || second == bytes[1]) {
      const uint32_t key = bytes[0] | second << 8;
      short_words_[key >> 5] |= uint32_t{1} << (key & 31);
    }
  }
}

bool TermStartFilter::HasVectorKernel() {
#ifdef TAGWRIGHT_START_FILTER_AVX2
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
#else
  return false;
#endif
}

void TermStartFilter::Candidates(const uint8_t* text, uint32_t blocks, Kernel kernel,
                                 uint64_t* long_starts, uint64_t* short_starts) const {
#ifdef TAGWRIGHT_START_FILTER_AVX2
  if (kernel == Kernel::kBest && vector_kernel_) {
    VectorCandidates(text, blocks, long_starts, short_starts);
    return;
  }
#else
  (void)kernel;
#endif
  PortableCandidates(text, blocks, long_starts, short_starts);
}

void TermStartFilter::PortableCandidates(const uint8_t* text, uint32_t blocks, uint64_t* long_starts,
                                         uint64_t* short_starts) const {
  const uint32_t* words = long_words_.data();
  for (uint32_t block = 0; block < blocks; ++block, text += kBlock) {
    uint64_t candidates = 0;
    for (uint32_t even = 0; even < kBlock; even += 2) {
      const uint32_t key = LittleEndianKey(text + even);
      const uint32_t next_key = LittleEndianKey(text + even + 1);
      const uint32_t word = words[StartWord(key >> 8, word_shift_)];
      const uint32_t even_bits = StartBits(key, kEvenBitsMultiplier);
      const uint32_t odd_bits = StartBits(next_key, kOddBitsMultiplier);
      candidates |= uint64_t{(word & even_bits) == even_bits} << even;
      candidates |= uint64_t{(word & odd_bits) == odd_bits} << (even + 1);
    }
    long_starts[block] = candidates;
    candidates = 0;
    for (uint32_t i = 0; has_short_patterns() && i < kBlock; ++i) {
      const uint32_t key = ShortKey(text + i);
      candidates |= uint64_t{(short_words_[key >> 5] >> (key & 31)) & 1} << i;
    }
    short_starts[block] = candidates;
  }
}

#ifdef TAGWRIGHT_START_FILTER_AVX2
namespace {

// StartBits for eight keys.
__attribute__((target("avx2"))) inline __m256i VectorStartBits(__m256i keys, __m256i multiplier) {
  const __m256i hash = _mm256_mullo_epi32(keys, multiplier);
  const __m256i one = _mm256_set1_epi32(1);
  return _mm256_or_si256(
      _mm256_sllv_epi32(one, _mm256_srli_epi32(hash, 27)),
      _mm256_sllv_epi32(one, _mm256_and_si256(_mm256_srli_epi32(hash, 22), _mm256_set1_epi32(31))));
}

__attribute__((target("avx2"))) inline __m256i VectorTestBits(__m256i words, __m256i bits) {
  return _mm256_cmpeq_epi32(_mm256_and_si256(words, bits), bits);
}

}  // namespace

__attribute__((target("avx2"))) void TermStartFilter::VectorCandidates(const uint8_t* text,
                                                                        uint32_t blocks,
                                                                        uint64_t* long_starts,
                                                                        uint64_t* short_starts) const {
  for (uint32_t block = 0; block < blocks; ++block, text += kBlock) {
    long_starts[block] = VectorLongStarts(text);
    short_starts[block] = has_short_patterns() ? VectorShortStarts(text) : 0;
  }
}

// Sixteen positions a step, eight pairs. The register's low half holds the
// step's first sixteen bytes, the high half sixteen bytes from its eighth;
// one shuffle gives the even positions' keys, another the odd ones'.
__attribute__((target("avx2"))) uint64_t TermStartFilter::VectorLongStarts(const uint8_t* text) const {
  const __m256i even_keys = _mm256_setr_epi8(0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9,  //
                                             0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9);
  const __m256i odd_keys = _mm256_setr_epi8(1, 2, 3, 4, 3, 4, 5, 6, 5, 6, 7, 8, 7, 8, 9, 10,  //
                                            1, 2, 3, 4, 3, 4, 5, 6, 5, 6, 7, 8, 7, 8, 9, 10);
  const __m256i word_multiplier = _mm256_set1_epi32(static_cast<int>(kStartWordMultiplier));
  const __m256i even_multiplier = _mm256_set1_epi32(static_cast<int>(kEvenBitsMultiplier));
  const __m256i odd_multiplier = _mm256_set1_epi32(static_cast<int>(kOddBitsMultiplier));
  const __m128i word_shift = _mm_cvtsi32_si128(static_cast<int>(word_shift_));
  const auto* words = reinterpret_cast<const int*>(long_words_.data());
  uint64_t candidates = 0;
  for (uint32_t step = 0; step < kBlock; step += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + step));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + step + 8));
    const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i even = _mm256_shuffle_epi8(bytes, even_keys);
    const __m256i odd = _mm256_shuffle_epi8(bytes, odd_keys);
    const __m256i word_index =
        _mm256_srl_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(even, 8), word_multiplier), word_shift);
    const __m256i pair_words = _mm256_i32gather_epi32(words, word_index, 4);
    const __m256i even_passed = VectorTestBits(pair_words, VectorStartBits(even, even_multiplier));
    const __m256i odd_passed = VectorTestBits(pair_words, VectorStartBits(odd, odd_multiplier));
    // Interleaved per half: positions 0-3 and 8-11 of the step, then 4-7 and 12-15.
    const auto first = static_cast<uint32_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_unpacklo_epi32(even_passed, odd_passed))));
    const auto second = static_cast<uint32_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_unpackhi_epi32(even_passed, odd_passed))));
    const uint64_t passed = (first & 15) | (second & 15) << 4 | (first >> 4) << 8 | (second >> 4) << 12;
    candidates |= passed << step;
  }
  return candidates;
}

// Eight positions a step: their two-byte keys from one shuffle of the
// step's sixteen bytes, their words from one gather.
__attribute__((target("avx2"))) uint64_t TermStartFilter::VectorShortStarts(const uint8_t* text) const {
  const __m256i pair_bytes = _mm256_setr_epi8(0, 1, -1, -1, 1, 2, -1, -1, 2, 3, -1, -1, 3, 4, -1, -1,  //
                                              4, 5, -1, -1, 5, 6, -1, -1, 6, 7, -1, -1, 7, 8, -1, -1);
  const auto* words = reinterpret_cast<const int*>(short_words_.data());
  uint64_t candidates = 0;
  for (uint32_t step = 0; step < kBlock; step += 8) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + step));
    const __m256i keys = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(bytes), pair_bytes);
    const __m256i key_words = _mm256_i32gather_epi32(words, _mm256_srli_epi32(keys, 5), 4);
    const __m256i bits = _mm256_srlv_epi32(key_words, _mm256_and_si256(keys, _mm256_set1_epi32(31)));
    const auto passed = static_cast<uint32_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(bits, 31))));
    candidates |= uint64_t{passed} << step;
  }
  return candidates;
}
#endif

size_t TermStartFilter::MemoryBytes() const {
  return (long_words_.capacity() + short_words_.capacity()) * sizeof(uint32_t);
}

}  // namespace tw::recognition
