/*
 * Pins the numeric rules of Visual Basic: rounding ties to the even neighbour, range checks after
 * rounding, and text that is read and written as CDbl and CStr do it. Most tests walk a table of
 * inputs and expected results. Parsing has three outcomes that the tests keep apart: a value, an
 * empty optional for text that is not a number, and a raised overflow for a number too large for
 * its type. Formatting and parsing are also run against each other, to show that the fifteen
 * printed digits survive the trip.
 */
#include "automation/vb_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/vb_test_helpers.h"

namespace tw::automation {
namespace {

// NaN compares false with everything, so a check written as "below the minimum or above the
// maximum" would let it through; the overflow tests include it for that reason.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ToInteger16, RoundsHalfToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last row is the largest
  // double below 0.5: adding 0.5 and truncating would give 1, because that sum itself rounds up to
  // 1.0.
  const std::pair<double, int16_t> cases[] = {
      {0.5, 0},           {1.5, 2},
      {2.5, 2},           {3.5, 4},
      {-0.5, 0},          {-1.5, -2},
      {-2.5, -2},         {2.49, 2},
      {2.51, 3},          {-2.51, -3},
      {32767.49, 32767},  {32766.5, 32766},
      {-32768.5, -32768}, {0.49999999999999994, 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(ToInteger16(value), expected) << value;
}

TEST(ToInteger16, OverflowsOutsideSixteenBitsAfterRounding) {
  // 32767.5 is a tie whose even neighbour is 32768, so it overflows, while -32768.5 in the table
  // above ties to -32768 and fits. -32768.51 is past the tie and goes to -32769.
  for (double value : {32767.5, 32768.0, -32768.51, -32769.0, 1e10, kNaN, kInfinity, -kInfinity}) {
    EXPECT_EQ(ErrorNumberOf([&] { ToInteger16(value); }), vberr::kOverflow) << value;
  }
}

TEST(ToLong32, RoundsHalfToEvenWithinThirtyTwoBits) {
  EXPECT_EQ(ToLong32(2.5), 2);
  EXPECT_EQ(ToLong32(-3.5), -4);
  EXPECT_EQ(ToLong32(40000.0), 40000);
  // The same edge as for sixteen bits: .49 rounds back into range, while 2147483647.5 below ties
  // to 2147483648 and overflows.
  EXPECT_EQ(ToLong32(2147483647.49), 2147483647);
  EXPECT_EQ(ToLong32(-2147483648.5), std::numeric_limits<int32_t>::min());
  for (double value : {2147483647.5, -2147483648.51, 1e300, kNaN}) {
    EXPECT_EQ(ErrorNumberOf([&] { ToLong32(value); }), vberr::kOverflow) << value;
  }
}

TEST(VbRound, RoundsHalfToEvenAtTheGivenDecimals) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  // The value is scaled by a power of ten, rounded half to even and scaled back: 0.125 at 2 digits
  // becomes 12.5, then 12, then 0.12. Very large values such as 1e300 have no decimals to round
  // and come back unchanged.
  const Case cases[] = {
      {2.5, 0, 2},         {3.5, 0, 4},       {-2.5, 0, -2},     {2.4, 0, 2},
      {0.125, 2, 0.12},    {0.375, 2, 0.38},  {0.285, 2, 0.28},  // 0.285 is stored below
      {2.675, 2, 2.68},                                          // but 2.675 * 100 is exactly 267.5
      {1.23456, 3, 1.235}, {-1.005, 1, -1.0}, {1e300, 2, 1e300}, {123.0, 15, 123.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VbRound(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
  }
  // NaN is passed through here, whereas the integer conversions raise overflow for it. A negative
  // digit count is refused.
  EXPECT_TRUE(std::isnan(VbRound(kNaN)));
  EXPECT_EQ(ErrorNumberOf([] { VbRound(1.5, -1); }), vberr::kInvalidProcedureCall);
}

TEST(ParseVbNumber, AcceptsWhatCDblReads) {
  // Parentheses negate, so "(5)" is -5. Hexadecimal text is read as 32 bits with a sign:
  // &HFFFFFFFF is -1, but &HFFFF stays 65535 because it is not widened from 16 bits. An exponent
  // too small for a double, as in 1e-400, gives 0 without an error.
  const std::pair<std::string, double> cases[] = {
      {"42", 42},
      {" 42 ", 42},
      {"\t7\r\n", 7},
      {"-42", -42},
      {"+42", 42},
      {"00012", 12},
      {"3.25", 3.25},
      {".5", 0.5},
      {"5.", 5},
      {"0.1", 0.1},
      {"1,234.5", 1234.5},
      {"1,2,3", 123},  // group sizes are not checked
      {"1E3", 1000},
      {"1e-3", 0.001},
      {"2.5E+2", 250},
      {"1.5D2", 150},
      {"$1,234.50", 1234.5},
      {"-$5", -5},
      {"$-5", -5},
      {"(5)", -5},
      {"( $1,000.50 )", -1000.5},
      {"&H1F", 31},
      {"&hff", 255},
      {"&HFFFF", 65535},
      {"&HFFFFFFFF", -1},
      {"&H80000000", -2147483648.0},
      {"&O17", 15},
      {"1e-400", 0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<double> parsed = ParseVbNumber(text);
    // Ends the test before an empty optional would be dereferenced.
    ASSERT_TRUE(parsed.has_value()) << '"' << text << '"';
    EXPECT_EQ(*parsed, expected) << '"' << text << '"';
  }
}

TEST(ParseVbNumber, RejectsWhatIsNotANumber) {
  // One sign is allowed, before or after the dollar sign, but not inside parentheses and not
  // before &H. A comma needs a digit in front of it, and an exponent needs digits after it.
  const char* cases[] = {"",    "   ",  "abc",   "1a",  "1.2.3",   ",5",   "1e", "1e+",  "e5",
                         ".",   "--5",  "+-5",   "(5",  "5)",      "(-5)", "$",  "$$5",  "&H",
                         "&HG", "&X1F", "-&H1F", "1 2", "1.5e3.2", "True", "5%", "0x1F", "1_000"};
  for (const char* text : cases)
    EXPECT_FALSE(ParseVbNumber(text).has_value()) << '"' << text << '"';
}

TEST(ParseVbNumber, OverflowsBeyondTheRangeOfItsType) {
  EXPECT_EQ(ErrorNumberOf([] { ParseVbNumber("1e400"); }), vberr::kOverflow);
  // -0.001e312 is -1e309, beyond the largest double of about 1.8e308, so the limit applies to the
  // whole value and not to the written exponent. &H100000000 needs a 33rd bit.
  EXPECT_EQ(ErrorNumberOf([] { ParseVbNumber("-0.001e312"); }), vberr::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { ParseVbNumber("&H100000000"); }), vberr::kOverflow);
}

TEST(ParseVbBoolean, ReadsWordsAndNumbers) {
  EXPECT_EQ(ParseVbBoolean("True"), true);
  EXPECT_EQ(ParseVbBoolean(" FALSE "), false);
  EXPECT_EQ(ParseVbBoolean("0"), false);
  EXPECT_EQ(ParseVbBoolean("-1"), true);
  // The number is compared with zero as it stands; rounding it to an integer first would turn 0.5
  // into 0 and so into False.
  EXPECT_EQ(ParseVbBoolean("0.5"), true);
  EXPECT_EQ(ParseVbBoolean("yes"), std::nullopt);
}

TEST(FormatVbNumber, PrintsAsCStrDoes) {
  // Fifteen significant digits are kept. Plain notation runs from 0.0001 to below 1E+15, and
  // outside that range the exponent has a sign and at least two digits. 99999999999999.99 rounds
  // up to 100000000000000, which still has fifteen digits and stays plain.
  const std::pair<double, std::string> cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1001, "1001"},
      {-1234.5, "-1234.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123.456, "123.456"},
      {1e14, "100000000000000"},
      {999999999999999.0, "999999999999999"},
      {99999999999999.99, "100000000000000"},
      {999999999999999.9, "1E+15"},  // the threshold applies after rounding
      {1e15, "1E+15"},
      {-1e15, "-1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00015, "0.00015"},
      {1e-5, "1E-05"},
      {0.00001234, "1.234E-05"},
      {1.5e-7, "1.5E-07"},
      {-1.5e-7, "-1.5E-07"},
      {5e-324, "4.94065645841247E-324"},
      {2.2250738585072009e-308, "2.2250738585072E-308"},  // the largest subnormal: fewer digits of its own
      {348.41 * 3, "1045.23"},
      {0.30000000000000004, "0.3"},
      {kInfinity, "1.#INF"},
      {-kInfinity, "-1.#INF"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatVbNumber(value), expected) << value;
}

TEST(FormatVbNumber, ReadsBackToTheSameFifteenDigits) {
  // Digits past the fifteenth are lost in the text, so the check compares the two texts exactly
  // and the values within a relative 1e-14.
  for (double value : {3.14159265358979, -2.5e-9, 6.02214076e23, 1234567.125, 0.000123}) {
    const std::optional<double> read_back = ParseVbNumber(FormatVbNumber(value));
    ASSERT_TRUE(read_back.has_value()) << FormatVbNumber(value);
    EXPECT_EQ(FormatVbNumber(*read_back), FormatVbNumber(value));
    EXPECT_NEAR(*read_back, value, std::fabs(value) * 1e-14);
  }
}

TEST(FormatVbInteger, PrintsDecimalDigits) {
  EXPECT_EQ(FormatVbInteger(0), "0");
  EXPECT_EQ(FormatVbInteger(-32768), "-32768");
  // The smallest int64_t has no positive counterpart, so printing a minus sign and then the
  // negated value would overflow.
  EXPECT_EQ(FormatVbInteger(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

}  // namespace
}  // namespace tw::automation
