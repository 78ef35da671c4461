/*
 * Calls Excel objects by member name to insert, hide and autofit rows and columns, then checks the
 * outcome in two places: the sheet's own cells and flags, and the transcript of recorded events.
 * The fixture opens a workbook, and its helper replays the select, insert, write sequence that the
 * first two tests build on. Order matters in that sequence because Insert acts on the current
 * selection. The remaining tests cover partial ranges, refusals with error 1004 and column widths.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Arguments;
using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Put;
using automation::Variant;

class InsertTest : public ExcelFixture {
 protected:
  InsertTest() { AddWorkbook(); }

  // What the product pick list does for each product: select row 18,
  // insert with Shift -4121, write D18.
  void InsertProductAt18(const char* product) {
    Call(CallObject(ActiveSheet(), "Rows", {"18:18"}), "Select");
    Arguments shift;
    shift.Named("Shift", Variant(-4121));
    // Insert moves the old row 18 to 19, so the write below lands in a fresh row and does not
    // overwrite the earlier product.
    Call(CallObject(App(), "Selection"), "Insert", shift);
    Put(RangeOf("D18"), "Value", Variant(product));
  }
};

TEST_F(InsertTest, RowInsertsAtRow18PushEverythingBelowDown) {
  Put(RangeOf("D18"), "Value", Variant("quote line"));
  Put(RangeOf("A17"), "Value", Variant("above"));
  for (const char* product : {"first", "second", "third"}) InsertProductAt18(product);
  auto sheet = Sheet();
  // Each insert at 18 pushes the earlier products down one, so they read in reverse, and the quote
  // line ends at 18 + 3 = 21.
  EXPECT_EQ(sheet->CellValue(18, 4), Variant("third"));
  EXPECT_EQ(sheet->CellValue(19, 4), Variant("second"));
  EXPECT_EQ(sheet->CellValue(20, 4), Variant("first"));
  EXPECT_EQ(sheet->CellValue(21, 4), Variant("quote line"));
  EXPECT_EQ(sheet->CellValue(17, 1), Variant("above"));

  Call(CallObject(ActiveSheet(), "Rows", {"18:20"}), "Select");
  Put(CallObject(CallObject(App(), "Selection"), "EntireRow"), "Hidden", Variant(true));
  EXPECT_TRUE(sheet->IsRowHidden(18));
  EXPECT_TRUE(sheet->IsRowHidden(20));
  EXPECT_FALSE(sheet->IsRowHidden(21));
  EXPECT_EQ(Call(CallObject(App(), "Selection"), "Address").ToString(), "$18:$20");

  auto inserted = transcript().OfKind("rows_inserted");
  ASSERT_EQ(inserted.size(), 3u);
  EXPECT_EQ(inserted[0]->Find("address")->ToString(), "$18:$18");
  auto hidden = transcript().OfKind("rows_hidden");
  // One Hidden assignment over three rows records one event, not three.
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0]->Find("address")->ToString(), "$18:$20");
}

TEST_F(InsertTest, HiddenRowsMoveWithTheirCellsAndNewRowsAreVisible) {
  Put(CallObject(ActiveSheet(), "Rows", {"18:19"}), "Hidden", Variant(true));
  InsertProductAt18("again");
  auto sheet = Sheet();
  // Rows 18 and 19 were hidden; the insert carries those flags to 19 and 20 and leaves the new row
  // 18 visible.
  EXPECT_FALSE(sheet->IsRowHidden(18));
  EXPECT_TRUE(sheet->IsRowHidden(19));
  EXPECT_TRUE(sheet->IsRowHidden(20));
  EXPECT_FALSE(sheet->IsRowHidden(21));
  EXPECT_TRUE(Call(CallObject(ActiveSheet(), "Rows", {"19:20"}), "Hidden").ToBoolean());
  EXPECT_TRUE(Call(CallObject(ActiveSheet(), "Rows", {"18:20"}), "Hidden").IsNull()) << "mixed rows";
}

TEST_F(InsertTest, PartialRangeShiftDownMovesOnlyItsColumns) {
  for (const char* cell : {"A1", "B1", "C1", "B2", "C5"}) Put(RangeOf(cell), "Value", Variant(cell));
  Arguments shift;
  shift.Named("Shift", Variant(-4121));
  // The range is two rows high, so columns B and C move down by two: B1 goes to B3 and C5 to C7.
  Call(RangeOf("B1:C2"), "Insert", shift);
  auto sheet = Sheet();
  EXPECT_EQ(sheet->CellValue(1, 1), Variant("A1")) << "column A stays";
  EXPECT_TRUE(sheet->CellValue(1, 2).IsEmpty());
  EXPECT_EQ(sheet->CellValue(3, 2), Variant("B1"));
  EXPECT_EQ(sheet->CellValue(4, 2), Variant("B2"));
  EXPECT_EQ(sheet->CellValue(3, 3), Variant("C1"));
  EXPECT_EQ(sheet->CellValue(7, 3), Variant("C5"));
}

TEST_F(InsertTest, RefusesToPushValuesOffTheSheet) {
  Put(RangeOf("A1048576"), "Value", Variant("last row"));
  // Row 1048576 is the last one, so the insert would drop its value; it fails and leaves the cell
  // where it was.
  EXPECT_EQ(ErrorNumberOf([&] { Call(CallObject(ActiveSheet(), "Rows", {"5:5"}), "Insert"); }), 1004);
  EXPECT_EQ(Sheet()->CellValue(1048576, 1), Variant("last row"));
}

TEST_F(InsertTest, HiddenNeedsWholeRowsOrColumns) {
  EXPECT_EQ(ErrorNumberOf([&] { Put(RangeOf("A1:B2"), "Hidden", Variant(true)); }), 1004);
  Put(CallObject(RangeOf("B2"), "EntireColumn"), "Hidden", Variant(true));
  EXPECT_TRUE(Sheet()->IsColumnHidden(2));
  Put(CallObject(RangeOf("B2"), "EntireColumn"), "Hidden", Variant(false));
  EXPECT_FALSE(Sheet()->IsColumnHidden(2));
}

TEST_F(InsertTest, AutoFitSizesColumnsToTheirWidestText) {
  Put(RangeOf("B2"), "Value", Variant("a rather long piece of text"));
  Put(RangeOf("B3"), "Value", Variant("short"));
  Call(CallObject(CallObject(ActiveSheet(), "Cells"), "EntireColumn"), "AutoFit");
  Call(CallObject(CallObject(ActiveSheet(), "Cells"), "EntireRow"), "AutoFit");
  ASSERT_TRUE(Sheet()->ColumnWidth(2).has_value());
  // The text in B2 has 27 characters, and the fitted width must exceed that. Column A holds no
  // text and gets no width of its own.
  EXPECT_GT(*Sheet()->ColumnWidth(2), 27.0);
  EXPECT_FALSE(Sheet()->ColumnWidth(1).has_value());
  auto events = transcript().OfKind("autofit");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->Find("target")->ToString(), "columns");
  EXPECT_EQ(events[1]->Find("target")->ToString(), "rows");
  EXPECT_EQ(ErrorNumberOf([&] { Call(RangeOf("A1:B2"), "AutoFit"); }), 1004);
}

}  // namespace
}  // namespace tw::testing
