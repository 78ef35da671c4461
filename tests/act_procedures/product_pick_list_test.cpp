// "Insert Product/Service Details": the product names as hidden rows from
// row 18 on, counted in gProductRowCount.
#include <gtest/gtest.h>

#include "act_procedures/procedure_home.h"
#include "automation/error.h"

namespace tw::act::testing {
namespace {

// Leaves the first `count` products of the demo in the product list.
void KeepProducts(ProcedureHome& home, int count) {
  home.Sql().Execute("UPDATE list_entries SET list_id = 2 WHERE list_id = 1 AND record_id > " + std::to_string(count));
}

std::vector<int32_t> HiddenRows(ProcedureHome& home) {
  const auto& rows = home.sheet().hidden_rows();
  return {rows.begin(), rows.end()};
}

TEST(ProductPickList, InsertsTheNamesInReverseAtRow18HiddenAndSelected) {
  InFreshHome([](ProcedureHome& home) {
    KeepProducts(home, 3);
    home.SetCell("D18", Variant("quote line"));
    EXPECT_EQ(home.Run("GetProductPickList", "any text"), Variant(""));
    EXPECT_EQ(home.Cell("D18"), Variant("Gadget Pro"));
    EXPECT_EQ(home.Cell("D19"), Variant("Widget B200"));
    EXPECT_EQ(home.Cell("D20"), Variant("Widget A100"));
    EXPECT_EQ(home.Cell("D21"), Variant("quote line"));
    EXPECT_EQ(HiddenRows(home), (std::vector<int32_t>{18, 19, 20}));
    EXPECT_EQ(home.sheet().selection(), platform::excel::CellRect::Rows(18, 20));
    EXPECT_EQ(Globals().gProductRowCount, 4);
    EXPECT_EQ(home.StatusTexts(), (std::vector<std::string>{"Working Please Wait", "Ready"}));
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
    EXPECT_EQ(home.ui().do_events_count(), 1 + 3);
  });
}

TEST(ProductPickList, AnEmptyListInsertsNothingAndARepeatedRunCountsOnlyItself) {
  InFreshHome([](ProcedureHome& home) {
    KeepProducts(home, 0);
    Globals().gProductRowCount = 9;
    home.Run("GetProductPickList", "");
    EXPECT_EQ(Globals().gProductRowCount, 1);
    EXPECT_TRUE(home.Events("rows_inserted").empty());
    EXPECT_TRUE(home.Events("rows_hidden").empty());
    EXPECT_TRUE(home.Events("selection").empty());
    EXPECT_EQ(home.StatusTexts(), (std::vector<std::string>{"Working Please Wait", "Ready"}));
  });
  InFreshHome([](ProcedureHome& home) {
    KeepProducts(home, 2);
    home.SetCell("D18", Variant("quote line"));
    home.Run("GetProductPickList", "");
    home.Run("GetProductPickList", "");
    EXPECT_EQ(HiddenRows(home), (std::vector<int32_t>{18, 19, 20, 21}));
    EXPECT_EQ(home.Cell("D22"), Variant("quote line"));
    EXPECT_EQ(Globals().gProductRowCount, 3);
  });
}

TEST(ProductPickList, FailedValidationLeavesTheCountAtOneAndTheWorkingText) {
  InFreshHome(
      [](ProcedureHome& home) {
        Globals().gActUser = "Chris Morgan";
        Globals().gActPassword = "wrong";
        Globals().gProductRowCount = 6;
        home.Run("GetProductPickList", "");
        EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_EQ(Globals().gProductRowCount, 1);
        EXPECT_TRUE(home.Events("rows_inserted").empty());
        EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Working Please Wait"});
      },
      platform::act::DemoUsers::kMultiUser);
}

TEST(ProductPickList, AnInsertionExcelRefusesEndsTheRunWithTheEarlierRowsVisible) {
  InFreshHome([](ProcedureHome& home) {
    KeepProducts(home, 3);
    // After one insertion this cell reaches the last row, and Excel will not
    // push it off the sheet.
    home.sheet().SetCellValue(platform::excel::kMaxRows - 1, 1, Variant("bottom"));
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("GetProductPickList", ""); });
    EXPECT_EQ(error.number(), automation::vberr::kApplicationDefined);
    EXPECT_EQ(home.Cell("D18"), Variant("Widget A100"));
    EXPECT_TRUE(HiddenRows(home).empty());
    EXPECT_EQ(Globals().gProductRowCount, 1);
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kHourglass);
  });
}

}  // namespace
}  // namespace tw::act::testing
