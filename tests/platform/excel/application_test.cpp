#include <gtest/gtest.h>

#include "automation/registry.h"
#include "platform/excel/excel_fixture.h"
#include "platform/excel/excel_stand_in.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::Put;
using automation::Variant;

using ApplicationTest = ExcelFixture;

TEST_F(ApplicationTest, StatusBarKeepsEveryTextInOrder) {
  Put(App(), "StatusBar", Variant("Working Please Wait"));
  Put(App(), "StatusBar", Variant("Working 1 of 2"));
  Put(App(), "StatusBar", Variant("Ready"));
  EXPECT_EQ(Call(App(), "StatusBar"), Variant("Ready"));
  Put(App(), "StatusBar", Variant(false));
  EXPECT_EQ(Call(App(), "StatusBar"), Variant(false)) << "False gives the status bar back to Excel";
  // False is recorded as an event but is no text, so four assignments leave three texts.
  EXPECT_EQ(app->status_texts(), (std::vector<std::string>{"Working Please Wait", "Working 1 of 2", "Ready"}));
  auto events = transcript().OfKind("status_bar");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(*events[1]->Find("text"), Variant("Working 1 of 2"));
  EXPECT_EQ(*events[3]->Find("text"), Variant(false));
}

TEST_F(ApplicationTest, VisibleAndScreenUpdatingAreRecorded) {
  EXPECT_FALSE(Call(App(), "Visible").ToBoolean());
  Put(App(), "Visible", Variant(true));
  Put(App(), "ScreenUpdating", Variant(true));
  EXPECT_TRUE(app->visible());
  // The fixture clears the transcript after creating the application, and reading Visible adds no
  // event, so the one event comes from the assignment.
  EXPECT_EQ(transcript().OfKind("visible").size(), 1u);
  EXPECT_EQ(transcript().OfKind("screen_updating").size(), 1u);
  EXPECT_EQ(CallObject(App(), "Application"), App());
}

TEST_F(ApplicationTest, ActiveSheetIsFetchedAfreshEachTime) {
  auto book = AddWorkbook();
  auto first = CallObject(App(), "ActiveSheet");
  // Item counts from 1, and a new workbook already has a second sheet to activate.
  Call(CallObject(CallObject(book, "Sheets"), "Item", {2}), "Activate");
  auto second = CallObject(App(), "ActiveSheet");
  // A reference fetched before the switch does not follow it; code that needs the current sheet
  // must ask again.
  EXPECT_NE(first, second);
  EXPECT_EQ(Call(second, "Name").ToString(), "Sheet2");
  // Unqualified Range acts on the active sheet.
  Put(CallObject(App(), "Range", {"A1"}), "Value", Variant("here"));
  EXPECT_EQ(app->active_sheet()->CellValue(1, 1), Variant("here"));
}

TEST(ExcelStandInTest, BothProgIdsReachTheThreadsRunningExcel) {
  // An application left running by an earlier test would be picked up by CreateObject below.
  platform::excel::ResetRunningApplication();
  platform::excel::Register(platform::StandInSettings{});
  auto created = automation::CreateObject("Excel.Application");
  auto global = automation::CreateObject("Excel.Global");
  EXPECT_EQ(Call(created, "Name").ToString(), "Microsoft Excel");
  // The two ProgIDs give different entry points but must end at the same application object, or a
  // workbook added through one would be missing from the other.
  EXPECT_EQ(CallObject(global, "Application"), created);
  // As the dispatcher does for a Word host: a new workbook, then visible.
  auto excel = CallObject(global, "Application");
  auto book = CallObject(CallObject(excel, "Workbooks"), "Add");
  Put(excel, "Visible", Variant(true));
  EXPECT_EQ(CallObject(created, "ActiveWorkbook"), book);
  // The workbook has never been saved, so it has no folder.
  EXPECT_EQ(Call(CallObject(excel, "ActiveWorkbook"), "Path").ToString(), "");
  platform::excel::ResetRunningApplication();
  // After the reset, CreateObject must start a new application rather than hand back the old one,
  // which this test still refers to.
  EXPECT_NE(automation::CreateObject("Excel.Application"), created);
  // The check above has itself started an application, so a second reset is needed to leave none
  // behind.
  platform::excel::ResetRunningApplication();
  automation::Apartment::Current().transcript().Clear();
}

}  // namespace
}  // namespace tw::testing
