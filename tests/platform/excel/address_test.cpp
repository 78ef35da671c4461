/*
 * Checks the translation between A1-style address text and CellRect in both directions. One table
 * feeds ParseAddress and passes each accepted result on to FormatAddress; the other tests cover
 * texts of rows or columns alone, column letters and the dollar switches. A CellRect is written as
 * top row, left column, bottom row, right column, counted from 1.
 */
#include "platform/excel/address.h"

#include <gtest/gtest.h>

namespace tw::platform::excel {
namespace {

// For a refused text, expected is nullopt and formatted stays unused, because the test returns
// before formatting.
struct AddressCase {
  const char* text;
  std::optional<CellRect> expected;
  const char* formatted;  // Range.Address of the result
};

// GoogleTest finds this overload by argument type and uses it to show a case by its text.
void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ParseAddressTest, ParsesAndFormatsAsExcelDoes) {
  const AddressCase& c = GetParam();
  auto rect = ParseAddress(c.text);
  ASSERT_EQ(rect.has_value(), c.expected.has_value()) << c.text;
  if (!rect) return;
  EXPECT_EQ(*rect, *c.expected) << c.text;
  EXPECT_EQ(FormatAddress(*rect), c.formatted) << c.text;
}

// Corners are put in order, so C3:A1 gives rows 1 to 3 and columns 1 to 3. AA is 1 * 26 + 1 = 27.
// XFD1048576 is the last cell, and XFE1 and A1048577 each lie one step past it.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseAddressTest,
    ::testing::Values(
        AddressCase{"D13", CellRect{13, 4, 13, 4}, "$D$13"}, AddressCase{"d13", CellRect{13, 4, 13, 4}, "$D$13"},
        AddressCase{"$B$2", CellRect{2, 2, 2, 2}, "$B$2"}, AddressCase{"A1:A2", CellRect{1, 1, 2, 1}, "$A$1:$A$2"},
        AddressCase{"C3:A1", CellRect{1, 1, 3, 3}, "$A$1:$C$3"},
        AddressCase{"18:18", CellRect::Rows(18, 18), "$18:$18"},
        AddressCase{"18:42", CellRect::Rows(18, 42), "$18:$42"},
        AddressCase{"$42:$18", CellRect::Rows(18, 42), "$18:$42"}, AddressCase{"A:C", CellRect::Columns(1, 3), "$A:$C"},
        AddressCase{"XFD1048576", CellRect{kMaxRows, kMaxColumns, kMaxRows, kMaxColumns}, "$XFD$1048576"},
        AddressCase{"AA10", CellRect{10, 27, 10, 27}, "$AA$10"},
        // Beyond the sheet, or not an address at all.
        AddressCase{"XFE1", std::nullopt, ""}, AddressCase{"A1048577", std::nullopt, ""},
        AddressCase{"A0", std::nullopt, ""}, AddressCase{"", std::nullopt, ""}, AddressCase{"18", std::nullopt, ""},
        AddressCase{"A", std::nullopt, ""}, AddressCase{"A1:", std::nullopt, ""}, AddressCase{"A1:3", std::nullopt, ""},
        AddressCase{"R1C1", std::nullopt, ""}, AddressCase{"A1 ", std::nullopt, ""},
        AddressCase{"Sheet1!A1", std::nullopt, ""}, AddressCase{"$", std::nullopt, ""}));

// A lone "18" or "B" is accepted by these two parsers, while ParseAddress refuses a lone number or
// letter.
TEST(RowsAddressTest, TakesRowTextsOnly) {
  EXPECT_EQ(ParseRowsAddress("18"), CellRect::Rows(18, 18));
  EXPECT_EQ(ParseRowsAddress("18:42"), CellRect::Rows(18, 42));
  EXPECT_FALSE(ParseRowsAddress("D18"));
  EXPECT_FALSE(ParseRowsAddress("A:B"));
  EXPECT_EQ(ParseColumnsAddress("B"), CellRect::Columns(2, 2));
  EXPECT_EQ(ParseColumnsAddress("A:C"), CellRect::Columns(1, 3));
  EXPECT_FALSE(ParseColumnsAddress("2"));
}

TEST(ColumnNameTest, RoundTripsAtTheLetterBoundaries) {
  // The values sit on both sides of a change in length or first letter: 26 is Z and 27 AA, 52 is
  // AZ and 53 BA, 702 is ZZ and 703 AAA.
  for (int32_t column : {1, 26, 27, 52, 53, 702, 703, kMaxColumns}) {
    EXPECT_EQ(ParseColumnName(ColumnName(column)), column) << ColumnName(column);
  }
  EXPECT_EQ(ColumnName(26), "Z");
  EXPECT_EQ(ColumnName(27), "AA");
  EXPECT_EQ(ColumnName(703), "AAA");
}

TEST(FormatAddressTest, LeavesOutDollarsWhenAsked) {
  EXPECT_EQ(FormatAddress({1, 1, 2, 2}, false, false), "A1:B2");
  // The first switch puts the dollar before row numbers, the second before column letters.
  EXPECT_EQ(FormatAddress({1, 1, 2, 2}, true, false), "A$1:B$2");
  // The whole sheet spans all rows and all columns, so either short form would fit; the row form
  // is the one expected.
  EXPECT_EQ(FormatAddress(CellRect::WholeSheet()), "$1:$1048576");
}

}  // namespace
}  // namespace tw::platform::excel
