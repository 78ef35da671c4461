#include "recognition/term_automaton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tw::recognition {
namespace {

std::vector<std::string_view> SortedDistinct(std::vector<std::string>& storage) {
  std::sort(storage.begin(), storage.end());
  storage.erase(std::unique(storage.begin(), storage.end()), storage.end());
  std::erase(storage, std::string{});
  return {storage.begin(), storage.end()};
}

// Every (end, pattern) pair by trying every pattern at every offset.
std::vector<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<std::string_view>& patterns,
                                                      std::string_view text) {
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (uint32_t p = 0; p < patterns.size(); ++p) {
    for (size_t at = text.find(patterns[p]); at != std::string_view::npos;
         at = text.find(patterns[p], at + 1)) {
      found.emplace_back(static_cast<uint32_t>(at + patterns[p].size()), p);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

using Found = std::vector<std::pair<uint32_t, uint32_t>>;

Found Sorted(const std::vector<PatternEnd>& ends) {
  Found found;
  for (const PatternEnd& end : ends) found.emplace_back(end.end, end.pattern);
  std::sort(found.begin(), found.end());
  return found;
}

// Scans `text` each way the automaton has (the start filter with each of
// its kernels); the ways must agree, and a failing expectation names the way.
Found ScanSorted(const TermAutomaton& automaton, std::string_view text) {
  std::vector<PatternEnd> chosen, by_automaton, by_starts, by_portable_starts;
  automaton.Scan(text, chosen);
  automaton.ScanByAutomaton(text, by_automaton);
  automaton.ScanByStarts(text, by_starts);
  automaton.ScanByStarts(text, by_portable_starts, TermStartFilter::Kernel::kPortable);
  const Found found = Sorted(chosen);
  EXPECT_EQ(Sorted(by_automaton), found) << "by automaton";
  EXPECT_EQ(Sorted(by_starts), found) << "by starts";
  EXPECT_EQ(Sorted(by_portable_starts), found) << "by starts, portable filter";
  return found;
}

TEST(TermAutomatonTest, FindsOverlappingNestedAndRepeatedOccurrences) {
  std::vector<std::string> storage = {"he", "she", "his", "hers", "e", "ushers"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  for (std::string_view text : {"ushers", "shehishers", "", "xyz", "eee", "hhhhers"}) {
    EXPECT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text)) << text;
  }
}

TEST(TermAutomatonTest, WithoutPatternsFindsNothing) {
  const TermAutomaton automaton(std::vector<std::string_view>{});
  std::vector<PatternEnd> ends;
  automaton.Scan("anything at all \xff\x00", ends);
  EXPECT_TRUE(ends.empty());
}

TEST(TermAutomatonTest, EveryByteValueIsMatchable) {
  std::vector<std::string> storage = {std::string("\x00\xff", 2), std::string("\x80", 1), "\x7f"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  const std::string text("\x80\x00\xff\x7f\x00\x00\xff", 7);
  EXPECT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text));
}

// Long texts are scanned in stretches side by side; an occurrence that
// crosses or touches a stretch boundary must be found exactly once.
TEST(TermAutomatonTest, StretchBoundariesLoseAndRepeatNothing) {
  std::vector<std::string> storage = {"a", std::string(20, 'a'), "ab", "ba", "abababab"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  for (size_t size = 250; size < 700; size += 37) {
    std::string text(size, 'a');
    for (size_t at = 0; at < size; at += 3 + at % 5) text[at] = 'b';
    EXPECT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text)) << size;
  }
}

// Small row budgets force the deep nodes' child lists and failure walks,
// which large budgets hide behind full rows.
class TermAutomatonBudgetTest : public ::testing::TestWithParam<size_t> {};

TEST_P(TermAutomatonBudgetTest, AgreesWithBruteForceOnRandomPatterns) {
  std::mt19937 random(20240611u + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 40; ++round) {
    const std::string alphabet = round % 2 == 0 ? "ab" : "abcdxy";
    auto random_string = [&](size_t max_length) {
      std::string s(std::uniform_int_distribution<size_t>(1, max_length)(random), 'a');
      for (char& c : s) c = alphabet[random() % alphabet.size()];
      return s;
    };
    std::vector<std::string> storage;
    for (int i = 0; i < 60; ++i) storage.push_back(random_string(7));
    const std::string text = random_string(400);
    for (int i = 0; i < 10; ++i) {  // patterns that surely occur
      const size_t at = random() % text.size();
      storage.push_back(text.substr(at, 1 + random() % 12));
    }
    const auto patterns = SortedDistinct(storage);
    const TermAutomaton automaton(patterns, GetParam());
    ASSERT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text)) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(RowBudgets, TermAutomatonBudgetTest,
                         ::testing::Values(size_t{0}, size_t{200}, size_t{4000},
                                           TermAutomaton::kDefaultDenseBudgetBytes));

