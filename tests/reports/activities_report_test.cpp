// GetActivitydata against the stand-ins: the ten columns, the decoded
// type, priority and cleared state, recurring activities left out, the two
// stages of progress and a database found not open after the first stage.
#include <gtest/gtest.h>

#include "actions/procedures.h"
#include "reports/report_fixture.h"

namespace tw::act {
namespace {

using automation::Variant;
using reports_testing::Events;
using reports_testing::ExcelWithWorkbook;
using reports_testing::ReportArguments;
using reports_testing::SetDateRange;
using reports_testing::SheetText;
using reports_testing::UsedRows;
using Rows = std::vector<std::vector<std::string>>;

// Contact 1: a call, a recurring meeting and an activity with codes no
// table knows; contact 2: an activity in April; contact 4: none.
constexpr const char* kActivitiesSql = R"sql(
INSERT INTO activities (record_id, contact_id, activity_date, activity_type, priority, regarding, scheduled_for,
                        recurring, cleared, details, cleared_date) VALUES
  (1, 1, '2026-03-05 09:00:00', 0, 2, 'Call back', 'Chris', 0, 1, 'about the quote', '2026-03-06'),
  (2, 1, '2026-03-06', 1, 0, 'Weekly', 'Chris', 1, 0, NULL, NULL),
  (3, 1, '2026-03-07', 3, 3, 'Odd codes', 'Dana', 0, 2, NULL, NULL),
  (4, 2, '2026-04-02', 2, 1, 'Later', 'Dana', 0, NULL, NULL, NULL);
)sql";

// Each test builds its own database from kActivitiesSql, so a test may change the tables without
// affecting the others.
class ActivitiesReportTest : public reports_testing::ReportTest {
 protected:
  ActivitiesReportTest() : database_(MakeDatabase(kActivitiesSql)) {}

  // Runs the procedure at once, so callers set the date range and install hooks first. The check
  // on its result is not fatal: even if the text returned is not empty, the active sheet still
  // comes back for the caller to examine.
  std::shared_ptr<platform::excel::Worksheet> Report(const std::string& text) {
    auto excel = ExcelWithWorkbook();
    ReportArguments arguments;
    arguments.oex = Variant(automation::ObjectRef(excel));
    arguments.text = Variant(text);
    arguments.dbName = Variant(database_.string());
    auto view = arguments.View();
    EXPECT_EQ(GetActivitydata(view), "");
    return excel->active_sheet();
  }

  std::filesystem::path database_;
};

TEST_F(ActivitiesReportTest, ListsTenColumnsDecodedAndLeavesOutRecurringEvenUnderTheMarker) {
  InApartment([&] {
    SetDateRange("ALL");
    auto sheet = Report("acme");
    // Row 1 and the outer columns are expected blank, which catches cells written outside the
    // table. Activity 1 has type 0 and priority 2, shown as "call" and "low"; activity 3 has code
    // 3 for both, shown as empty text. Cleared reads "cleared" for 1, but "not-cleared" for both 2
    // and NULL. A date stored without a time shows none.
    const Rows expected = {
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "Company", "Contact", "Date", "Type", "Priority", "Regarding", "Scheduled For", "Cleared", "Details",
         "Cleared Date", ""},
        {"", "Acme Ltd", "Alice Walker", "3/5/2026 9:00:00 AM", "call", "low", "Call back", "Chris", "cleared",
         "about the quote", "3/6/2026", ""},
        {"", "Acme Ltd", "Alice Walker", "3/7/2026", "", "", "Odd codes", "Dana", "not-cleared", "", "", ""},
        {"", "Acme Ltd", "Bob Fenwick", "4/2/2026", "todo", "medium", "Later", "Dana", "not-cleared", "", "", ""},
    };
    EXPECT_EQ(SheetText(*sheet, 5, 12), expected);
    EXPECT_EQ(UsedRows(*sheet), 5);
    EXPECT_EQ(sheet->name(), "Activity (1) For acme");
  });
}

TEST_F(ActivitiesReportTest, ShowsBothStagesBeforeEachContactAndFitsRowsThenColumns) {
  InApartment([&] {
    // March leaves out Bob's activity of April 2, so the last row is 4 instead of the 5 that "ALL"
    // gives.
    SetDateRange("3/1/2026", "3/31/2026");
    auto sheet = Report("acme");
    EXPECT_EQ(UsedRows(*sheet), 4);
    // Both stages count all three matching contacts, including those with no activity in the
    // range: progress follows contacts, not rows written.
    EXPECT_EQ(platform::excel::RunningApplication()->status_texts(),
              (std::vector<std::string>{"Working ...Stage 1/2 Checking 1 of 3", "Working ...Stage 1/2 Checking 2 of 3",
                                        "Working ...Stage 1/2 Checking 3 of 3", "Working ...Stage 2/2 Checking 1 of 3",
                                        "Working ...Stage 2/2 Checking 2 of 3", "Working ...Stage 2/2 Checking 3 of 3",
                                        "Ready"}));
    std::vector<std::string> fits;
    for (const auto* event : Events("autofit")) fits.push_back(event->Find("target")->ToString());
    EXPECT_EQ(fits, (std::vector<std::string>{"rows", "columns"}));
  });
}

TEST_F(ActivitiesReportTest, AViewWithFewerPositionsPlansFewerColumns) {
  {
    // The inner block ends the connection's life before the report opens the same file.
    platform::act::Connection connection(database_, platform::act::Connection::Mode::kOpenExisting);
    connection.Execute("DELETE FROM act_fields WHERE record_set = 'Activity' AND position > 6");
  }
  InApartment([&] {
    SetDateRange("ALL");
    auto sheet = Report("acme ltd");
    // Index 1 is the heading row, below the blank first one. Seven cells are read so that the
    // last, empty one shows that no "Regarding" heading was written.
    EXPECT_EQ(SheetText(*sheet, 3, 7)[1],
              (std::vector<std::string>{"", "Company", "Contact", "Date", "Type", "Priority", ""}));
    // Five columns starting at column 2 end at column 6.
    EXPECT_EQ(sheet->UsedRange()->right, 6);
  });
}

TEST_F(ActivitiesReportTest, ADatabaseNotOpenIsFoundAfterTheFirstStage) {
  InApartment([&] {
    SetDateRange("ALL");
    auto hooks = std::make_shared<testing::ForwardingHooks>();
    // Only IsOpen is answered here, with false; for any other member the empty optional supplies
    // no answer.
    hooks->answer = [](std::string_view member, automation::CallKind) -> std::optional<Variant> {
      if (automation::SameName(member, "IsOpen")) return Variant(false);
      return std::nullopt;
    };
    reports_testing::PutDatabasesBehind(hooks);
    auto sheet = Report("acme");
    // Not even the headings are written, yet Report still expects an empty result. The status
    // texts below stop after stage 1 and still end with "Ready".
    EXPECT_FALSE(sheet->UsedRange().has_value());
    EXPECT_EQ(platform::excel::RunningApplication()->status_texts(),
              (std::vector<std::string>{"Working ...Stage 1/2 Checking 1 of 3", "Working ...Stage 1/2 Checking 2 of 3",
                                        "Working ...Stage 1/2 Checking 3 of 3", "Ready"}));
  });
}

}  // namespace
}  // namespace tw::act
