// GetNotesHistorydata against the stand-ins: the five columns, the history
// type table with its blanks, the contact's field under the position-9
// label, the date field 3 and the fitting of rows and columns.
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

// Every report here runs inside InApartment, because the date range and the running Excel belong
// to the calling thread.
class NotesHistoryReportTest : public reports_testing::ReportTest {
 protected:
  // One item per type code of `types`, all for contact 1 on 3/10/2026, plus
  // an undated item for contact 2.
  std::shared_ptr<platform::excel::Worksheet> Report(const std::vector<std::string>& types,
                                                     const std::string& text = "acme ltd") {
    // The type codes go into the SQL as written, so a case can pass NULL or a quoted text such as
    // 'abc' as well as a number.
    std::string sql = "INSERT INTO notes (record_id, note_date, note_type, regarding, contact_id) VALUES ";
    for (size_t i = 0; i < types.size(); ++i) {
      sql += "(" + std::to_string(100 + i) + ", '2026-03-10 08:00:00', " + types[i] + ", 'item " + std::to_string(i) +
             "', 1), ";
    }
    // This row closes the VALUES list, which is why each item above can end with a comma, even
    // when there are no items at all.
    sql += "(999, NULL, 100, 'undated', 2);";
    const auto database = MakeDatabase(sql);
    auto excel = ExcelWithWorkbook();
    ReportArguments arguments;
    arguments.oex = Variant(automation::ObjectRef(excel));
    arguments.text = Variant(text);
    arguments.dbName = Variant(database.string());
    auto view = arguments.View();
    EXPECT_EQ(GetNotesHistorydata(view), "");
    return excel->active_sheet();
  }
};

TEST_F(NotesHistoryReportTest, DecodesTheTypeKeepingTheTablesBlanksAndLeavesUnknownCodesEmpty) {
  struct Case {
    const char* code;
    const char* text;
  };
  // The blanks before and after some texts are part of what is expected and must not be trimmed. A
  // NULL type reads as code 0, and the text '101' is matched like a number.
  const Case cases[] = {{"0", "call attempt"},      {"6", "meeting held "},     {"8", "to do done "},
                        {"16", " msg email sent"},  {"17", " call left message"}, {"18", ""},
                        {"49", ""},                 {"50", " fax sent"},        {"51", " sync sent"},
                        {"58", "lost sale"},        {"59", ""},                 {"100", "note"},
                        {"102", "email"},           {"103", ""},                {"NULL", "call attempt"},
                        {"'101'", "attachment"},    {"'abc'", ""}};
  std::vector<std::string> codes;
  for (const Case& c : cases) codes.push_back(c.code);
  InApartment([&] {
    SetDateRange("3/1/2026", "3/31/2026");
    auto sheet = Report(codes);
    // The 17 cases fill rows 3 to 19 below the empty row and the header. The undated item adds no
    // row, since a range with two dates leaves it out.
    ASSERT_EQ(UsedRows(*sheet), 2 + static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
      // Items are listed in the order they were inserted, so case i stands in row 3 + i.
      const int32_t row = 3 + static_cast<int32_t>(i);
      SCOPED_TRACE(cases[i].code);
      EXPECT_EQ(sheet->CellValue(row, 4).ToString(), cases[i].text);
      // The columns to the right keep their places.
      EXPECT_EQ(sheet->CellValue(row, 5).ToString(), "item " + std::to_string(i));
      EXPECT_EQ(sheet->CellValue(row, 6).ToString(), "Alice Walker");
    }
  });
}

TEST_F(NotesHistoryReportTest, ShowsFiveColumnsWithTheContactUnderThePosition9Label) {
  InApartment([&] {
    SetDateRange("ALL");
    auto sheet = Report({"1"});
    // The grid is read one column past the five fields, so a stray sixth column would show. Column
    // A and row 1 stay empty.
    const std::vector<std::vector<std::string>> expected = {
        {"", "", "", "", "", "", ""},
        {"", "Company", "Date", "Type", "Regarding", "Contact", ""},
        {"", "Acme Ltd", "3/10/2026 8:00:00 AM", "call completed", "item 0", "Alice Walker", ""},
        {"", "Acme Ltd", "", "note", "undated", "Bob Fenwick", ""},
    };
    EXPECT_EQ(SheetText(*sheet, 4, 7), expected);
    EXPECT_EQ(sheet->name(), "NotesHistory (1) For acme ltd");
  });
}

TEST_F(NotesHistoryReportTest, AnUndatedItemIsListedOnlyUnderTheMarker) {
  InApartment([&] {
    SetDateRange("1/1/2000", "12/31/2099");
    // The three rows are the empty one, the header and the dated item. Even a range of a hundred
    // years does not let a missing date through.
    EXPECT_EQ(UsedRows(*Report({"1"})), 3);
  });
}

TEST_F(NotesHistoryReportTest, FitsColumnsThenRowsThenSelectsA1AndShowsProgress) {
  InApartment([&] {
    SetDateRange("ALL");
    // Contact 1 fills rows 3 and 4 and the undated note of contact 2 fills row 5. The progress
    // texts checked at the end give the last row filled, then the number of contacts: 4 of 2, 5 of
    // 2.
    Report({"1", "2"});
    std::vector<std::string> steps;
    // Selections and fittings are gathered into one list in transcript order, because the test is
    // about their sequence and not only that they happened.
    for (const auto& event : automation::Apartment::Current().transcript().events()) {
      if (event.kind == "selection") steps.push_back("select " + event.Find("address")->ToString());
      if (event.kind == "autofit") steps.push_back("fit " + event.Find("target")->ToString());
    }
    // Stops the test before the next check steps back four entries from the end, which would be
    // out of bounds in a shorter list.
    ASSERT_GE(steps.size(), 4u);
    // Only the tail is compared, so selections made earlier in the report do not matter. The first
    // address covers all rows of the sheet.
    EXPECT_EQ(std::vector<std::string>(steps.end() - 4, steps.end()),
              (std::vector<std::string>{"select $1:$1048576", "fit columns", "fit rows", "select $A$1"}));
    // "acme ltd" selects contacts 1 and 2; the hourglass comes after login.
    EXPECT_EQ(platform::excel::RunningApplication()->status_texts(),
              (std::vector<std::string>{"Working 4 of 2", "Working 5 of 2", "Ready"}));
  });
}

}  // namespace
}  // namespace tw::act
