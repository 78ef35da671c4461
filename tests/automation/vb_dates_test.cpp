/*
 * Checks the Visual Basic date serial, a double that counts days from December 30, 1899 and holds
 * the time of day in its fraction. Tests build serials with MakeDate, take them apart with
 * SplitDate, and then use both to state what the formatter and the parser should give. Two rules
 * run through all of it: before day 0 the fraction still counts forward from midnight, although it
 * is subtracted, and times are rounded to a whole second before they are split. The parser tests
 * fix the clock, since a text without a year depends on today.
 */
#include "automation/vb_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "automation/clock.h"
#include "automation/error.h"
#include "automation/vb_test_helpers.h"

namespace tw::automation {

// Found by gtest through argument-dependent lookup when a comparison of parts fails. It has to
// stay in this namespace and outside the unnamed one below, where that lookup would not see it.
void PrintTo(const DateTimeParts& p, std::ostream* out) {
  *out << p.year << '-' << p.month << '-' << p.day << ' ' << p.hour << ':' << p.minute << ':'
       << p.second;
}

namespace {

TEST(MakeDate, CountsDaysFromTheEndOf1899) {
  struct Case {
    int year, month, day;
    double serial;
  };
  // January 1, 1900 is 2, so February 1 is 33, February 28 is 60 and March 1 is 61. The last two
  // rows are the ends of the range, January 1 of year 100 and December 31, 9999.
  const Case cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},       {1900, 1, 1, 2},
      {1900, 2, 28, 60},    {1900, 3, 1, 61},  // no 2/29/1900 in between
      {2000, 2, 29, 36585}, {2026, 12, 17, 46373},   {1800, 1, 1, -36522},
      {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDate(c.year, c.month, c.day), c.serial)
        << c.year << '-' << c.month << '-' << c.day;
  }
}

TEST(MakeDate, TimeCountsForwardFromMidnightOnBothSidesOfDayZero) {
  EXPECT_DOUBLE_EQ(MakeDate(2026, 12, 17, 6, 0, 0), 46373.25);
  // The day is -36522 and 6:00 is a quarter of a day, which is taken away from a negative day:
  // -36522.25. Plain addition would give -36521.75, which means 18:00 on the following day.
  EXPECT_DOUBLE_EQ(MakeDate(1800, 1, 1, 6, 0, 0), -36522.25);
  EXPECT_DOUBLE_EQ(MakeDate(1899, 12, 29, 18, 0, 0), -1.75);
  EXPECT_DOUBLE_EQ(MakeDate(1899, 12, 30, 12, 0, 0), 0.5);
}

