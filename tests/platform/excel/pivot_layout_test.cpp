/*
 * Feeds small record sets to LayOutPivot and compares the returned grid, turned into text, with
 * the table expected on a sheet. An input points at field names and records and places fields by
 * index as page, row, column or data fields; the layout depends on which of those lists are
 * filled. Except in the sorting test, the data is five sales records whose amounts add up to 43.
 */
#include "platform/excel/pivot_layout.h"

#include <gtest/gtest.h>

#include "platform/excel/cell_values.h"

namespace tw::platform::excel {
namespace {

using automation::Variant;
using Grid = std::vector<std::vector<std::string>>;

const std::vector<std::string> kNames = {"Region", "Product", "Customer", "Quarter", "Amount"};
// Field indexes into kNames and into each record; the three orders must match.
enum { kRegion, kProduct, kCustomer, kQuarter, kAmount };

// Two records share Widget, Acme and Q1 but differ in Region, so they merge into 10 + 5 = 15
// unless Region is a row or column field.
std::vector<std::vector<Variant>> SalesRecords() {
  auto record = [](const char* region, const char* product, const char* customer, const char* quarter, double amount) {
    return std::vector<Variant>{Variant(region), Variant(product), Variant(customer), Variant(quarter),
                                Variant(amount)};
  };
  return {record("East", "Widget", "Acme", "Q1", 10), record("East", "Widget", "Bolt", "Q2", 20),
          record("West", "Widget", "Acme", "Q1", 5), record("West", "Gadget", "Acme", "Q2", 7),
          record("East", "Gadget", "Bolt", "Q1", 1)};
}

// The text drops each value's type, so a test that must tell a number from text has to read
// grid.at itself.
Grid TextOf(const PivotGrid& grid) {
  Grid text(static_cast<size_t>(grid.rows), std::vector<std::string>(static_cast<size_t>(grid.columns)));
  for (int32_t r = 0; r < grid.rows; ++r) {
    for (int32_t c = 0; c < grid.columns; ++c)
      text[static_cast<size_t>(r)][static_cast<size_t>(c)] = DisplayText(grid.at(r, c));
  }
  return text;
}

class PivotLayoutTest : public ::testing::Test {
 protected:
  // The input holds pointers, not copies, so kNames and the fixture's records must outlive it.
  PivotLayoutInput Input() {
    PivotLayoutInput input;
    input.field_names = &kNames;
    input.records = &records;
    return input;
  }
  std::vector<std::vector<Variant>> records = SalesRecords();
};

TEST_F(PivotLayoutTest, PageRowColumnAndDataFieldsWithSubtotalsAndGrandTotals) {
  PivotLayoutInput input = Input();
  input.page_fields = {kRegion};
  input.row_fields = {kProduct, kCustomer};
  input.column_fields = {kQuarter};
  input.data_fields = {{kAmount, "Sum of Amount", kFunctionSum}};
  PivotGrid grid = LayOutPivot(input);
  // One page field row and one blank row come before the body, so it starts at row index 2.
  EXPECT_EQ(grid.body_top, 2);
  // Region stays at (All), so East and West are added together: Gadget is 1 + 7 = 8 and Widget 15
  // + 20 = 35. A combination without records, such as Gadget, Acme, Q1, is blank and not zero.
  EXPECT_EQ(TextOf(grid), (Grid{
                              {"Region", "(All)", "", "", ""},
                              {"", "", "", "", ""},
                              {"Sum of Amount", "", "Quarter", "", ""},
                              {"Product", "Customer", "Q1", "Q2", "Grand Total"},
                              {"Gadget", "Acme", "", "7", "7"},
                              {"", "Bolt", "1", "", "1"},
                              {"Gadget Total", "", "1", "7", "8"},
                              {"Widget", "Acme", "15", "", "15"},
                              {"", "Bolt", "", "20", "20"},
                              {"Widget Total", "", "15", "20", "35"},
                              {"Grand Total", "", "16", "27", "43"},
                          }));
  EXPECT_EQ(grid.at(4, 3), Variant(7.0)) << "sums are numbers";
}

TEST_F(PivotLayoutTest, WithoutColumnFieldOneColumnHeadedTotal) {
  PivotLayoutInput input = Input();
  input.row_fields = {kProduct};
  input.data_fields = {{kAmount, "Sum of Amount", kFunctionSum}};
  // The single value column adds up both quarters: Gadget 7 + 1 = 8, Widget 10 + 20 + 5 = 35.
  EXPECT_EQ(TextOf(LayOutPivot(input)), (Grid{
                                            {"Sum of Amount", ""},
                                            {"Product", "Total"},
                                            {"Gadget", "8"},
                                            {"Widget", "35"},
                                            {"Grand Total", "43"},
                                        }));
}

TEST_F(PivotLayoutTest, WithoutRowFieldOneRowLabelledTotal) {
  PivotLayoutInput input = Input();
  input.column_fields = {kRegion};
  input.data_fields = {{kAmount, "Sum of Amount", kFunctionSum}};
  // East is 10 + 20 + 1 = 31 and West 5 + 7 = 12; the label column stays even without a row field.
  EXPECT_EQ(TextOf(LayOutPivot(input)), (Grid{
                                            {"Sum of Amount", "Region", "", ""},
                                            {"", "East", "West", "Grand Total"},
                                            {"Total", "31", "12", "43"},
                                        }));
}

TEST_F(PivotLayoutTest, TwoDataFieldsRepeatEachRowUnderADataField) {
  PivotLayoutInput input = Input();
  input.row_fields = {kProduct};
  input.data_fields = {{kAmount, "Sum of Amount", kFunctionSum}, {kCustomer, "Count of Customer", kFunctionCount}};
  // The second field counts records instead of adding, so it works on customer text: Gadget has 2
  // and Widget 3, giving 5. The grand total also becomes one row per data field.
  EXPECT_EQ(TextOf(LayOutPivot(input)), (Grid{
                                            {"", "", ""},
                                            {"Product", "Data", "Total"},
                                            {"Gadget", "Sum of Amount", "8"},
                                            {"", "Count of Customer", "2"},
                                            {"Widget", "Sum of Amount", "35"},
                                            {"", "Count of Customer", "3"},
                                            {"Total Sum of Amount", "", "43"},
                                            {"Total Count of Customer", "", "5"},
                                        }));
}

TEST_F(PivotLayoutTest, ItemsSortNumbersThenTextIgnoringCaseThenBlank) {
  // These records replace the sales data and are out of order, so the layout has to sort them. The
  // total is 1 + 3 + 1 + 1 = 6, since the text value for item 2 adds nothing.
  records = {{Variant("b"), Variant(1.0)}, {Variant(10.0), Variant(1.0)}, {Variant("A"), Variant(1.0)},
             {Variant(), Variant(1.0)},    {Variant("a"), Variant(2.0)},  {Variant(2.0), Variant("not a number")}};
  std::vector<std::string> names = {"Item", "Value"};
  PivotLayoutInput input;
  input.field_names = &names;
  input.records = &records;
  input.row_fields = {0};
  input.data_fields = {{1, "Sum of Value", kFunctionSum}};
  EXPECT_EQ(TextOf(LayOutPivot(input)), (Grid{
                                            {"Sum of Value", ""},
                                            {"Item", "Total"},
                                            {"2", ""},  // only text to sum: left empty
                                            {"10", "1"},
                                            {"A", "3"},  // "A" and "a" are one item, shown as first met
                                            {"b", "1"},
                                            {"(blank)", "1"},
                                            {"Grand Total", "6"},
                                        }));
}

TEST_F(PivotLayoutTest, PageFieldsAloneAndNothingPlaced) {
  PivotLayoutInput input = Input();
  // With no field placed the grid has no rows. Page fields alone give one row each, without the
  // blank separator row or a body.
  EXPECT_EQ(LayOutPivot(input).rows, 0);
  input.page_fields = {kRegion, kQuarter};
  EXPECT_EQ(TextOf(LayOutPivot(input)), (Grid{{"Region", "(All)"}, {"Quarter", "(All)"}}));
}

}  // namespace
}  // namespace tw::platform::excel
