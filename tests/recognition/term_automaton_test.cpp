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

std::vector<std::pair<uint32_t, uint32_t>> ScanSorted(const TermAutomaton& automaton,
                                                      std::string_view text) {
  std::vector<PatternEnd> ends;
  automaton.Scan(text, ends);
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (const PatternEnd& end : ends) found.emplace_back(end.end, end.pattern);
  std::sort(found.begin(), found.end());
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

TEST(TermAutomatonTest, SmallBudgetLeavesDeepNodesWithoutRows) {
  std::vector<std::string> storage = {"abcdef", "bcd", "cdefgh"};
  const auto patterns = SortedDistinct(storage);
  const TermAutomaton automaton(patterns, 0);
  EXPECT_EQ(automaton.dense_node_count(), 1u);
  EXPECT_GT(automaton.node_count(), 1u);
}

}  // namespace
}  // namespace tw::recognition
