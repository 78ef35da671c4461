#include "recognition/term_matcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "automation/unicode.h"
#include "recognition/literal_reference.h"

namespace tw::recognition {

void PrintTo(const TermHit& hit, std::ostream* os) {
  *os << "{slot " << hit.slot << ", position " << hit.position << ", length " << hit.length << "}";
}

namespace {

using automation::LowercaseSimple;
using automation::Utf8ToUtf16;

// The recognizer's table: slot 0 unused, then the built-in words, then the
// given account references, lower-cased as the list reader stores them.
std::vector<std::string> RecognizerTerms(const std::vector<std::string>& references) {
  std::vector<std::string> terms = {"", "korvane", "link"};
  for (const std::string& reference : references) terms.push_back(LowercaseSimple(reference));
  return terms;
}

// The three ways a matcher finds terms, each for as long as it lives: by
// the automaton from the first call, by binary search among the sorted
// terms, or term by term. A way is given as the direct-scan budget, with
// kTermByTerm standing for the last.
constexpr size_t kByAutomaton = 0;
constexpr size_t kDirectly = SIZE_MAX;
constexpr size_t kTermByTerm = SIZE_MAX - 1;
constexpr size_t kScanWays[] = {kByAutomaton, kDirectly, kTermByTerm};

std::string WayName(size_t way) {
  return way == kByAutomaton ? "by automaton" : way == kDirectly ? "directly" : "term by term";
}

TermMatcher MatcherFor(const std::vector<std::string>& terms, size_t way) {
  if (way == kTermByTerm) return TermMatcher(terms, kDirectly, SIZE_MAX);
  return TermMatcher(terms, way);
}

// The hits of a matcher that scans directly, after checking that the other
// ways give the same.
std::vector<TermHit> FindBothWays(const std::vector<std::string>& terms, std::string_view lowered_text) {
  const std::vector<TermHit> direct = TermMatcher(terms, kDirectly).FindAll(lowered_text);
  EXPECT_EQ(TermMatcher(terms, kByAutomaton).FindAll(lowered_text), direct) << "by automaton differs";
  EXPECT_EQ(MatcherFor(terms, kTermByTerm).FindAll(lowered_text), direct) << "term by term differs";
  return direct;
}

std::vector<TermHit> Recognize(const std::vector<std::string>& terms, std::string_view text) {
  return FindBothWays(terms, LowercaseSimple(text));
}

std::vector<TermHit> Reference(const std::vector<std::string>& terms, std::string_view text) {
  std::vector<std::u16string> wide;
  for (const std::string& term : terms) wide.push_back(Utf8ToUtf16(term));
  return reference::LiteralRecognize(Utf8ToUtf16(LowercaseSimple(text)), wide);
}

struct ExampleCase {
  const char* name;
  std::vector<std::string> references;  // slots 3 onward
  std::string text;
  std::vector<TermHit> expected;
};

class TermMatcherExampleTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(TermMatcherExampleTest, GivesTheSearchLoopsHits) {
  const ExampleCase& example = GetParam();
  const auto terms = RecognizerTerms(example.references);
  EXPECT_EQ(Recognize(terms, example.text), example.expected);
  EXPECT_EQ(Reference(terms, example.text), example.expected) << "the reference itself";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TermMatcherExampleTest,
    ::testing::Values(
        ExampleCase{
            "CaseIgnoredInsideWords", {"AB01"}, "Order AB01 and ab01x", {{3, 7, 4}, {3, 16, 4}}},
        ExampleCase{"BuiltInLink", {}, "Link, linkage", {{2, 1, 4}, {2, 7, 4}}},
        ExampleCase{"OccurrencesOfOneTermNeverOverlap", {"aa"}, "aaaa", {{3, 1, 2}, {3, 3, 2}}},
        ExampleCase{"ResumesJustPastTheMatch", {"aba"}, "abababa", {{3, 1, 3}, {3, 5, 3}}},
        ExampleCase{"TermInTwoSlotsReportedPerSlot",
                    {"acme", "zed", "ACME"},
                    "acme, Acme",
                    {{3, 1, 4}, {3, 7, 4}, {5, 1, 4}, {5, 7, 4}}},
        ExampleCase{"SlotOrderBeforeTextOrder",
                    {"zeta", "alpha"},
                    "alpha zeta korvane",
                    {{1, 12, 7}, {3, 7, 4}, {4, 1, 5}}},
        ExampleCase{"DifferentTermsMayOverlap",
                    {"linkage", "kage", "in"},
                    "linkage",
                    {{2, 1, 4}, {3, 1, 7}, {4, 4, 4}, {5, 2, 2}}},
        ExampleCase{"EmptyTermsNeverMatch", {"", "x", ""}, "x", {{4, 1, 1}}},
        ExampleCase{"NothingToFind", {"acme"}, "plain words", {}},
        ExampleCase{"EmptyText", {"acme"}, "", {}},
        ExampleCase{"SupplementaryCharacterCountsTwoUnits",
                    {"acme", "a\xF0\x9F\x98\x80"},
                    "\xF0\x9F\x98\x80 Acme a\xF0\x9F\x98\x80",
                    {{3, 4, 4}, {4, 9, 3}}},
        ExampleCase{"TwoByteAndThreeByteCharactersCountOneUnit",
                    {"stra\xC3\x9F"
                     "e",
                     "\xE4\xB8\xAD"},
                    "\xC3\x89t\xC3\xA9 Stra\xC3\x9F"
                    "e \xE4\xB8\xAD",
                    {{3, 5, 6}, {4, 12, 1}}},
        ExampleCase{"CapitalsOutsideAscii",
                    {"\xCE\xA3\xCE\xB9\xCE\xB3\xCE\xBC\xCE\xB1", "\xC3\x89t\xC3\xA9"},
                    "\xCF\x83\xCE\xB9\xCE\xB3\xCE\xBC\xCE\xB1 \xC3\x89T\xC3\x89",
                    {{3, 1, 5}, {4, 7, 3}}}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

// Positions past 32,767 units, with characters of each UTF-8 width before
// the match, so neither the byte offset nor a 16-bit count can stand in.
TEST(TermMatcherTest, PositionsBeyondSixteenBitsCountUtf16Units) {
  const auto terms = RecognizerTerms({"acme"});
  struct Filler {
    std::string character;
    int32_t units;
  };
  for (const Filler& filler : {Filler{"x", 1}, Filler{"\xC3\xA9", 1}, Filler{"\xE4\xB8\xAD", 1},
                               Filler{"\xF0\x9F\x98\x80", 2}}) {
    std::string text;
    for (int i = 0; i < 70000 / filler.units; ++i) text += filler.character;
    text += "acme!";
    const std::vector<TermHit> expected = {{3, 70001, 4}};
    EXPECT_EQ(FindBothWays(terms, text), expected) << filler.character;
  }
}

// Invalid UTF-8 reads as the UTF-16 conversion reads it: each maximal
// ill-formed subsequence is one U+FFFD, in the text and in the terms alike.
TEST(TermMatcherTest, InvalidUtf8MatchesAsReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  const std::vector<std::string> terms = {"", "k\xFFz", "q" + replacement, "\xE4\xB8"};
  struct Case {
    std::string text;
    std::vector<TermHit> expected;
  };
  const Case cases[] = {
      {"ak\x80z", {{1, 2, 3}, {3, 3, 1}}},
      {"k" + replacement + "z q\xC3", {{1, 1, 3}, {2, 5, 2}, {3, 2, 1}, {3, 6, 1}}},
      {"\xE4\xB8\xAD", {}},  // a whole character is not its truncated start
      {"\xE4\xB8 k\xE4\xB8z", {{1, 3, 3}, {3, 1, 1}, {3, 4, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindBothWays(terms, c.text), c.expected) << c.text;
    std::vector<std::u16string> wide;
    for (const std::string& term : terms) wide.push_back(Utf8ToUtf16(term));
    EXPECT_EQ(reference::LiteralRecognize(Utf8ToUtf16(c.text), wide), c.expected) << c.text;
  }
}

// Random term tables and texts over a small alphabet, so that matches are
// dense and terms are often prefixes, suffixes or repeats of each other.
class TermMatcherDifferentialTest : public ::testing::TestWithParam<std::tuple<uint32_t, size_t>> {};

TEST_P(TermMatcherDifferentialTest, AgreesWithTheSearchLoop) {
  const std::vector<std::string> alphabet = {
      "a",
      "b",
      "c",
      "A",
      "B",
      " ",
      "\xC3\xA9",          // é
      "\xC3\x89",          // É
      "\xC3\x9F",          // ß
      "\xCE\xA3",          // Σ
      "\xCF\x83",          // σ
      "\xCF\x82",          // final ς, a letter of its own
      "\xE4\xB8\xAD",      // 中
      "\xF0\x9F\x98\x80",  // an emoji, two UTF-16 units
      "\xC4\xB0",          // İ, which lowers to a one-byte "i"
      "i",
  };
  const auto [seed, budget] = GetParam();
  std::mt19937 random(seed);
  auto pick = [&](size_t bound) { return static_cast<size_t>(random() % bound); };
  auto random_text = [&](size_t max_characters, size_t letters) {
    std::string s;
    for (size_t n = pick(max_characters + 1); n > 0; --n) s += alphabet[pick(letters)];
    return s;
  };

  for (int round = 0; round < 150; ++round) {
    // Early rounds use only a few letters, for many overlapping matches.
    const size_t letters = round % 3 == 0 ? 3 : alphabet.size();
    std::string text = random_text(round % 10 == 0 ? 600 : 80, letters);
    std::vector<std::string> terms = {"", "korvane", "link"};
    const size_t reference_count = 1 + pick(round % 10 == 0 ? 300 : 25);
    const std::u16string lowered_text = Utf8ToUtf16(LowercaseSimple(text));
    for (size_t i = 0; i < reference_count; ++i) {
      std::string term;
      switch (pick(6)) {
        case 0:  // a piece of the text, so it surely occurs
          if (!lowered_text.empty()) {
            const size_t at = pick(lowered_text.size());
            term = automation::Utf16ToUtf8(lowered_text.substr(at, 1 + pick(6)));
          }
          break;
        case 1:  // a repeat, a prefix or a suffix of an earlier term
          if (terms.size() > 3) {
            const std::string& earlier = terms[3 + pick(terms.size() - 3)];
            const std::u16string wide = Utf8ToUtf16(earlier);
            const size_t cut = pick(wide.size() + 1);
            const int how = static_cast<int>(pick(3));
            term = how == 0
                       ? earlier
                       : automation::Utf16ToUtf8(how == 1 ? wide.substr(0, cut) : wide.substr(cut));
          }
          break;
        case 2:
          term = "";
          break;
        default:
          term = random_text(5, letters);
      }
      terms.push_back(LowercaseSimple(term));
    }
    if (round % 7 == 0) text += "korvane link" + terms.back();
    ASSERT_EQ(MatcherFor(terms, budget).FindAll(LowercaseSimple(text)), Reference(terms, text))
        << "seed " << seed << ", " << WayName(budget) << ", round " << round << ", text \"" << text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TermMatcherDifferentialTest,
                         ::testing::Combine(::testing::Values(1u, 7u, 2024u, 99991u),
                                            ::testing::ValuesIn(kScanWays)));

// Bytes that are not UTF-8 at all, in terms and text, against the search
// loop run on the UTF-16 conversion.
TEST(TermMatcherTest, AgreesWithTheSearchLoopOnMalformedBytes) {
  const std::vector<std::string> pieces = {
      "a",        "b",        "\xC3", "\xA9",         "\xC3\xA9",
      "\xE4\xB8", "\xF0\x9F", "\xFF", "\xED\xA0\x80", "\xEF\xBF\xBD"};
  std::mt19937 random(4242u);
  auto random_bytes = [&](size_t max_pieces) {
    std::string s;
    for (size_t n = 1 + random() % max_pieces; n > 0; --n) s += pieces[random() % pieces.size()];
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> terms = {""};
    for (int i = 0; i < 8; ++i) terms.push_back(random_bytes(3));
    const std::string text = random_bytes(40);
    std::vector<std::u16string> wide;
    for (const std::string& term : terms) wide.push_back(Utf8ToUtf16(term));
    for (const size_t budget : kScanWays) {
      ASSERT_EQ(MatcherFor(terms, budget).FindAll(text), reference::LiteralRecognize(Utf8ToUtf16(text), wide))
          << "round " << round << ", " << WayName(budget);
    }
  }
}

// A list large enough that the automaton keeps its deeper nodes without
// full rows, with text that often walks into them.
TEST(TermMatcherTest, AgreesWithTheSearchLoopOnALargeList) {
  std::mt19937 random(31337u);
  auto random_word = [&](size_t min_length, size_t max_length, int letters) {
    std::string s(min_length + random() % (max_length - min_length + 1), 'a');
    for (char& c : s) c = static_cast<char>('a' + random() % letters);
    return s;
  };
  std::vector<std::string> terms = {"", "korvane", "link"};
  for (int i = 0; i < 12000; ++i) terms.push_back(random_word(3, 12, 26));
  // Terms of one and two bytes, which a lookup by the first two bytes of a
  // position does not reach by its table of pairs.
  for (const char* short_term : {"q", "z", "zq", "qq", "a"}) terms.push_back(short_term);
  // Repeats, among them of the term that sorts last, and terms that agree
  // in their first eight bytes.
  for (const char* repeated : {"zzzzzzzzzzzzzz", "northwind trading", "northwind traders", "northwind",
                               "northwind trading", "zzzzzzzzzzzzzz", "~", "~"}) {
    terms.push_back(repeated);
  }
  // A one-byte term sorts among those that go on with a NUL.
  terms.push_back(std::string("q\0", 2));
  terms.push_back(std::string("q\0zq", 4));
  std::string text;
  while (text.size() < 3000) {
    text += random() % 3 == 0 ? terms[1 + random() % (terms.size() - 1)] : random_word(1, 9, 26);
    text += random() % 8 == 0 ? " link " : " ";
  }
  text += " northwind traders northwind trading zzzzzzzzzzzzzzz ~";
  text += std::string(" q\0zq\0 q\0q ", 11);
  text += "zq z";  // a one-byte term as the last byte
  const std::vector<TermHit> expected = Reference(terms, text);
  for (const size_t budget : kScanWays) {
    EXPECT_EQ(MatcherFor(terms, budget).FindAll(text), expected) << WayName(budget);
  }
}

// The direct scan looks up only the positions its start filter passes, a
// block of 64 at a time, the text's last block from a padded copy: one
// occurrence of each length around the filter's four bytes, at every place
// around those block edges and the text's end, is found once. A short list
// is looked up from the first byte, a long one from its table of pairs.
TEST(TermMatcherTest, DirectScanFindsAnOccurrenceWhereverItLiesAmongTheFilterBlocks) {
  const std::vector<std::string> probes = {"k", "jk", "ijk", "wxyz", "mnopq", "abcdefghij"};
  for (const size_t more_terms : {size_t{0}, size_t{1100}}) {
    std::vector<std::string> references = probes;
    for (size_t i = 0; i < more_terms; ++i) references.push_back("#" + std::to_string(i));
    const auto terms = RecognizerTerms(references);
    const TermMatcher directly(terms, kDirectly);
    const TermMatcher term_by_term = MatcherFor(terms, kTermByTerm);
    for (const size_t size : {1, 3, 4, 5, 63, 64, 65, 67, 68, 71, 72, 73, 128, 135, 136, 137, 1100, 1103}) {
      for (const std::string& probe : probes) {
        if (probe.size() > size) continue;
        for (size_t at = 0; at + probe.size() <= size; at += at < 140 || at + 140 > size ? 1 : 61) {
          std::string text(size, '.');
          text.replace(at, probe.size(), probe);
          const std::vector<TermHit> expected = term_by_term.FindAll(text);
          ASSERT_FALSE(expected.empty());
          ASSERT_EQ(directly.FindAll(text), expected)
              << probe << " at " << at << " of " << size << ", " << terms.size() << " terms";
        }
      }
    }
    EXPECT_FALSE(directly.HasAutomaton());
  }
}

// One matcher scans directly until its budget would be passed, then builds
// the automaton once; hits are the same before, at and after the switch.
TEST(TermMatcherTest, BuildsTheAutomatonOnceTheDirectScanBudgetIsSpent) {
  const auto terms = RecognizerTerms({"acme", "ac", "cme", "northwind"});
  const std::string text = "acme northwind, ACME and korvane: link ";  // 39 bytes
  const std::string lowered = LowercaseSimple(text);
  const std::vector<TermHit> expected = Reference(terms, text);
  const TermMatcher matcher(terms, 100);
  EXPECT_EQ(matcher.FindAll(lowered), expected);
  EXPECT_EQ(matcher.FindAll(lowered), expected);
  EXPECT_FALSE(matcher.HasAutomaton()) << "78 of 100 bytes scanned";
  EXPECT_EQ(matcher.FindAll(lowered), expected);
  EXPECT_TRUE(matcher.HasAutomaton()) << "117 bytes would pass the budget";
  EXPECT_EQ(matcher.FindAll(lowered), expected);
}

// Left to itself, a matcher looks for each term in the first few bytes of
// text it is given, and sorts the terms for the text that passes them; one
// given a direct-scan budget sorts them at once.
TEST(TermMatcherTest, DefaultMatcherGoesTermByTermOnlyForItsFirstFewBytes) {
  const auto terms = RecognizerTerms({"Acme", "ac", "cme", "Acme", "\xC3\xA9t\xC3\xA9"});
  const TermMatcher matcher(terms);
  const std::string first = "acme, \xC3\xA9t\xC3\xA9";  // 12 bytes
  ASSERT_LE(first.size(), TermMatcher::kTermByTermBytes);
  EXPECT_EQ(matcher.FindAllIgnoringCase(first), Reference(terms, first));
  EXPECT_FALSE(matcher.HasSortedTerms());
  EXPECT_EQ(matcher.FindAll("cme ac"), Reference(terms, "cme ac"));
  EXPECT_TRUE(matcher.HasSortedTerms()) << "18 bytes pass the term-by-term budget";
  EXPECT_EQ(matcher.FindAll(first), Reference(terms, first));

  const TermMatcher budgeted(terms, 1000);
  EXPECT_EQ(budgeted.FindAll("ac"), Reference(terms, "ac"));
  EXPECT_TRUE(budgeted.HasSortedTerms());
}

// Left to itself, a matcher scans a few characters without building the
// automaton (what a short run pays for) and builds it for a long text.
TEST(TermMatcherTest, DefaultBudgetBuildsTheAutomatonOnlyForLongTexts) {
  std::vector<std::string> references;
  for (int i = 0; i < 1000; ++i) references.push_back("account" + std::to_string(i));
  const auto terms = RecognizerTerms(references);
  const TermMatcher matcher(terms);
  EXPECT_EQ(matcher.FindAll("account7"), (std::vector<TermHit>{{10, 1, 8}}));
  EXPECT_FALSE(matcher.HasAutomaton());
  std::string long_text;
  while (long_text.size() < 100'000) long_text += "text that names account42 ";
  EXPECT_EQ(matcher.FindAll(long_text).size(), Reference(terms, long_text).size());
  EXPECT_TRUE(matcher.HasAutomaton());
}

// ASCII text is lowered a block at a time: occurrences that cross a block
// boundary, end on it or lie in the bytes a block carries over are found
// once each, exactly as in the text lowered whole.
TEST(TermMatcherTest, IgnoringCaseBlockByBlockAgreesWithLoweringTheWholeText) {
  constexpr size_t kBlock = TermMatcher::kCaseFoldBlockBytes;
  const std::string long_term = "Northwind Traders Of The Far North";  // 34 bytes
  const auto terms = RecognizerTerms({long_term, "Acme", "a", "AaA", "rs of the far north"});
  // One boundary per offset of the long term: starting on it, crossing it
  // by every amount, ending on it, ending before it.
  const size_t starts_before[] = {0, 1, 2, 17, 33, 34, 35};
  std::mt19937 random(5150u);
  std::string text;
  while (text.size() < (std::size(starts_before) + 1) * kBlock) text += "aAb -"[random() % 5];
  for (size_t i = 0; i < std::size(starts_before); ++i) {
    const size_t boundary = (i + 1) * kBlock;
    text.replace(boundary - starts_before[i], long_term.size(), long_term);
    text.replace(boundary + long_term.size() + 1, 4, "ACME");
  }
  for (const size_t budget : kScanWays) {
    const TermMatcher matcher = MatcherFor(terms, budget);
    const std::vector<TermHit> whole = matcher.FindAll(LowercaseSimple(text));
    EXPECT_EQ(matcher.FindAllIgnoringCase(text), whole) << WayName(budget);
    EXPECT_GT(whole.size(), 1000u);
  }
  // Text that is not ASCII is lowered whole, as lowering may move bytes.
  const std::string accented = "\xC4\xB0" "AcmE and ACME";
  EXPECT_EQ(TermMatcher(terms).FindAllIgnoringCase(accented), Reference(terms, accented));
}

}  // namespace
}  // namespace tw::recognition
