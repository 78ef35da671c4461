#include "recognition/term_start_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tw::recognition {
namespace {

using Kernel = TermStartFilter::Kernel;

struct BlockBits {
  std::vector<uint64_t> long_starts;
  std::vector<uint64_t> short_starts;
};

BlockBits Candidates(const TermStartFilter& filter, std::string_view text, uint32_t blocks, Kernel kernel) {
  BlockBits bits{std::vector<uint64_t>(blocks), std::vector<uint64_t>(blocks)};
  filter.Candidates(reinterpret_cast<const uint8_t*>(text.data()), blocks, kernel, bits.long_starts.data(),
                    bits.short_starts.data());
  return bits;
}

// The filter's contract on random lists and texts over a few letters, so
// that patterns do occur: every kernel gives the same bits, each position
// where a pattern starts has its bit (of the long or the short kind), and
// few other positions do.
TEST(TermStartFilterTest, KernelsAgreeAndNoStartIsMissed) {
  std::mt19937 random(2026u);
  for (int round = 0; round < 24; ++round) {
    const std::string alphabet = round % 3 == 0 ? "ab" : round % 3 == 1 ? "abcdefgh" : "abcdefghijklmnopqrstuvwxyz";
    auto random_string = [&](size_t length) {
      std::string s(length, 'a');
      for (char& c : s) c = alphabet[random() % alphabet.size()];
      return s;
    };
    std::vector<std::string> storage;
    const int count = round % 4 == 0 ? 3000 : 60;
    for (int i = 0; i < count; ++i) storage.push_back(random_string((round % 2 == 0 ? 1 : 4) + random() % 9));
    std::sort(storage.begin(), storage.end());
    storage.erase(std::unique(storage.begin(), storage.end()), storage.end());
    const std::vector<std::string_view> patterns(storage.begin(), storage.end());
    const TermStartFilter filter(patterns);

    constexpr uint32_t kBlocks = 7;
    const std::string text = random_string((kBlocks - 1) * TermStartFilter::kBlock + TermStartFilter::kBlockReach);
    const BlockBits best = Candidates(filter, text, kBlocks, Kernel::kBest);
    const BlockBits portable = Candidates(filter, text, kBlocks, Kernel::kPortable);
    ASSERT_EQ(best.long_starts, portable.long_starts) << "round " << round;
    ASSERT_EQ(best.short_starts, portable.short_starts) << "round " << round;

    size_t passed_without_start = 0;
    for (uint32_t position = 0; position < kBlocks * TermStartFilter::kBlock; ++position) {
      const uint32_t block = position / TermStartFilter::kBlock;
      const uint64_t bit = uint64_t{1} << (position % TermStartFilter::kBlock);
      const bool long_passed = best.long_starts[block] & bit;
      const bool short_passed = best.short_starts[block] & bit;
      bool starts = false;
      for (std::string_view pattern : patterns) {
        if (text.compare(position, pattern.size(), pattern) != 0) continue;
        starts = true;
        if (pattern.size() >= TermStartFilter::kWidth) {
          ASSERT_TRUE(long_passed) << "round " << round << ": " << pattern << " at " << position;
        } else {
          ASSERT_TRUE(short_passed) << "round " << round << ": " << pattern << " at " << position;
        }
      }
      if (!starts && long_passed) ++passed_without_start;
    }
    // Over 26 letters hardly any text key is a pattern's prefix, so the
    // passes there are the filter's chance ones.
    if (alphabet.size() == 26) {
      EXPECT_LE(passed_without_start, 20u) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tw::recognition
