#include "automation/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::automation {
namespace {

const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
const std::string kStrayByte = "\xFF";

TEST(Utf8ToUtf16, ConvertsEveryEncodingLengthAndBack) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x90\x90\x80z";  // a é € 𐐀 z
  const std::u16string expected = u"a\u00E9\u20AC\U00010400z";
  EXPECT_EQ(Utf8ToUtf16(text), expected);
  EXPECT_EQ(Utf16ToUtf8(expected), text);
}

TEST(Utf8ToUtf16, ReplacesEachMaximalIllFormedSubpartWithOneReplacement) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {"\x80", u"\uFFFD"},
      {"a" + kStrayByte + "b", u"a\uFFFDb"},
      {"\xE2\x82", u"\uFFFD"},  // truncated three-byte sequence
      {"\xE2\x82z", u"\uFFFDz"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong lead is never valid
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF0\x90\x90", u"\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x90\x90\x80\x80", u"\U00010400\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(Utf16Length(c.bytes), c.expected.size()) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Utf16ToUtf8, ReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'a'}), kReplacementUtf8 + "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xDC00}), "a" + kReplacementUtf8);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), kReplacementUtf8 + kReplacementUtf8);
}

TEST(SimpleLowercase, MapsOneCodePointToOne) {
  struct Case {
    char32_t upper, lower;
  };
  const Case cases[] = {
      {U'A', U'a'},
      {U'Z', U'z'},
      {U'@', U'@'},
      {U'[', U'['},
      {U'a', U'a'},
      {0x00C4, 0x00E4},  // Ä
      {0x00D7, 0x00D7},  // the multiplication sign sits among the Latin-1 capitals
      {0x00DE, 0x00FE},
      {0x0100, 0x0101},
      {0x0101, 0x0101},
      {0x0130, U'i'},  // İ: the full mapping would add U+0307
      {0x0178, 0x00FF},
      {0x01C5, 0x01C6},
      {0x03A3, 0x03C3},
      {0x03C2, 0x03C2},  // final sigma is already lower case
      {0x0410, 0x0430},
      {0x1E9E, 0x00DF},
      {0x212A, U'k'},  // Kelvin sign
      {0x2C6F, 0x0250},
      {0x10400, 0x10428},  // Deseret
      {0x1E921, 0x1E943},
      {0xFFFD, 0xFFFD},
      {0x110000, 0x110000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(SimpleLowercase(c.upper)), static_cast<uint32_t>(c.lower))
        << std::hex << static_cast<uint32_t>(c.upper);
  }
}

TEST(SimpleLowercase, NeverChangesUtf16LengthAndIsStable) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const char32_t lower = SimpleLowercase(c);
    ASSERT_EQ(c >= 0x10000, lower >= 0x10000) << std::hex << static_cast<uint32_t>(c);
    ASSERT_FALSE(lower >= 0xD800 && lower <= 0xDFFF) << std::hex << static_cast<uint32_t>(c);
    ASSERT_EQ(SimpleLowercase(lower), lower) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(LowercaseSimple, LowersTextCharacterByCharacter) {
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Acme Ltd", "acme ltd"},
      {"@AZ[`az{", "@az[`az{"},
      {"ÄÖÜ Straße", "äöü straße"},
      {"ΣΟΦΟΣ", "σοφοσ"},  // every sigma becomes σ, the last one too: no context rules
      {"İstanbul", "istanbul"},
      {"𐐀𐐁", "𐐨𐐩"},  // Deseret: two UTF-16 units each, before and after
      {"a" + kStrayByte + "B", "a" + kReplacementUtf8 + "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowercaseSimple(c.text), c.expected) << c.text;
    EXPECT_EQ(Utf16Length(LowercaseSimple(c.text)), Utf16Length(c.text)) << c.text;
  }
}

// The UTF-8 path lowers ASCII eight bytes at a time; put a non-ASCII
// character at every position around the word boundaries and compare
// with the UTF-16 path, which works one unit at a time.
TEST(LowercaseSimple, Utf8AgreesWithUtf16AroundWordBoundaries) {
  std::string all_ascii;
  for (int c = 1; c < 128; ++c) all_ascii += static_cast<char>(c);
  const std::vector<std::string> inserts = {"\xC3\x84", "\xE2\x84\xAA", "\xF0\x90\x90\x80",
                                            "\xC8\xBA", "\xFF"};
  for (const std::string& insert : inserts) {
    for (size_t at = 0; at <= 24; ++at) {
      std::string text = all_ascii.substr(0, 40);
      text.insert(at, insert);
      text += all_ascii.substr(40);
      const std::string expected = Utf16ToUtf8(LowercaseSimple(Utf8ToUtf16(text)));
      ASSERT_EQ(LowercaseSimple(text), expected) << "insert at " << at;
    }
  }
}

TEST(LowercaseSimple, GrowsWhenLowerCaseNeedsMoreBytes) {
  // U+023A (two bytes) lowers to U+2C65 (three); a stray byte becomes
  // U+FFFD (three).
  std::string capitals, expected_capitals, stray(100, '\xFF'), expected_stray;
  for (int i = 0; i < 100; ++i) {
    capitals += "\xC8\xBA";
    expected_capitals += "\xE2\xB1\xA5";
    expected_stray += kReplacementUtf8;
  }
  EXPECT_EQ(LowercaseSimple(capitals + "ABCDEFGHIJ"), expected_capitals + "abcdefghij");
  EXPECT_EQ(LowercaseSimple(stray), expected_stray);
}

