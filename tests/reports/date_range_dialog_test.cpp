// The Dialog "Date Range": its controls as laid out, what each way through
// it leaves in gStartDate and gEndDate (its quirks included), and the
// reports showing it while the thread has no range to apply.
#include "forms/date_range_dialog.h"

#include <gtest/gtest.h>

#include "actions/procedures.h"
#include "automation/form_input.h"
#include "reports/report_fixture.h"

namespace tw::act {
namespace {

using automation::ControlKind;
using automation::FormAction;
using automation::FormStep;
using automation::Variant;
using forms::DateRangeDialog;
using forms::ShowDateRangeDialog;
using reports_testing::Events;
using reports_testing::SetDateRange;

// The count check and the seven lookups by name together pin the set of controls, so a control
// added to the dialog needs a row in the table here.
TEST(DateRangeDialogLayoutTest, HasTheControlsCaptionsPositionsAndTabOrderOfItsDesign) {
  DateRangeDialog dialog;
  EXPECT_EQ(dialog.name(), "Dialog");
  EXPECT_EQ(dialog.caption(), "Date Range");
  EXPECT_EQ(dialog.width(), 3708);
  EXPECT_EQ(dialog.height(), 2736);
  struct Expected {
    const char* name;
    ControlKind kind;
    const char* caption;
    int left, top, width, height, tab_index;
  };
  // The last number of each row is the tab index: OK is 0 and Cancel 1, then the end picker (2)
  // comes before the start picker (3), although the start picker sits higher on the form.
  const Expected expected[] = {
      {"Label2", ControlKind::kLabel, "Start:", 240, 360, 732, 252, 4},
      {"DTPicker1", ControlKind::kDatePicker, "", 1440, 240, 1812, 372, 3},
      {"Label3", ControlKind::kLabel, "End:", 240, 1080, 732, 252, 5},
      {"DTPicker2", ControlKind::kDatePicker, "", 1440, 1080, 1812, 372, 2},
      {"Check1", ControlKind::kCheckBox, "All Dates", 1440, 1680, 1692, 192, 6},
      {"OKButton", ControlKind::kCommandButton, "OK", 240, 2160, 1215, 375, 0},
      {"CancelButton", ControlKind::kCommandButton, "Cancel", 2040, 2160, 1215, 375, 1},
  };
  ASSERT_EQ(dialog.controls().size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const automation::Control& control = dialog.control(e.name);
    EXPECT_EQ(control.kind, e.kind);
    EXPECT_EQ(control.caption, e.caption);
    // The five numbers are compared as one vector, so a mismatch prints the whole position of the
    // control instead of one bare number.
    EXPECT_EQ((std::vector<int>{control.left, control.top, control.width, control.height, control.tab_index}),
              (std::vector<int>{e.left, e.top, e.width, e.height, e.tab_index}));
  }
  // The scenarios below start from this state: it is why OK at once yields the marker ALL.
  EXPECT_EQ(dialog.control("Check1").value.ToLong(), 1) << "opens in the all-dates state";
}

// One way through the dialog. The steps are played in order and must end with a click on OK or
// Cancel; start and end are compared as exact text, so the date format counts too.
struct Scenario {
  const char* name;
  std::vector<FormStep> steps;
  const char* start;  // what the dialog leaves
  const char* end;
};

// The clock says 3/20/2026; the thread held 1/2/2003 .. 1/9/2003 before.
const Scenario kScenarios[] = {
    {"OK at once", {{FormAction::kClick, "OKButton", -1, ""}}, "ALL", "1/9/2003"},
    {"an end date alone leaves the marker",
     {{FormAction::kDate, "DTPicker2", -1, "3/25/2026"}, {FormAction::kClick, "OKButton", -1, ""}},
     "ALL",
     "3/25/2026"},
    {"a start date alone ends today",
     {{FormAction::kDate, "DTPicker1", -1, "3/5/2026 2:00 PM"}, {FormAction::kClick, "OKButton", -1, ""}},
     "3/5/2026",
     "3/20/2026"},
    {"both dates", 
     {{FormAction::kDate, "DTPicker1", -1, "3/1/2026"},
      {FormAction::kDate, "DTPicker2", -1, "3/31/2026"},
      {FormAction::kClick, "OKButton", -1, ""}},
     "3/1/2026",
     "3/31/2026"},
    {"dates, then All Dates again",
     {{FormAction::kDate, "DTPicker1", -1, "3/1/2026"},
      {FormAction::kDate, "DTPicker2", -1, "3/31/2026"},
      {FormAction::kCheck, "Check1", -1, ""},
      {FormAction::kClick, "OKButton", -1, ""}},
     "ALL",
     "3/31/2026"},
    {"unchecking alone changes nothing",
     {{FormAction::kUncheck, "Check1", -1, ""}, {FormAction::kCheck, "Check1", -1, ""}, {FormAction::kUncheck, "Check1", -1, ""},
      {FormAction::kClick, "OKButton", -1, ""}},
     "ALL",
     "1/9/2003"},
    {"a click on the start picker takes its date as shown",
     {{FormAction::kClick, "DTPicker1", -1, ""}, {FormAction::kClick, "OKButton", -1, ""}},
     "3/20/2026",
     "3/20/2026"},
    {"Cancel empties both", {{FormAction::kDate, "DTPicker1", -1, "3/1/2026"}, {FormAction::kClick, "CancelButton", -1, ""}},
     "",
     ""},
};

class DateRangeDialogTest : public reports_testing::ReportTest {};

TEST_F(DateRangeDialogTest, EachWayThroughLeavesTheRangeUsersKnow) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    // Each scenario gets a thread of its own, and with it fresh globals, a fresh dialog and an
    // empty transcript, so no scenario sees what the one before it left.
    InApartment([&] {
      // An old range that no step enters shows which bound the dialog really wrote. With OK at
      // once the start becomes ALL while 1/9/2003 survives as the end; Cancel overwrites both with
      // empty text.
      SetDateRange("1/2/2003", "1/9/2003");
      // The input has to be queued before the dialog is shown, because the call that shows it
      // returns only when the dialog is done.
      ui().QueueFormInput("Dialog", scenario.steps);
      ShowDateRangeDialog();
      EXPECT_EQ(Globals().gStartDate, scenario.start);
      EXPECT_EQ(Globals().gEndDate, scenario.end);
      EXPECT_FALSE(Globals().Dialog->loaded());
    });
  }
}

