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

// Replaces the product list with `count` products of the test's own, in one
// statement.
void MakeProducts(ProcedureHome& home, int count) {
  home.Sql().Execute("UPDATE list_entries SET list_id = 2 WHERE list_id = 1;"
                     "INSERT INTO list_entries (list_id, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < " + std::to_string(count) + ") SELECT 1, 'Product ' || i FROM n");
}

// Excel reduced to what the pick list calls, without cells: every member
// answers with the object itself, so tens of thousands of insertions cost
// no moving of rows. It keeps what a test checks.
class SheetlessExcel : public automation::Dispatch {
 public:
  std::string_view TypeName() const override { return "Application"; }
  bool Implements(std::string_view) const override { return true; }
  Variant Invoke(std::string_view member, automation::CallKind kind, automation::Arguments& arguments) override {
    const auto& slots = arguments.slots();
    if (kind == automation::CallKind::kPut) {
      if (automation::SameName(member, "StatusBar")) status_texts.push_back(arguments.slots().back().get().ToString());
      if (automation::SameName(member, "Hidden")) hidden_rows = selected_rows;
      return Variant();
    }
    if (automation::SameName(member, "Rows")) selected_rows = slots.at(0).value.ToString();
    if (automation::SameName(member, "Insert")) ++insertions;
    return Variant(automation::ObjectRef(shared_from_this()));
  }

  std::vector<std::string> status_texts;
  std::string selected_rows;  // the last row range asked for
  std::string hidden_rows;
  int32_t insertions = 0;
};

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

// The row counter is 16 bits: 32,767 products are the most a list may
// hold, and every count up to it ends with the rows hidden and "Ready".
TEST(ProductPickList, UpTo32767ProductsAreInsertedAndHiddenOnlyMoreOverflow) {
  for (const int count : {32751, 32767, 32768}) {
    SCOPED_TRACE(count);
    InFreshHome([count](ProcedureHome& home) {
      MakeProducts(home, count);
      const auto excel = std::make_shared<SheetlessExcel>();
      if (count <= 32767) {
        try {
          home.Run("GetProductPickList", "", Variant(automation::ObjectRef(excel)));
        } catch (const automation::AutomationError& error) {
          ADD_FAILURE() << error.description();
        }
        EXPECT_EQ(excel->hidden_rows, "18:" + std::to_string(17 + count));
        EXPECT_EQ(Globals().gProductRowCount, 1 + count);
        EXPECT_EQ(excel->status_texts, (std::vector<std::string>{"Working Please Wait", "Ready"}));
        EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
      } else {
        const auto error = tw::testing::ErrorRaisedBy(
            [&] { home.Run("GetProductPickList", "", Variant(automation::ObjectRef(excel))); });
        EXPECT_EQ(error.number(), automation::vberr::kOverflow);
        EXPECT_EQ(excel->hidden_rows, "") << "the rows inserted so far stay visible";
        EXPECT_EQ(Globals().gProductRowCount, 1);
      }
      EXPECT_EQ(excel->insertions, count);
    });
  }
}

}  // namespace
}  // namespace tw::act::testing
