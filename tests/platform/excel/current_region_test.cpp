/*
 * Checks CurrentRegion, the block around a start cell that ends at empty rows and columns. A table
 * of small layouts fills cells, asks for the region and compares its address; one tall column then
 * tests the size of a block.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::Variant;

struct RegionCase {
  const char* name;
  std::vector<const char*> filled;  // cells holding a value
  const char* start;
  const char* region;  // Address of CurrentRegion
};

class CurrentRegionTest : public ExcelFixture, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(CurrentRegionTest, IsBoundedByEmptyRowsAndColumns) {
  AddWorkbook();
  // What the cells hold is irrelevant, only that they are not empty.
  for (const char* cell : GetParam().filled) automation::Put(RangeOf(cell), "Value", Variant("x"));
  auto region = CallObject(RangeOf(GetParam().start), "CurrentRegion");
  EXPECT_EQ(Call(region, "Address").ToString(), GetParam().region);
}

// In GrowsAroundCorners, E20 touches D19 diagonally, C21 then widens the block to the left, and
// F19, F18 and G17 carry it up to row 17. A21 stays out because column B is empty. An empty start
// cell is part of its region, so D5 beside C4 gives C3:D5.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrentRegionTest,
    ::testing::Values(
        RegionCase{"Island", {"C3", "C4", "D3", "D4", "H10"}, "C3", "$C$3:$D$4"},
        RegionCase{"StartOnEmptyCellNextToTheBlock", {"C3", "C4"}, "D5", "$C$3:$D$5"},
        RegionCase{"LoneEmptyCell", {"A1"}, "E5", "$E$5"},
        RegionCase{"TouchingDiagonallyCounts", {"B2", "C3", "D4"}, "B2", "$B$2:$D$4"},
        RegionCase{"AnEmptyRowSeparates", {"D19", "D20", "D22"}, "D19", "$D$19:$D$20"},
        RegionCase{"AnEmptyColumnSeparates", {"A1", "B1", "D1"}, "A1", "$A$1:$B$1"},
        RegionCase{"GrowsAroundCorners", {"D19", "E20", "F19", "F18", "G17", "C21", "A21"}, "D19", "$C$17:$G$21"},
        RegionCase{"StopsAtTheSheetsEdge", {"A1", "A2"}, "A1", "$A$1:$A$2"}),
    [](const auto& info) { return std::string(info.param.name); });

using TallRegionTest = ExcelFixture;

TEST_F(TallRegionTest, CountsEveryRowOfTheBlock) {
  AddWorkbook();
  automation::SafeArray column(30000, 1);
  // The array is indexed from 1 in both dimensions, matching the sheet's rows.
  for (int32_t i = 1; i <= 30000; ++i) column.at(i, 1) = Variant(static_cast<double>(i));
  automation::Put(RangeOf("D1:D30000"), "Value", automation::MakeArray(column));
  // Starting at row 19 makes the region grow both up to row 1 and down to row 30000.
  auto rows = CallObject(CallObject(RangeOf("D19"), "CurrentRegion"), "Rows");
  EXPECT_EQ(Call(rows, "Count").ToLong(), 30000);
}

}  // namespace
}  // namespace tw::testing