TEST_F(DateRangeDialogTest, AnEndDateAloneShowsTheBoxUncheckedYetKeepsTheMarker) {
  InApartment([&] {
    // Scenarios are picked by position here and in the tests below: 1 is the end date alone, 3 is
    // both dates. An entry inserted before them would silently change what these tests play.
    ui().QueueFormInput("Dialog", kScenarios[1].steps);
    ShowDateRangeDialog();
    const auto forms = Events("form");
    ASSERT_EQ(forms.size(), 1u);
    // The event holds the controls as they stood after the input. Picking an end date clears the
    // box, but only the start picker replaces the marker, so the box and gStartDate disagree.
    EXPECT_EQ(forms[0]->Find("Check1")->ToLong(), 0);
    EXPECT_EQ(forms[0]->Find("DTPicker2")->ToString(), "3/25/2026");
    EXPECT_EQ(Globals().gStartDate, "ALL");
  });
}

TEST_F(DateRangeDialogTest, EveryShowingStartsAgainFromAllDatesAndToday) {
  InApartment([&] {
    // The first showing leaves 3/1/2026 .. 3/31/2026, so anything the dialog kept would show up in
    // the second one, which only clicks OK.
    ui().QueueFormInput("Dialog", kScenarios[3].steps);
    ShowDateRangeDialog();
    ui().QueueFormInput("Dialog", {{FormAction::kClick, "OKButton", -1, ""}});
    ShowDateRangeDialog();
    EXPECT_EQ(Globals().gStartDate, "ALL");
    EXPECT_EQ(Globals().Dialog->control("Check1").value.ToLong(), 1);
    // Today is the fixture's fixed clock, 3/20/2026 10:00, taken without its time of day.
    EXPECT_EQ(Globals().Dialog->control("DTPicker1").value.ToDate(), automation::MakeDate(2026, 3, 20));
  });
}

class ReportDateRangeTest : public reports_testing::ReportTest {
 protected:
  // Both sales belong to contact 1, one in March and one in May, so a range of March lists exactly
  // one of them.
  ReportDateRangeTest()
      : database_(MakeDatabase("INSERT INTO sales (contact_id, sale_date, product) VALUES (1, '2026-03-02', 'A'), "
                               "(1, '2026-05-02', 'B');")) {}

  // Runs GetSalesdata in a new workbook of the thread's Excel; returns the
  // sheets it has after.
  size_t RunSalesReport() {
    auto excel = reports_testing::ExcelWithWorkbook();
    reports_testing::ReportArguments arguments;
    arguments.oex = Variant(automation::ObjectRef(excel));
    arguments.text = Variant("acme");
    arguments.dbName = Variant(database_.string());
    auto view = arguments.View();
    // The result is empty text for a finished report and for a cancelled one alike, so callers
    // tell them apart by the sheet count: 3 without output, 4 with a report sheet added.
    EXPECT_EQ(GetSalesdata(view), "");
    return excel->active_workbook()->sheets().size();
  }

  std::filesystem::path database_;
};

TEST_F(ReportDateRangeTest, AsksForTheRangeOnceThenReportsWithIt) {
  InApartment([&] {
    // No range is set beforehand, which is what makes the report show the dialog. Input is queued
    // for one showing only, though two reports follow.
    ui().QueueFormInput("Dialog", kScenarios[3].steps);
    EXPECT_EQ(RunSalesReport(), 4u);
    // Row 1 stays empty, row 2 is the header and row 3 the sale of 3/2/2026; the one of 5/2/2026
    // lies outside March.
    EXPECT_EQ(reports_testing::UsedRows(*platform::excel::RunningApplication()->active_sheet()), 3);
    // Confirmed once, the range serves the next report without asking.
    EXPECT_EQ(RunSalesReport(), 4u);
    EXPECT_EQ(Events("form").size(), 1u);
    EXPECT_TRUE(ui().AllInputUsed());
  });
}

TEST_F(ReportDateRangeTest, ACancelledDialogEndsTheReportWithoutOutputAndAsksAgainNextTime) {
  InApartment([&] {
    // Cancel leaves both bounds empty. That is no usable range, so the next report on this thread
    // has to ask again.
    ui().QueueFormInput("Dialog", {{FormAction::kClick, "CancelButton", -1, ""}});
    EXPECT_EQ(RunSalesReport(), 3u);
    // The question comes before any other work: after a cancel no database was opened, and neither
    // the status bar nor the mouse pointer was touched.
    EXPECT_TRUE(Events("act_open").empty());
    EXPECT_TRUE(Events("status_bar").empty());
    EXPECT_TRUE(Events("mouse_pointer").empty());
    ui().QueueFormInput("Dialog", {{FormAction::kClick, "OKButton", -1, ""}});
    EXPECT_EQ(RunSalesReport(), 4u);
    EXPECT_EQ(Events("form").size(), 2u);
  });
}

}  // namespace
}  // namespace tw::act
