/*
 * Reads and writes Range.Value, Text and related members, then checks the cells, the addresses and
 * the transcript. Arrays are the main concern: a block read from a range has lower bounds 1, while
 * a block written to one is placed from its own lower bounds, cut to the range's size, and made up
 * with repeats or #N/A where it is too small. The later tests cover how ranges are derived,
 * counted and selected, and which requests raise 1004.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::MakeArray;
using automation::ObjectRef;
using automation::Put;
using automation::SafeArray;
using automation::Variant;

class RangeValueTest : public ExcelFixture {
 protected:
  RangeValueTest() { AddWorkbook(); }
};

TEST_F(RangeValueTest, BlockReadGivesTwoDimensionsWithLowerBoundsOne) {
  Sheet()->SetCellValue(2, 2, Variant("x"));
  Sheet()->SetCellValue(3, 3, Variant(5.0));
  Variant value = Call(RangeOf("B2:C3"), "Value");
  ASSERT_TRUE(value.IsArray());
  const SafeArray& block = value.ArrayValue();
  EXPECT_EQ(block.dimensions(), 2);
  EXPECT_EQ(block.lower_row(), 1);
  EXPECT_EQ(block.lower_column(), 1);
  EXPECT_EQ(block.rows(), 2);
  EXPECT_EQ(block.columns(), 2);
  // Block indexes are relative to the range: C3 is row 2, column 2 of B2:C3.
  EXPECT_EQ(block.at(1, 1), Variant("x"));
  EXPECT_TRUE(block.at(1, 2).IsEmpty());
  EXPECT_EQ(block.at(2, 2), Variant(5.0));
  // A single cell gives its value, not an array.
  EXPECT_EQ(Call(RangeOf("C3"), "Value"), Variant(5.0));
}

// The reports build a block with lower bounds 0, leave index 0 unused and
// assign it to Range("A1:A2").Resize(rows, columns).
TEST_F(RangeValueTest, ReportBlockLandsFromTheArraysLowerBounds) {
  // Lower bounds 0 give indexes 0 to 3. Index (0,0) lands on A1, so (1,1) lands on B2 and (2,1) on
  // B3, and the unused index 0 leaves A1 empty. The 3 by 3 range takes indexes 0 to 2, so (3,3) is
  // dropped.
  SafeArray block(4, 4, 0, 0);
  block.at(1, 1) = Variant("Header");
  block.at(2, 1) = Variant(int16_t{7});
  block.at(2, 2) = Variant::Date(46000);
  block.at(3, 3) = Variant("beyond the range");
  auto target = CallObject(RangeOf("A1:A2"), "Resize", {3, 3});
  EXPECT_EQ(Call(target, "Address").ToString(), "$A$1:$C$3");
  Put(target, "Value", MakeArray(block));
  EXPECT_TRUE(Sheet()->CellValue(1, 1).IsEmpty());
  EXPECT_EQ(Sheet()->CellValue(2, 2), Variant("Header"));
  EXPECT_EQ(Sheet()->CellValue(3, 2), Variant(7.0)) << "integers are kept as Double, as Excel keeps numbers";
  EXPECT_EQ(Sheet()->CellValue(3, 3), Variant::Date(46000));
  EXPECT_TRUE(Sheet()->CellValue(4, 4).IsEmpty()) << "array elements outside the range are not written";
}

// A block handed over (nobody else holds the array) becomes the sheet's
// rows without a copy; the sheet must end up exactly as when the caller
// keeps the array and its cells are copied, in every shape of assignment.
TEST_F(RangeValueTest, ABlockHandedOverLandsAsOneTheCallerKeeps) {
  // Returns a fresh array on each call, so nobody else holds it unless the caller keeps it.
  // Integers and empty text change when a cell stores them, so both ways of assigning have to
  // convert them alike.
  auto make_block = [] {
    SafeArray block(4, 5, 0, 0);
    block.at(1, 0) = Variant(int32_t{3});
    block.at(1, 1) = Variant::Null();
    block.at(1, 2) = Variant("");
    block.at(1, 3) = Variant("text");
    block.at(1, 4) = Variant();  // a trailing Empty, stored
    block.at(2, 0) = Variant(int16_t{5});
    block.at(2, 1) = Variant(2.5);
    block.at(2, 2) = Variant::Date(46000);
    block.at(3, 4) = Variant("past a narrow range");
    return block;
  };
  struct Case {
    const char* name;
    const char* address;
    std::vector<std::pair<const char*, Variant>> before;  // cells already on the sheet
  };
  // The array has 4 rows and 5 columns, which matches the first range exactly; the others cut it
  // short or shift it to column B. The cells in before show how neighbours in the same rows, or
  // below, come through.
  const Case cases[] = {
      {"an empty sheet from A1", "A1:E4", {}},
      {"rows holding cells beside and inside the range", "A1:C4",
       {{"F2", Variant("beside")}, {"B3", Variant("inside")}, {"A4", Variant(1.0)}}},
      {"a range narrower and shorter than the array", "A1:C2", {{"D3", Variant("below")}}},
      {"a range from column B", "B2:F5", {{"A3", Variant("left of it")}}},
      {"one cell", "A1", {}},
  };
  for (const Case& c : cases) {
    SafeArray results[2]{SafeArray(0, 0), SafeArray(0, 0)};
    std::optional<platform::excel::CellRect> used[2];
    for (int handed = 0; handed < 2; ++handed) {
      // Both runs share one sheet, so clearing A1:H8 gives them the same start. That area covers
      // each target range and each cell in before.
      Put(RangeOf("A1:H8"), "Value", Variant());
      for (const auto& [address, value] : c.before) Put(RangeOf(address), "Value", value);
      if (handed) {
        // The temporary Variant is the array's sole holder here, which permits the hand over; in
        // the other branch kept still holds the array during the Put, so its cells must be copied.
        Put(RangeOf(c.address), "Value", MakeArray(make_block()));
      } else {
        const Variant kept = MakeArray(make_block());
        Put(RangeOf(c.address), "Value", kept);
        EXPECT_EQ(kept.ArrayValue().at(1, 0), Variant(int32_t{3})) << c.name << ": the caller's array changed";
      }
      results[handed] = Call(RangeOf("A1:H8"), "Value").ArrayValue();
      used[handed] = Sheet()->UsedRange();
    }
    for (int32_t r = 1; r <= 8; ++r) {
      for (int32_t column = 1; column <= 8; ++column) {
        EXPECT_EQ(results[1].at(r, column), results[0].at(r, column))
            << c.name << ": row " << r << ", column " << column;
      }
    }
    // Equal values could still hide a difference in how far the sheet counts as used, so the used
    // ranges are compared too.
    EXPECT_EQ(used[1], used[0]) << c.name;
  }
}

TEST_F(RangeValueTest, ScalarFillsEveryCellAndEmptyClears) {
  auto range = RangeOf("B2:C4");
  Put(range, "Value", Variant("z"));
  // The rectangle is top row, left column, bottom row, right column: B2:C4 is 2, 2, 4, 3.
  EXPECT_EQ(Sheet()->UsedRange(), (platform::excel::CellRect{2, 2, 4, 3}));
  EXPECT_EQ(Sheet()->CellValue(4, 3), Variant("z"));
  Put(range, "Value", Variant());
  EXPECT_FALSE(Sheet()->UsedRange().has_value());
}

TEST_F(RangeValueTest, EmptyTextLeavesAnEmptyCell) {
  Put(RangeOf("A1:A3"), "Value", Variant("x"));
  Put(RangeOf("A2"), "Value", Variant(""));
  EXPECT_TRUE(Sheet()->CellValue(2, 1).IsEmpty());
  EXPECT_EQ(Call(CallObject(RangeOf("A1"), "CurrentRegion"), "Address").ToString(), "$A$1") << "A2 is empty";
}

TEST_F(RangeValueTest, TextIsSharedTextOrNull) {
  Put(RangeOf("A1:B1"), "Value", Variant(2.5));
  EXPECT_EQ(Call(RangeOf("A1:B1"), "Text"), Variant("2.5"));
  // C1 is empty and so differs from 2.5, which makes the result Null; cells that are all empty
  // share the text "" instead.
  EXPECT_TRUE(Call(RangeOf("A1:C1"), "Text").IsNull());
  EXPECT_EQ(Call(RangeOf("D1:E2"), "Text"), Variant(""));
  EXPECT_EQ(Call(CallObject(ActiveSheet(), "Cells"), "Text").IsNull(), true);
}

TEST_F(RangeValueTest, SingleRowArrayRepeatsDownAndMissingCellsGetNA) {
  SafeArray row(1, 2);
  row.at(1, 1) = Variant(1.0);
  row.at(1, 2) = Variant(2.0);
  // The array has one row and two columns. Row 2 of the range repeats that row, but column C has
  // no element to take and gets #N/A.
  Put(RangeOf("A1:C2"), "Value", MakeArray(row));
  EXPECT_EQ(Sheet()->CellValue(2, 1), Variant(1.0));
  EXPECT_EQ(Sheet()->CellValue(2, 2), Variant(2.0));
  EXPECT_EQ(Sheet()->CellValue(1, 3), Variant("#N/A"));
}

TEST_F(RangeValueTest, CellsWrittenRecordsSmallBlocksWholeAndLargeOnesByTheirFirstRows) {
  SafeArray small(2, 2);
  small.at(1, 1) = Variant("a");
  Put(RangeOf("A1:B2"), "Value", MakeArray(small));
  SafeArray large(1000, 10);
  // The sole value sits in the last row, beyond the 20 rows kept in the event, so the block's full
  // height has to come from the rows field and not from values.
  large.at(1000, 10) = Variant("last");
  Put(RangeOf("A1:J1000"), "Value", MakeArray(large));

  auto events = transcript().OfKind("cells_written");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->Find("address")->ToString(), "$A$1:$B$2");
  EXPECT_EQ(events[0]->Find("values")->ArrayValue().at(1, 1), Variant("a"));
  EXPECT_EQ(events[0]->Find("shown_rows"), nullptr);
  EXPECT_EQ(events[1]->Find("rows")->ToLong(), 1000);
  EXPECT_EQ(events[1]->Find("shown_rows")->ToLong(), 20);
  EXPECT_EQ(events[1]->Find("values")->ArrayValue().rows(), 20);
  EXPECT_EQ(events[0]->Find("sheet")->ToString(), "Sheet1");
}

TEST_F(RangeValueTest, RowsCountCellsAndResizeAsExcelDoes) {
  auto block = RangeOf("B2:D5");
  EXPECT_EQ(Call(block, "Count").ToLong(), 12);
  EXPECT_EQ(Call(CallObject(block, "Rows"), "Count").ToLong(), 4);
  EXPECT_EQ(Call(CallObject(block, "Columns"), "Count").ToLong(), 3);
  EXPECT_EQ(Call(CallObject(block, "Cells", {1, 1}), "Address").ToString(), "$B$2");
  // Row 2 + 5 - 1 = 6 and column 2 + 4 - 1 = 5, which is E6.
  EXPECT_EQ(Call(CallObject(block, "Cells", {5, 4}), "Address").ToString(), "$E$6") << "relative, may leave the range";
  // A single number counts across before down: the range is 3 cells wide, so cell 4 is the first
  // in its second row. On the Rows of a range the number counts whole rows instead.
  EXPECT_EQ(Call(CallObject(block, "Item", {4}), "Address").ToString(), "$B$3");
  EXPECT_EQ(Call(CallObject(CallObject(block, "Rows"), "Item", {2}), "Address").ToString(), "$B$3:$D$3");
  EXPECT_EQ(Call(CallObject(block, "EntireRow"), "Address").ToString(), "$2:$5");
  EXPECT_EQ(Call(CallObject(block, "EntireColumn"), "Address").ToString(), "$B:$D");
  EXPECT_EQ(Call(CallObject(block, "Offset", {1, -1}), "Address").ToString(), "$A$3:$C$6");
  // The column count is left out, so the width of 3 is kept.
  EXPECT_EQ(Call(CallObject(block, "Resize", {1}), "Address").ToString(), "$B$2:$D$2");
  EXPECT_EQ(Call(block, "Row").ToLong(), 2);
  EXPECT_EQ(Call(block, "Column").ToLong(), 2);
  EXPECT_EQ(Call(CallObject(ActiveSheet(), "Rows", {"18:42"}), "Count").ToLong(), 25);
  EXPECT_EQ(Call(CallObject(ActiveSheet(), "Cells", {3, "C"}), "Address").ToString(), "$C$3");
  EXPECT_EQ(Call(CallObject(ActiveSheet(), "Range", {"A1", "C2"}), "Address").ToString(), "$A$1:$C$2");
}

TEST_F(RangeValueTest, AddressesBeyondTheSheetRaise1004) {
  auto sheet = ActiveSheet();
  // XFD is the last column and 1048576 the last row, so XFE and 1048577 are one past the edge.
  // Offset and Resize are refused when their result would leave the sheet, and so is a size of
  // zero.
  EXPECT_EQ(ErrorNumberOf([&] { Call(sheet, "Range", {"XFE1"}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Call(sheet, "Range", {"not an address"}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Call(sheet, "Cells", {1048577, 1}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Call(RangeOf("A1"), "Offset", {-1, 0}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Call(RangeOf("A1048576"), "Resize", {2, 1}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Call(RangeOf("A1"), "Resize", {0, 1}); }), 1004);
}

TEST_F(RangeValueTest, SelectionFollowsSelectOnTheActiveSheetOnly) {
  Call(RangeOf("B2:C3"), "Select");
  EXPECT_EQ(Call(CallObject(App(), "Selection"), "Address").ToString(), "$B$2:$C$3");
  // A range on the second sheet cannot be selected until that sheet is active; the same range
  // object then succeeds.
  auto other = CallObject(CallObject(CallObject(App(), "ActiveWorkbook"), "Sheets"), "Item", {2});
  auto elsewhere = CallObject(other, "Range", {"A1"});
  EXPECT_EQ(ErrorNumberOf([&] { Call(elsewhere, "Select"); }), 1004);
  Call(other, "Activate");
  Call(elsewhere, "Select");
  EXPECT_EQ(Call(CallObject(CallObject(App(), "Selection"), "Worksheet"), "Name").ToString(), "Sheet2");
}

}  // namespace
}  // namespace tw::testing