TEST(LowercaseSimple, Utf16KeepsLoneSurrogatesAndPairs) {
  const std::u16string text{u'A', 0xD801, 0xDC00, u'B', 0xD800, u'C', 0xDC00};  // A 𐐀 B ? C ?
  const std::u16string expected{u'a', 0xD801, 0xDC28, u'b', 0xD800, u'c', 0xDC00};
  EXPECT_EQ(LowercaseSimple(text), expected);
}

TEST(TruncateUtf16, KeepsWholeCharactersWithinTheLimit) {
  struct Case {
    std::string text;
    size_t max_units;
    std::string expected;
  };
  const std::string deseret = "\xF0\x90\x90\x80";  // two units
  const std::vector<Case> cases = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 10, "abc"},
      {"abc", 0, ""},
      {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
      {"a" + deseret + "b", 1, "a"},
      {"a" + deseret + "b", 2, "a"},  // the pair does not fit and is dropped whole
      {"a" + deseret + "b", 3, "a" + deseret},
      {deseret, 1, ""},
      {"a" + kStrayByte + "bc", 2, "a" + kStrayByte},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncateUtf16(c.text, c.max_units), c.expected)
        << ::testing::PrintToString(c.text) << " to " << c.max_units;
  }
}

TEST(TruncateUtf16, CutsSheetNamesAtThirtyUnits) {
  const std::string name = "Sales (3) For Äpfel " + std::string(40, 'x');
  const std::string cut = TruncateUtf16(name, 30);
  EXPECT_EQ(Utf16Length(cut), 30u);
  EXPECT_EQ(cut, "Sales (3) For Äpfel " + std::string(10, 'x'));
}

// A text built from known characters, so every byte offset has a known
// answer: characters that begin before it count whole.
class PositionTest : public ::testing::Test {
 protected:
  // One character and its UTF-16 units.
  struct Piece {
    std::string bytes;
    size_t units;
  };

  void Build(const std::vector<Piece>& pattern, size_t repeats) {
    for (size_t r = 0; r < repeats; ++r) {
      for (const Piece& piece : pattern) {
        text_ += piece.bytes;
        for (size_t i = 0; i < piece.bytes.size(); ++i) {
          expected_.push_back(units_ + (i == 0 ? 0 : piece.units));
        }
        units_ += piece.units;
      }
    }
    expected_.push_back(units_);  // at the end
  }

  static std::vector<Piece> Ascii(std::string_view text) {
    std::vector<Piece> pieces;
    for (char c : text) pieces.push_back({std::string(1, c), 1});
    return pieces;
  }

  size_t Expected(size_t offset) const {
    return offset < expected_.size() ? expected_[offset] : units_;
  }

  std::string text_;
  std::vector<size_t> expected_;  // per byte offset
  size_t units_ = 0;
};

TEST_F(PositionTest, MapAgreesWithKnownPositionsAtEveryOffset) {
  // Odd lengths make characters straddle every checkpoint sooner or later.
  Build({{"a", 1},
         {"\xC3\xA9", 1},
         {"\xE2\x82\xAC", 1},
         {"\xF0\x90\x90\x80", 2},
         {"\xFF", 1},
         {"\xE2\x82", 1},
         {"x", 1},
         {"y", 1}},
        150);
  const Utf16PositionMap map(text_);
  EXPECT_EQ(map.total_units(), units_);
  EXPECT_EQ(Utf16Length(text_), units_);
  for (size_t offset = 0; offset <= text_.size() + 2; ++offset) {
    ASSERT_EQ(map.UnitsBefore(offset), Expected(offset)) << "offset " << offset;
  }
  for (size_t offset = 0; offset <= text_.size(); offset += 7) {
    ASSERT_EQ(Utf16UnitsBefore(text_, offset), Expected(offset)) << "offset " << offset;
  }
}

TEST_F(PositionTest, MapOfAsciiTextCountsBytes) {
  Build(Ascii("Acme Ltd "), 100);
  const Utf16PositionMap map(text_);
  for (size_t offset : {size_t{0}, size_t{1}, size_t{500}, text_.size(), text_.size() + 5}) {
    EXPECT_EQ(map.UnitsBefore(offset), Expected(offset));
  }
}

TEST(Utf16PositionMap, GivesHostPositionsOfMatchesInLoweredText) {
  const std::string text = "\xC4\xB0stanbul \xF0\x90\x90\x80 ACME and Acme";
  const std::string lowered = LowercaseSimple(text);
  const Utf16PositionMap map(lowered);
  std::vector<size_t> positions;
  for (size_t at = lowered.find("acme"); at != std::string::npos;
       at = lowered.find("acme", at + 1)) {
    positions.push_back(map.UnitsBefore(at) + 1);
  }
  // İstanbul (8) + blank + 𐐀 (2) + blank: the first match starts at unit 13.
  EXPECT_EQ(positions, (std::vector<size_t>{13, 22}));
}

}  // namespace
}  // namespace tw::automation
