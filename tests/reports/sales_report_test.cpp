// GetSalesdata against the ACT! and Excel stand-ins: the sheet's name and
// layout, the contact selection, the date range, the progress texts, the
// failure paths and a report longer than 32,767 rows.
#include <gtest/gtest.h>

#include "actions/procedures.h"
#include "platform/act/demo_database.h"
#include "platform/act/large_database.h"
#include "platform/excel/range.h"
#include "reports/report_fixture.h"

namespace tw::act {
namespace {

using reports_testing::Events;
using reports_testing::ExcelWithWorkbook;
using reports_testing::ReportArguments;
using reports_testing::SetDateRange;
using reports_testing::SheetText;
using reports_testing::UsedRows;
using automation::Variant;
using Rows = std::vector<std::vector<std::string>>;

// Contact 1 has two sales on the bounds of March 2026 (times of day on
// both), contact 2 one before March and one without a date, contact 3 (not
// an Acme) one in March, contact 4 one inside and one after.
constexpr const char* kSalesSql = R"sql(
INSERT INTO sales (record_id, contact_id, sale_date, product, units, unit_price, amount, status, details) VALUES
  (10, 1, '2026-03-01 09:30:00', 'Widget', 2, 5.5, 11.0, 'Won', 'first'),
  (11, 1, '2026-03-31 23:00:00', 'Gadget', 1, 7.25, 7.25, 'Open', NULL),
  (12, 2, '2026-02-28 12:00:00', 'Gizmo', 3, 1.0, 3.0, 'Won', NULL),
  (13, 2, NULL, 'Undated', 1, 2.0, 2.0, 'Open', NULL),
  (14, 3, '2026-03-15', 'Zeta thing', 1, 1.0, 1.0, 'Won', NULL),
  (15, 4, '2026-03-20', 'Holding', 4, 2.5, 10.0, 'Won', NULL),
  (16, 4, '2026-04-01', 'Late', 1, 1.0, 1.0, 'Won', NULL);
)sql";

// Columns A to K: B onward by the plan, K beyond it.
const std::vector<std::string> kHeader = {"",       "Company",    "Sale Date", "Product", "Units", "Unit Price",
                                          "Amount", "Close Date", "Status",    "Details", ""};

class SalesReportTest : public reports_testing::ReportTest {
 protected:
  // The database is made once per test and, unlike the globals, outlasts each InApartment call, so
  // a test with several runs reads the same file each time.
  SalesReportTest() : database_(MakeDatabase(kSalesSql)) {}

  // Runs GetSalesdata for `text` in a new workbook; returns the report's sheet.
  std::shared_ptr<platform::excel::Worksheet> Report(const std::string& text) {
    auto excel = ExcelWithWorkbook();
    ReportArguments arguments;
    arguments.oex = Variant(automation::ObjectRef(excel));
    arguments.text = Variant(text);
    arguments.dbName = Variant(database_.string());
    auto view = arguments.View();
    // The result is empty text even when the login fails or the database is not open, so the tests
    // look at the sheet, the status texts and the message boxes instead.
    EXPECT_EQ(GetSalesdata(view), "");
    return excel->active_sheet();
  }