TEST(MakeDate, RollsMonthsDaysAndTimesAsDateSerialDoes) {
  struct Case {
    int year, month, day, hour, minute, second;
    DateTimeParts expected;
  };
  // Parts outside their usual range carry over: month 0 is December of the year before, day 0 the
  // last day of the month before, and second -1 steps back over midnight. Years below 30 become
  // 20xx and those from 30 to 99 become 19xx. That happens before the months roll, so year 99 with
  // month 13 is 1999 plus one month, January 2000.
  const Case cases[] = {
      {2026, 13, 1, 0, 0, 0, {2027, 1, 1, 0, 0, 0}},
      {2026, 0, 1, 0, 0, 0, {2025, 12, 1, 0, 0, 0}},
      {2026, -1, 1, 0, 0, 0, {2025, 11, 1, 0, 0, 0}},
      {2026, 25, 1, 0, 0, 0, {2028, 1, 1, 0, 0, 0}},
      {2026, 3, 0, 0, 0, 0, {2026, 2, 28, 0, 0, 0}},
      {2024, 3, 0, 0, 0, 0, {2024, 2, 29, 0, 0, 0}},
      {2026, 1, 32, 0, 0, 0, {2026, 2, 1, 0, 0, 0}},
      {1900, 2, 29, 0, 0, 0, {1900, 3, 1, 0, 0, 0}},
      {2026, 1, 1, 25, 0, 0, {2026, 1, 2, 1, 0, 0}},
      {2026, 1, 1, 0, -1, 0, {2025, 12, 31, 23, 59, 0}},
      {1899, 12, 30, 0, 0, -1, {1899, 12, 29, 23, 59, 59}},
      {29, 1, 1, 0, 0, 0, {2029, 1, 1, 0, 0, 0}},
      {30, 1, 1, 0, 0, 0, {1930, 1, 1, 0, 0, 0}},
      {99, 13, 1, 0, 0, 0, {2000, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Compares the split parts rather than serials, so a failure prints a readable date through
    // PrintTo.
    EXPECT_EQ(SplitDate(MakeDate(c.year, c.month, c.day, c.hour, c.minute, c.second)), c.expected)
        << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':'
        << c.second;
  }
}

TEST(MakeDate, RaisesInvalidProcedureCallOutsideYears100To9999) {
  EXPECT_EQ(ErrorNumberOf([] { MakeDate(10000, 1, 1); }), vberr::kInvalidProcedureCall);
  // The range is checked after rolling: day 0 of January in year 100 is December 31 of year 99,
  // one day too early. Hour 24 on the last day likewise rolls into year 10000.
  EXPECT_EQ(ErrorNumberOf([] { MakeDate(100, 1, 0); }), vberr::kInvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([] { MakeDate(9999, 12, 31, 24, 0, 0); }), vberr::kInvalidProcedureCall);
  // The counterpart: an ordinary date in the same call form raises nothing.
  EXPECT_EQ(ErrorNumberOf([] { MakeDate(2026, 1, 1, 0, 0, 0); }), 0);
}

TEST(SplitDate, RoundTripsEveryPartAcrossTheWholeRange) {
  // Steps of 997 days sample about 3,600 dates between the two ends of the range, on both sides of
  // day 0.
  for (int64_t day = -657434; day <= 2958465; day += 997) {
    const double midnight = static_cast<double>(day);
    const DateTimeParts parts = SplitDate(midnight);
    ASSERT_EQ(MakeDate(parts.year, parts.month, parts.day), midnight) << day;
    // Gives each day a different but repeatable time. The remainder of a negative day is negative
    // in C++, so 86400 is added and the remainder taken again, which lands in 0 to 86399. Day -1
    // gives -7919, then 78481, which is 21:48:01.
    const int seconds = static_cast<int>((day * 7919) % 86400 + 86400) % 86400;
    const double timed = MakeDate(parts.year, parts.month, parts.day, seconds / 3600,
                                  seconds / 60 % 60, seconds % 60);
    // The parentheses around the braces are needed, because the preprocessor would otherwise split
    // the macro's arguments at the commas inside them.
    ASSERT_EQ(SplitDate(timed), (DateTimeParts{parts.year, parts.month, parts.day, seconds / 3600,
                                               seconds / 60 % 60, seconds % 60}))
        << day;
  }
}

TEST(SplitDate, ReadsNegativeDatesAsDayAndForwardTime) {
  // The whole part is cut toward zero, giving day -1, December 29; the size of the fraction, 0.25,
  // is 6:00 on that day.
  EXPECT_EQ(SplitDate(-1.25), (DateTimeParts{1899, 12, 29, 6, 0, 0}));
  EXPECT_EQ(SplitDate(-0.5), (DateTimeParts{1899, 12, 30, 12, 0, 0}));  // same as 0.5
  EXPECT_EQ(SplitDate(-36522.75), (DateTimeParts{1800, 1, 1, 18, 0, 0}));
}

TEST(SplitDate, RoundsToTheNearestSecondFirst) {
  const double last_second = MakeDate(2026, 12, 17, 23, 59, 59);
  EXPECT_EQ(SplitDate(last_second + 0.4 * kSecond), (DateTimeParts{2026, 12, 17, 23, 59, 59}));
  // 23:59:59.6 rounds to 24:00:00, so the date has to move on as well. Taking the day before
  // rounding would give midnight of the wrong date.
  EXPECT_EQ(SplitDate(last_second + 0.6 * kSecond), (DateTimeParts{2026, 12, 18, 0, 0, 0}));
  // Before day 0 the next day is one closer to it.
  EXPECT_EQ(SplitDate(-1 - 86399.6 * kSecond), (DateTimeParts{1899, 12, 30, 0, 0, 0}));
  // DatePart rounds to the second in the same way, so it agrees with SplitDate on the day.
  EXPECT_EQ(DatePart(last_second + 0.6 * kSecond), 46374);
  // The time is dropped toward zero; rounding down would give -36523, the day before.
  EXPECT_EQ(DatePart(-36522.75), -36522);
}

TEST(SplitDate, OverflowsOutsideTheDateRange) {
  // The first two values are one day past either end of the range. NaN has to overflow too, though
  // it compares false with both limits.
  for (double value : {2958466.0, -657435.0, 1e10, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ErrorNumberOf([&] { SplitDate(value); }), vberr::kOverflow) << value;
  }
  // Numerically this lies below -657434, the first valid day, yet it means noon on that day. A
  // plain comparison with the lower limit would wrongly refuse it.
  EXPECT_EQ(SplitDate(-657434.5), (DateTimeParts{100, 1, 1, 12, 0, 0}));
}

TEST(FormatShortDate, WritesMonthDayYearWithoutLeadingZeros) {
  EXPECT_EQ(FormatShortDate(MakeDate(2026, 12, 17)), "12/17/2026");
  EXPECT_EQ(FormatShortDate(MakeDate(2026, 1, 5, 15, 4, 5)), "1/5/2026");
  EXPECT_EQ(FormatShortDate(0), "12/30/1899");
  // The year is padded to four digits, unlike the month and the day.
  EXPECT_EQ(FormatShortDate(MakeDate(999, 1, 5)), "1/5/0999");
}

TEST(FormatVbDate, ShowsDateTimeOrBothAsCStrDoes) {
  // A value on day 0 shows its time alone, and midnight on another day shows the date alone. For 0
  // itself both rules meet and the time wins, so the text is not blank.
  const std::pair<double, std::string> cases[] = {
      {0, "12:00:00 AM"},
      {MakeDate(1899, 12, 30, 15, 4, 5), "3:04:05 PM"},
      {MakeDate(1899, 12, 30, 12, 0, 0), "12:00:00 PM"},
      {MakeDate(2026, 12, 17), "12/17/2026"},
      {MakeDate(2026, 12, 17, 15, 4, 5), "12/17/2026 3:04:05 PM"},
      {MakeDate(2026, 12, 17, 0, 0, 1), "12/17/2026 12:00:01 AM"},
      {MakeDate(1800, 1, 1, 6, 0, 0), "1/1/1800 6:00:00 AM"},
      {MakeDate(1899, 12, 29, 23, 59, 59), "12/29/1899 11:59:59 PM"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatVbDate(value), expected) << value;
}

// gtest builds a new fixture for each test, so the clock is fixed before a test body parses
// anything.
class ParseVbDateTest : public ::testing::Test {
 protected:
  // Texts without a year take the year of today.
  ScopedClockOverride clock_{MakeDate(2026, 6, 15, 9, 30, 0)};
};

TEST_F(ParseVbDateTest, AcceptsTheFormsOfLocale1033) {
  const double dec17 = MakeDate(2026, 12, 17);
  const double dec17_at_1504 = MakeDate(2026, 12, 17, 15, 4, 0);
  // Month comes first, unless the first number is over 12 and the second can be a month. Month
  // with year means the first of that month. A time without a date falls on day 0, so "0:00" is 0.
  // Years of two digits split at 30 as in MakeDate, while "100" has three digits and is taken as
  // written.
  const std::pair<std::string, double> cases[] = {
      {"12/17/2026", dec17},
      {"  12/17/2026  ", dec17},
      {"12-17-2026", dec17},
      {"12.17.2026", dec17},
      {"12/17/26", dec17},
      {"1/2/29", MakeDate(2029, 1, 2)},
      {"1/2/30", MakeDate(1930, 1, 2)},
      {"2026-12-17", dec17},
      {"2026/12/17", dec17},
      {"17/12/2026", dec17},  // 17 cannot be a month
      {"Dec 17, 2026", dec17},
      {"december 17 2026", dec17},
      {"17-Dec-2026", dec17},
      {"17 DECEMBER 2026", dec17},
      {"Thursday, December 17, 2026", dec17},
      {"12/17", dec17},
      {"Dec 17", dec17},
      {"12/2026", MakeDate(2026, 12, 1)},
      {"Dec 2026", MakeDate(2026, 12, 1)},
      {"2/29/2000", MakeDate(2000, 2, 29)},
      {"1/1/100", MakeDate(100, 1, 1)},
      {"12/17/2026 3:04 PM", dec17_at_1504},
      {"12/17/2026 3:04PM", dec17_at_1504},
      {"12/17/2026 15:04", dec17_at_1504},
      {"12/17/2026 3 pm", MakeDate(2026, 12, 17, 15, 0, 0)},
      {"3:04 PM 12/17/2026", dec17_at_1504},
      {"Dec 17, 2026 3:04:05 PM", MakeDate(2026, 12, 17, 15, 4, 5)},
      {"12/17/2026 12:00 AM", dec17},
      {"12/31/9999 11:59:59 PM", MakeDate(9999, 12, 31, 23, 59, 59)},
      {"1/1/1800 6:00 AM", -36522.25},
      {"3:04:05 PM", MakeDate(1899, 12, 30, 15, 4, 5)},
      {"12:30 PM", 0.5 + 30 * 60 * kSecond},
      {"0:00", 0},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<double> parsed = ParseVbDate(text);
    ASSERT_TRUE(parsed.has_value()) << '"' << text << '"';
    EXPECT_DOUBLE_EQ(*parsed, expected) << '"' << text << '"';
  }
}

TEST_F(ParseVbDateTest, RejectsDatesThatDoNotExistAndOtherText) {
  // The parser does not roll parts over as MakeDate does: 2/30/2026 is refused instead of becoming
  // March 2. 1900 and 2100 are not leap years, and 13/13 fits neither order of month and day. A
  // weekday needs a date beside it, and PM needs an hour no greater than 12.
  const char* cases[] = {"",
                         "   ",
                         "hello",
                         "2/30/2026",
                         "2/29/1900",
                         "2/29/2100",
                         "13/13/2026",
                         "0/1/2026",
                         "Dec 32, 2026",
                         "Smarch 1, 2026",
                         "Dec Jan 2026",
                         "1/1/10000",
                         "1/1/99999",
                         "1/2/0030",  // four digits are taken as written: year 30
                         "12/17/2026/5",
                         "12//17/2026",
                         "/12/17/2026",
                         "12/17/2026/",
                         "12/17/2026 25:00",
                         "12/17/2026 3:60",
                         "12/17/2026 3:04:60",
                         "13:00 PM",
                         "3:",
                         "12/17/2026 PM",
                         "3:04 PM extra",
                         "12/17/2026 3:04 PM 12/18/2026",
                         "Thursday",
                         "12/17/2026 + 1"};
  for (const char* text : cases) {
    EXPECT_FALSE(ParseVbDate(text).has_value()) << '"' << text << '"';
  }
}

// Needs no fixed clock, since each text has either a full year or a time alone. gtest does not
// allow TEST and TEST_F to share a suite name, so this suite is named differently from the
// fixture.
TEST(ParseVbDate, ReadsBackWhatFormatVbDateWrites) {
  // Covers a date alone, a time alone, both together, a time before day 0, and the two ends of the
  // range.
  for (double value : {MakeDate(2026, 12, 17), MakeDate(2026, 12, 17, 15, 4, 5),
                       MakeDate(1899, 12, 30, 23, 59, 59), MakeDate(1800, 1, 1, 6, 0, 0),
                       MakeDate(100, 1, 1), MakeDate(9999, 12, 31, 23, 59, 59)}) {
    const std::optional<double> read_back = ParseVbDate(FormatVbDate(value));
    ASSERT_TRUE(read_back.has_value()) << FormatVbDate(value);
    EXPECT_DOUBLE_EQ(*read_back, value) << FormatVbDate(value);
  }
}

}  // namespace
}  // namespace tw::automation
