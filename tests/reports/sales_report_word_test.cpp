// GetSalesdataWord against the ACT! and Word stand-ins: the table's size,
// its cells as text without a company column, and the failure paths.
#include <gtest/gtest.h>

#include "actions/procedures.h"
#include "platform/act/demo_database.h"
#include "platform/word/word_application.h"
#include "platform/word/word_document.h"
#include "platform/word/word_table.h"
#include "reports/report_fixture.h"

namespace tw::act {
namespace {

using automation::Variant;
using reports_testing::Events;
using reports_testing::ReportArguments;
using reports_testing::SetDateRange;

// Three sales, each for a different contact. The first carries a time of day and leaves close date
// and details unset, and the second falls before March 2026, outside the range the first test
// sets.
constexpr const char* kWordSalesSql = R"sql(
INSERT INTO sales (record_id, contact_id, sale_date, product, units, unit_price, amount, status) VALUES
  (10, 1, '2026-03-01 09:30:00', 'Widget', 2, 5.5, 11.0, 'Won'),
  (11, 2, '2026-02-28', 'Gizmo', 3, 1.0, 3.0, 'Won'),
  (12, 3, '2026-03-15', 'Zeta thing', 1, 1.0, 1.0, 'Won');
)sql";

class SalesReportWordTest : public reports_testing::ReportTest {
 protected:
  SalesReportWordTest() : database_(MakeDatabase(kWordSalesSql)) {}

  // Runs GetSalesdataWord in a document holding `before` (a table of its own
  // when `with_table`); returns the document.
  std::shared_ptr<platform::word::Document> Report(const std::string& text, bool with_table = false) {
    // The application is local to this method. The tests keep only the returned document and read
    // its tables after the report is done.
    auto word = platform::word::Application::Create();
    auto document = word->AddDocument("Sales so far:\n");
    if (with_table) {
      // This table has to exist before the procedure runs, so that the report's own table comes
      // second in the document's list.
      automation::Call(automation::CallObject(automation::ObjectRef(document), "Tables"), "Add",
                       {automation::CallObject(automation::CallObject(automation::ObjectRef(word), "Selection"), "Range"),
                        int32_t{1}, int32_t{1}});
      document->tables().front()->SetCell(1, 1, "theirs");
    }
    ReportArguments arguments;
    arguments.oex = Variant(automation::ObjectRef(word));
    arguments.text = Variant(text);
    arguments.dbName = Variant(database_.string());
    auto view = arguments.View();
    // The return value is empty on the failure paths too, so those tests tell the outcomes apart
    // by the document's tables and the recorded message boxes.
    EXPECT_EQ(GetSalesdataWord(view), "");
    return document;
  }