  // Tests may point this at another file before they call Report, as the large database and the
  // failed login do.
  std::filesystem::path database_;
};

TEST_F(SalesReportTest, ListsTheRangesSalesOfTheNamedContactsUnderTheColumnPlan) {
  InApartment([&] {
    SetDateRange("3/1/2026", "3/31/2026");
    auto sheet = Report("acme");
    ASSERT_EQ(UsedRows(*sheet), 5);
    // Rows follow the contacts, then their sales. Left out are sale 12 (February), 13 (no date),
    // 14 (not an Acme) and 16 (April); the sale at 11 PM on the last day stays in, since the end
    // bound covers its whole day.
    const Rows expected = {
        {"", "", "", "", "", "", "", "", "", "", ""},
        kHeader,
        {"", "Acme Ltd", "3/1/2026 9:30:00 AM", "Widget", "2", "5.5", "11", "", "Won", "first", ""},
        {"", "Acme Ltd", "3/31/2026 11:00:00 PM", "Gadget", "1", "7.25", "7.25", "", "Open", "", ""},
        {"", "Acme Holdings", "3/20/2026", "Holding", "4", "2.5", "10", "", "Won", "", ""},
    };
    EXPECT_EQ(SheetText(*sheet, 5, 11), expected);
    // The comparison above works on text and could not tell a date from a string that looks the
    // same.
    EXPECT_EQ(sheet->CellValue(3, 3).type(), automation::VarType::kDate) << "values go in as ACT! returns them";
  });
}

TEST_F(SalesReportTest, TheMarkerAllListsUndatedSalesAndTheBuiltInTermsReportEveryContact) {
  struct Case {
    const char* text;
    int32_t rows;  // empty row, header and listed sales
  };
  // Contacts 1, 2 and 4 have six sales between them, the undated one included; Link and KORVANE
  // take all seven. A text that matches no contact still gets the empty row and the header, hence
  // 2.
  for (const Case& c : {Case{"acme", 2 + 6}, Case{"Link", 2 + 7}, Case{"KORVANE", 2 + 7}, Case{"zeta", 2 + 1},
                        Case{"nobody", 2}}) {
    SCOPED_TRACE(c.text);
    InApartment([&] {
      // The end lies before every sale, which shows that it is ignored while the start is the
      // marker.
      SetDateRange("ALL", "1/1/1990");
      auto sheet = Report(c.text);
      EXPECT_EQ(UsedRows(*sheet), c.rows);
      EXPECT_EQ(sheet->CellValue(2, 2).ToString(), "Company");
    });
  }
}

TEST_F(SalesReportTest, NamesTheSheetFromTitleIndexAndTextCutTo30Characters) {
  InApartment([&] {
    SetDateRange("ALL");
    EXPECT_EQ(Report("acme")->name(), "Sales (1) For acme");
  });
  InApartment([&] {
    SetDateRange("ALL");
    // The text as passed, not lower-cased; cut in UTF-16 units, a pair whole.
    EXPECT_EQ(Report("Acme Ltd and the 𝄞 clef")->name(), "Sales (1) For Acme Ltd and the");
    // The prefix "Sales (1) For " has 14 characters and the text before the clef 15, together 29.
    // The clef needs two UTF-16 units and would end at 31, so it is dropped whole and the name
    // stays at 29.
    EXPECT_EQ(Report("Acme Ltd and th𝄞")->name(), "Sales (1) For Acme Ltd and th");
  });
}

TEST_F(SalesReportTest, WritesTheBlockInOneAssignmentAndShowsProgressPerContact) {
  InApartment([&] {
    SetDateRange("3/1/2026", "3/31/2026");
    // Report works in this same running Excel, so its status texts and selection can be read from
    // here afterwards.
    auto excel = platform::excel::RunningApplication();
    Report("acme");
    const auto writes = Events("cells_written");
    // Writing cell by cell or row by row would leave more than one event.
    ASSERT_EQ(writes.size(), 1u);
    // Five rows are the rows in use; Q is column 17, one past the 16 fields, so the block is wider
    // than the columns that hold values.
    EXPECT_EQ(writes[0]->Find("address")->ToString(), "$A$1:$Q$5") << "A to the column of field count + 1";
    // Contacts 1, 2 and 4: contact 2 lists nothing, so its number repeats.
    EXPECT_EQ(excel->status_texts(),
              (std::vector<std::string>{"Working 4 of 3", "Working 4 of 3", "Working 5 of 3", "Ready"}));
    // The first pointer event is the hourglass and the final state the default, so the report must
    // put the pointer back itself.
    EXPECT_EQ(ui().mouse_pointer(), automation::MousePointer::kDefault);
    EXPECT_EQ(Events("mouse_pointer").front()->Find("pointer")->ToString(), "hourglass");
    EXPECT_EQ(excel->selection()->rect(), platform::excel::CellRect::Cell(1, 1));
  });
}

// The cases share one file and the deleted positions are never put back, so they must run from 11
// down to 6. In the opposite order the later cases would find only Company.
TEST_F(SalesReportTest, AViewWithFewFieldPositionsGivesFewerColumns) {
  struct Case {
    int32_t positions;
    std::vector<std::string> header;
  };
  // Each case removes more positions than the one before.
  for (const Case& c : {Case{11, {"Company", "Sale Date", "Product", "Units"}}, Case{9, {"Company", "Sale Date"}},
                        Case{6, {"Company"}}}) {
    SCOPED_TRACE(c.positions);
    {
      // The inner block ends this connection before the report opens the same file.
      platform::act::Connection connection(database_, platform::act::Connection::Mode::kOpenExisting);
      connection.Execute("DELETE FROM act_fields WHERE record_set = 'Sales' AND position > " +
                         std::to_string(c.positions));
    }
    InApartment([&] {
      SetDateRange("3/1/2026", "3/31/2026");
      auto sheet = Report("acme");
      const auto used = sheet->UsedRange();
      ASSERT_TRUE(used.has_value());
      // Column A is empty, so four headers end in column 5 and a single one in column 2.
      EXPECT_EQ(used->right, 1 + static_cast<int32_t>(c.header.size()));
      // Index 1 is sheet row 2, the header; the expected row gets an empty first cell for column
      // A.
      EXPECT_EQ(SheetText(*sheet, 2, used->right)[1],
                [&] {
                  std::vector<std::string> row{""};
                  row.insert(row.end(), c.header.begin(), c.header.end());
                  return row;
                }());
      // The range applies even where Sale Date is no longer shown: with 6 positions the same three
      // sales are listed as with the full plan.
      EXPECT_EQ(UsedRows(*sheet), 5);
    });
  }
}

TEST_F(SalesReportTest, ReportsBeyond32767RowsThatSixteenBitCountersLost) {
  const auto large = home() / "Large.dbf";
  platform::act::LargeDatabaseShape shape;
  shape.contacts = 40;
  // With the empty row and the header this makes 33,002 rows, past 32,767, the largest value a
  // signed 16-bit integer holds.
  shape.sales = 33000;
  shape.notes = 0;
  shape.activities = 0;
  shape.products = 5;
  platform::act::CreateLargeDatabase(large, shape);
  database_ = large;
  InApartment([&] {
    SetDateRange("ALL");
    auto sheet = Report("link");
    EXPECT_EQ(UsedRows(*sheet), 33002);
    // The last text is Ready, so the one before it belongs to the last of the 40 contacts and
    // carries the final row number.
    EXPECT_EQ(platform::excel::RunningApplication()->status_texts().end()[-2], "Working 33002 of 40");
  });
}

TEST_F(SalesReportTest, AFailedLoginLeavesTheNamedSheetEmptyAndTheStatusBarUntouched) {
  const auto team = home() / "Team.dbf";
  // The demo database is made with several users, so the name and password in the globals are
  // checked, and the wrong password fails.
  platform::act::CreateDemoDatabase(team, platform::act::DemoUsers::kMultiUser);
  database_ = team;
  InApartment([&] {
    SetDateRange("ALL");
    Globals().gActUser = "Chris Morgan";
    Globals().gActPassword = "wrong";
    auto sheet = Report("acme");
    EXPECT_EQ(sheet->name(), "Sales (1) For acme");
    // The sheet is added and named before the login, but nothing is written to it after the
    // failure, not even the header.
    EXPECT_FALSE(sheet->UsedRange().has_value());
    const auto boxes = Events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Find("prompt")->ToString(), "Failed user validation process!!!");
    // Not even Ready appears here, unlike the case of a database that is not open, where the login
    // has already passed.
    EXPECT_TRUE(platform::excel::RunningApplication()->status_texts().empty());
    EXPECT_EQ(ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

TEST_F(SalesReportTest, ADatabaseThatIsNotOpenLeavesTheSheetEmptyAndReady) {
  InApartment([&] {
    SetDateRange("ALL");
    auto hooks = std::make_shared<testing::ForwardingHooks>();
    hooks->answer = [](std::string_view member, automation::CallKind) -> std::optional<Variant> {
      if (automation::SameName(member, "IsOpen")) return Variant(false);
      if (automation::SameName(member, "Close")) ADD_FAILURE() << "Close called on a database that is not open";
      return std::nullopt;
    };
    reports_testing::PutDatabasesBehind(hooks);
    auto sheet = Report("acme");
    EXPECT_FALSE(sheet->UsedRange().has_value());
    EXPECT_EQ(platform::excel::RunningApplication()->status_texts(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

}  // namespace
}  // namespace tw::act