// Patterns of one to three bytes pass the start filter through its own
// table; patterns up to the text's end are walked without the filter.
TEST(TermAutomatonTest, ShortPatternsAndTextEndsAreFound) {
  std::vector<std::string> storage = {"q", "zq", "xyz", "wxyz", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80" "a"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "ab wxyz q caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80" "a zq";
  for (size_t cut = text.size() - 70; cut <= text.size(); ++cut) {
    const std::string_view part(text.data(), cut);
    ASSERT_EQ(ScanSorted(automaton, part), BruteForce(patterns, part)) << cut;
  }
}

// A text that nearly matches a long pattern at every position makes walks
// long; the scan then hands over to the automaton mid-text, and must
// neither lose nor repeat the occurrences around the hand-over.
TEST(TermAutomatonTest, HandOverToTheAutomatonLosesAndRepeatsNothing) {
  std::vector<std::string> storage = {std::string(30, 'a') + "b", "aab", "aaaa", "ba", "b"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  std::mt19937 random(77u);
  for (size_t size : {size_t{3000}, size_t{10000}, size_t{40000}}) {
    std::string text(size, 'a');
    for (size_t at = 0; at < size; at += 20 + random() % 40) text[at] = 'b';
    ASSERT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text)) << size;
  }
}

// Random pattern sets over letters of several UTF-8 widths and their case
// variants, scanned in texts long enough for the filter's blocks and the
// automaton's lanes.
TEST(TermAutomatonTest, AgreesWithBruteForceOnRandomUtf8) {
  const std::vector<std::string> letters = {"a", "b", "A", " ", "\xC3\xA9", "\xC3\x89", "\xCF\x83",
                                            "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  std::mt19937 random(4711u);
  auto random_string = [&](size_t min_letters, size_t max_letters) {
    std::string s;
    for (size_t n = min_letters + random() % (max_letters - min_letters + 1); n > 0; --n)
      s += letters[random() % letters.size()];
    return s;
  };
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> storage;
    const int count = round % 3 == 0 ? 2000 : 40;
    for (int i = 0; i < count; ++i) storage.push_back(random_string(round % 2 ? 1 : 2, 8));
    const std::string text = random_string(200, 1500);
    const auto patterns = SortedDistinct(storage);
    const TermAutomaton automaton(patterns, round % 4 == 0 ? 0 : TermAutomaton::kDefaultDenseBudgetBytes);
    ASSERT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text)) << "round " << round;
  }
}

// The start filter answers for blocks of positions, sixteen at a time, in
// pairs, and the text's last block from a padded copy: one occurrence, of
// each length around the filter's four bytes, at every place around those
// boundaries and the text's end, is found once.
TEST(TermAutomatonTest, AnOccurrenceIsFoundWhereverItLiesAmongTheFilterBlocks) {
  std::vector<std::string> storage = {"k", "jk", "ijk", "wxyz", "mnopq", "abcdefghij"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns);
  for (size_t size : {size_t{1}, size_t{3}, size_t{4}, size_t{5}, size_t{15}, size_t{16}, size_t{17},
                      size_t{63}, size_t{64}, size_t{65}, size_t{67}, size_t{68}, size_t{71},
                      size_t{72}, size_t{73}, size_t{128}, size_t{135}, size_t{136}, size_t{137},
                      size_t{1100}}) {
    for (const std::string& pattern : storage) {
      if (pattern.size() > size) continue;
      for (size_t at = 0; at + pattern.size() <= size; at += at < 140 || at + 140 > size ? 1 : 61) {
        std::string text(size, '.');
        text.replace(at, pattern.size(), pattern);
        ASSERT_EQ(ScanSorted(automaton, text), BruteForce(patterns, text))
            << pattern << " at " << at << " of " << size;
      }
    }
  }
}

TEST(TermAutomatonTest, SmallBudgetLeavesDeepNodesWithoutRows) {
  std::vector<std::string> storage = {"abcdef", "bcd", "cdefgh"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns, 0);
  EXPECT_EQ(automaton.dense_node_count(), 1u);
  EXPECT_GT(automaton.node_count(), 1u);
}

}  // namespace
}  // namespace tw::recognition