  // Not const, because a test may point it at another database. That must happen before Report,
  // which reads it when it fills the arguments.
  std::filesystem::path database_;
};

TEST_F(SalesReportWordTest, SizesTheTableByEverySaleAndWritesTheRangesSalesAsText) {
  InApartment([&] {
    SetDateRange("3/1/2026", "3/31/2026");
    auto document = Report("acme");
    // An assertion rather than an expectation, since front() on an empty list is undefined.
    ASSERT_EQ(document->tables().size(), 1u);
    const auto& table = *document->tables().front();
    // Every sale of the database, not only the selected contacts'.
    EXPECT_EQ(table.rows(), 3 + 1);
    EXPECT_EQ(table.columns(), 16 + 1);
    EXPECT_EQ(table.auto_fit_behavior(), 0);
    const std::vector<std::string> header = {"Sale Date", "Product", "Units", "Unit Price", "Amount", "Close Date",
                                             "Status", "Details"};
    // The texts expected from sale 10: 11.0 loses its decimals, the date keeps its time, and the
    // unset close date and details become empty text.
    const std::vector<std::string> widget = {"3/1/2026 9:30:00 AM", "Widget", "2", "5.5", "11", "", "Won", ""};
    // Cells count from 1 and the vectors from 0, so column 8 reads index 7. Columns 9 to 17 lie
    // past both vectors and must be empty. Rows 3 and 4 exist because the size counts three sales,
    // but only one sale is written.
    for (int32_t c = 1; c <= 17; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(table.cell(1, c), c <= 8 ? header[static_cast<size_t>(c - 1)] : "");
      EXPECT_EQ(table.cell(2, c), c <= 8 ? widget[static_cast<size_t>(c - 1)] : "");
      EXPECT_EQ(table.cell(3, c), "");
      EXPECT_EQ(table.cell(4, c), "");
    }
    // No status bar, no yields; the pointer is back.
    EXPECT_TRUE(Events("status_bar").empty());
    EXPECT_EQ(ui().do_events_count(), 0);
    EXPECT_EQ(ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

TEST_F(SalesReportWordTest, LeavesTablesTheDocumentHadAlone) {
  InApartment([&] {
    SetDateRange("ALL");
    auto document = Report("zeta", true);
    ASSERT_EQ(document->tables().size(), 2u);
    EXPECT_EQ(document->tables()[0]->cell(1, 1), "theirs");
    // Row 1 is the header and column 2 the product, so this is the first sale written. Finding it
    // here shows the report filled its own table and not the first one.
    EXPECT_EQ(document->tables()[1]->cell(2, 2), "Zeta thing");
  });
}

TEST_F(SalesReportWordTest, AViewWithFewerThanSevenPositionsWritesNoCell) {
  {
    // The inner scope closes this connection before the report opens the same file.
    platform::act::Connection connection(database_, platform::act::Connection::Mode::kOpenExisting);
    // The table's width follows these rows: with the positions above 6 gone it drops from 17
    // columns to 7.
    connection.Execute("DELETE FROM act_fields WHERE record_set = 'Sales' AND position > 6");
  }
  InApartment([&] {
    SetDateRange("ALL");
    auto document = Report("link");
    const auto& table = *document->tables().front();
    EXPECT_EQ(table.columns(), 7);
    // Starts at row 1, so the header must be missing as well as the sales.
    for (int32_t r = 1; r <= table.rows(); ++r) {
      for (int32_t c = 1; c <= table.columns(); ++c) EXPECT_EQ(table.cell(r, c), "");
    }
  });
}

TEST_F(SalesReportWordTest, ADatabaseNotOpenLeavesTheInsertedTableEmpty) {
  InApartment([&] {
    SetDateRange("ALL");
    auto hooks = std::make_shared<testing::ForwardingHooks>();
    // Only IsOpen gets an answer here. Every other member yields nullopt, which leaves it without
    // an override.
    hooks->answer = [](std::string_view member, automation::CallKind) -> std::optional<Variant> {
      if (automation::SameName(member, "IsOpen")) return Variant(false);
      return std::nullopt;
    };
    reports_testing::PutDatabasesBehind(hooks);
    auto document = Report("acme");
    const auto& table = *document->tables().front();
    // Three sales plus the header: the table was already sized and inserted when the closed
    // database stopped the writing.
    EXPECT_EQ(table.rows(), 4);
    EXPECT_EQ(table.cell(1, 1), "");
  });
}

TEST_F(SalesReportWordTest, AFailedLoginInsertsNoTable) {
  const auto team = home() / "Team.dbf";
  platform::act::CreateDemoDatabase(team, platform::act::DemoUsers::kMultiUser);
  // Replaces the fixture's database with the multi-user one, whose login can be refused.
  database_ = team;
  InApartment([&] {
    SetDateRange("ALL");
    Globals().gActUser = "Chris Morgan";
    Globals().gActPassword = "wrong";
    EXPECT_TRUE(Report("acme")->tables().empty());
    ASSERT_EQ(Events("message_box").size(), 1u);
    EXPECT_EQ(ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

}  // namespace
}  // namespace tw::act
