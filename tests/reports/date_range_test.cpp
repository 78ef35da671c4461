// The range test every report applies, the code tables the reports decode
// with, and the worksheet reports' block with its bounds.
#include "report_date_range.h"

#include <gtest/gtest.h>

#include "act/report_output.h"
#include "act/report_skeleton.h"
#include "automation/error.h"
#include "automation/vb_dates.h"

namespace tw::act {
namespace {

using automation::MakeDate;
using automation::Variant;

// A value as a trace shows it; CStr refuses Null.
std::string Describe(const Variant& value) { return value.IsNull() ? "Null" : value.ToString(); }

Variant Day(int year, int month, int day, int hour = 0, int minute = 0) {
  return Variant::Date(MakeDate(year, month, day, hour, minute));
}

TEST(DateRangeTest, BoundsAreInclusiveCalendarDaysWhateverTheTimeOfDay) {
  struct Case {
    const char* start;
    const char* end;
    Variant date;
    bool passes;
  };
  const Case cases[] = {
      {"3/1/2026", "3/31/2026", Day(2026, 3, 1, 0, 0), true},
      {"3/1/2026", "3/31/2026", Day(2026, 3, 31, 23, 59), true},
      {"3/1/2026", "3/31/2026", Day(2026, 2, 28, 23, 59), false},
      {"3/1/2026", "3/31/2026", Day(2026, 4, 1), false},
      // Same day on both ends, any time of it.
      {"3/14/2026", "3/14/2026", Day(2026, 3, 14, 18, 30), true},
      // Bounds stored with a time read as their day.
      {"3/14/2026 11:00 PM", "3/14/2026 1:00 AM", Day(2026, 3, 14, 12, 0), true},
      // A start after the end lets nothing through.
      {"3/31/2026", "3/1/2026", Day(2026, 3, 15), false},
      // Text that reads as a date is a date; a number or other text is not.
      {"3/1/2026", "3/31/2026", Variant("3/15/2026"), true},
      {"3/1/2026", "3/31/2026", Variant(MakeDate(2026, 3, 15)), false},
      {"3/1/2026", "3/31/2026", Variant("soon"), false},
      {"3/1/2026", "3/31/2026", Variant(), false},
      {"3/1/2026", "3/31/2026", Variant::Null(), false},
      // The marker passes everything, with any end or none.
      {"ALL", "", Variant(), true},
      {"ALL", "3/1/1990", Day(2026, 3, 15), true},
      {"ALL", "rubbish", Variant("soon"), true},
      // The marker is case-sensitive; an unusable range passes nothing.
      {"all", "", Day(2026, 3, 15), false},
      {"", "", Day(2026, 3, 15), false},
      {"3/1/2026", "", Day(2026, 3, 15), false},
      {"", "3/31/2026", Day(2026, 3, 15), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " .. " + c.end + " with " + Describe(c.date));
    EXPECT_EQ(DateRange(c.start, c.end).Passes(c.date), c.passes);
  }
}

TEST(DateRangeTest, UsableOnlyWithTheMarkerOrTwoDates) {
  EXPECT_TRUE(DateRange("ALL", "").IsUsable());
  EXPECT_TRUE(DateRange("3/1/2026", "3/31/2026").IsUsable());
  EXPECT_FALSE(DateRange("", "").IsUsable());
  EXPECT_FALSE(DateRange("3/1/2026", "").IsUsable());
  EXPECT_FALSE(DateRange("ALL ", "").IsUsable());
  EXPECT_FALSE(DateRange("3/1/2026", "2/30/2026").IsUsable());
}

TEST(CodeTableTest, ComparesAsVisualBasicComparesAValueWithANumber) {
  constexpr CodeText kCodes[] = {{0, "zero"}, {1, "one"}, {-1, "minus one"}};
  const CodeTable without_fallback{kCodes, std::nullopt};
  const CodeTable with_fallback{kCodes, "other"};
  struct Case {
    Variant value;
    Variant expected;
  };
  const Case cases[] = {
      {Variant(int16_t{1}), Variant("one")},   {Variant(int32_t{0}), Variant("zero")},
      {Variant(1.0), Variant("one")},          {Variant(1.5), Variant()},
      {Variant(), Variant("zero")},            {Variant::Null(), Variant()},
      {Variant(true), Variant("minus one")},   {Variant("1"), Variant("one")},
      {Variant("one"), Variant()},             {Variant(int32_t{2}), Variant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.value));
    EXPECT_EQ(without_fallback.Decode(c.value), c.expected);
    EXPECT_EQ(with_fallback.Decode(c.value), c.expected.IsEmpty() ? Variant("other") : c.expected);
  }
}

TEST(ReportBlockTest, HandsOverTheRowsInUseWithAnEmptyFirstRowAndColumn) {
  ReportBlock block(/*row_bound=*/5, /*field_count=*/3, /*sheet_rows=*/100);
  block.Write(1, 1, Variant("header"));
  block.Write(2, 4, Variant(int32_t{7}));
  const Variant value = block.TakeArray(3);
  const automation::SafeArray& array = value.ArrayValue();
  EXPECT_EQ(array.rows(), 3);
  EXPECT_EQ(array.columns(), 5);
  EXPECT_EQ(array.lower_row(), 0);
  EXPECT_EQ(array.lower_column(), 0);
  EXPECT_EQ(array.at(1, 1), Variant("header"));
  EXPECT_EQ(array.at(2, 4), Variant(int32_t{7}));
  EXPECT_TRUE(array.at(0, 0).IsEmpty());
  EXPECT_TRUE(array.at(2, 1).IsEmpty());
}

TEST(ReportBlockTest, RefusesCellsOutsideItsBoundsAndReportsLargerThanTheSheet) {
  ReportBlock block(/*row_bound=*/3, /*field_count=*/2, /*sheet_rows=*/4);
  try {
    block.Write(4, 1, Variant("fifth row of a sheet of four"));
    FAIL() << "no error";
  } catch (const automation::AutomationError& error) {
    EXPECT_EQ(error.number(), automation::vberr::kSubscriptOutOfRange);
    EXPECT_NE(error.description().find("more rows than a worksheet holds (4)"), std::string::npos)
        << error.description();
  }
  EXPECT_THROW(block.Write(1, 4, Variant("past F + 1")), automation::AutomationError);
  // Rows counted without a cell in them are refused when handed over.
  EXPECT_THROW(block.TakeArray(5), automation::AutomationError);

  ReportBlock bounded(/*row_bound=*/1, /*field_count=*/2, /*sheet_rows=*/100);
  bounded.Write(2, 1, Variant("the one record R allows"));
  try {
    bounded.Write(3, 1, Variant("one more than R"));
    FAIL() << "no error";
  } catch (const automation::AutomationError& error) {
    EXPECT_EQ(error.number(), automation::vberr::kSubscriptOutOfRange);
  }
}

}  // namespace
}  // namespace tw::act
