// InsertPivotTable against the Excel stand-in and a real ODBC data source:
// the new sheet's name and place, the pivot table's cells, and the error
// rule that skips Excel's refusals and reports anything else once.
#include "platform/excel/pivot_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/component_thread.h"
#include "automation/registry.h"
#include "component_globals.h"
#include "platform/excel/application.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/excel/pivot_cache.h"
#include "platform/excel/pivot_field.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"
#include "platform/odbc_test_source.h"
#include "recognition/list_files.h"

namespace tw::testing {
namespace {

using automation::Variant;
using Grid = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

// The column order counts: PlacedFields lists fields in it, and the refusal of an unknown field is
// expected to name the columns in the same order.
constexpr const char* kSql = "SELECT region, product, customer, quarter, amount FROM sales";

// The caller's values of the pivot table's parameters.
struct PivotRequest {
  // The defaults describe a layout that succeeds against the sales table, so `{}` is a complete
  // request and a failing test changes just the value it is about.
  std::string text = "Sales";
  std::string sql = kSql;
  std::string page_field = "region";
  std::string row_field1 = "product";
  std::string row_field2 = "customer";
  std::string column_field = "quarter";
  std::string data_field = "amount";
};

// The text is appended whole, so a character of several UTF-8 bytes stays intact. A count of zero
// or less gives an empty string.
std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The thread's Excel, except that setting ScreenUpdating raises `error`: an
// Excel whose last step fails, which the stand-in never does.
class ScreenUpdatingRefused : public automation::Dispatch {
 public:
  // The error number is chosen by the test because the procedure treats errors differently:
  // kApplicationDefined can be skipped, kPathFileAccess cannot.
  ScreenUpdatingRefused(std::shared_ptr<platform::excel::Application> excel, int32_t error)
      : excel_(std::move(excel)), error_(error) {}
  // Type name and interfaces are those of the wrapped Excel, so a callee that asks what it was
  // given gets the same answers as from the real object.
  std::string_view TypeName() const override { return excel_->TypeName(); }
  bool Implements(std::string_view interface_id) const override { return excel_->Implements(interface_id); }
  Variant Invoke(std::string_view member, automation::CallKind kind, automation::Arguments& arguments) override {
    // Just the assignment is refused. Reading the property, and any other member, goes through to
    // the wrapped Excel, so the pivot table is really built there and tests can inspect it.
    if (kind == automation::CallKind::kPut && automation::SameName(member, "ScreenUpdating")) {
      // Counted before the raise, which leaves the method.
      ++refusals;
      automation::Raise(error_, "Microsoft Excel", "ScreenUpdating cannot be set now");
    }
    return excel_->Invoke(member, kind, arguments);
  }

  // Tells the tests how often the exit step was tried: once when its error is skipped or comes
  // after a message, twice when the error itself caused the message.
  int refusals = 0;

 private:
  std::shared_ptr<platform::excel::Application> excel_;
  int32_t error_;
};

// The data source is shared by the suite and no test changes its table. Excel and the globals
// belong to an apartment, so a test sets gDbName and makes its workbook inside InApartment, before
// it calls InsertPivotTable.
class PivotTableTest : public ComponentThreadTest {
 protected:
  // One data source for the suite: the ODBC driver manager caches what it
  // read, and making the table once keeps the suite fast.
  static void SetUpTestSuite() {
    // Owned by the suite through a raw pointer and deleted in TearDownTestSuite.
    source_ = new OdbcTestSource();
    source_->Execute("CREATE TABLE sales (region TEXT, product TEXT, customer TEXT, quarter TEXT, amount REAL)");
    // The expected grid of the first test is computed from these five rows, so changing one
    // changes its totals. Widget for Acme in Q1 occurs twice, 10 in East and 5 in West, which
    // proves that amounts are summed. Gadget for Acme has no Q1 row, which gives an empty cell.
    // The grand total is 10 + 20 + 5 + 7 + 1 = 43.
    for (const char* values :
         {"'East','Widget','Acme','Q1',10", "'East','Widget','Bolt','Q2',20", "'West','Widget','Acme','Q1',5",
          "'West','Gadget','Acme','Q2',7", "'East','Gadget','Bolt','Q1',1"}) {
      source_->Execute(std::string("INSERT INTO sales VALUES (") + values + ")");
    }
  }
  static void TearDownTestSuite() {
    delete source_;
    source_ = nullptr;
  }
  // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null.
  static const OdbcTestSource& source() { return *source_; }

  // The thread's Excel with a new workbook of three sheets.
  static std::shared_ptr<platform::excel::Application> ExcelWithWorkbook() {
    // The workbook is added late-bound, then the same Excel is returned by its C++ type so that
    // tests can read its sheets and pivot tables directly.
    automation::Call(automation::CallObject(automation::CreateObject("Excel.Application"), "Workbooks"), "Add");
    return platform::excel::RunningApplication();
  }

  // Calls InsertPivotTable late-bound, every argument by reference, with
  // `oex` (by default the thread's Excel); the transcript then holds only
  // what it did.
  Variant InsertPivotTable(const PivotRequest& request, automation::ObjectRef oex = nullptr) {
    // A null oex stands for the default here and so cannot mean Nothing. A test that wants to pass
    // Nothing or Empty must use InsertPivotTableWith.
    if (!oex) oex = platform::excel::RunningApplication();
    return InsertPivotTableWith(request, Variant(oex));
  }
  // The same with `oex` as given, Nothing or Empty too.
  Variant InsertPivotTableWith(const PivotRequest& request, Variant oex) {
    // The position of a value decides which parameter it fills: oex is third, the tag's text
    // fifth, the SQL seventh, then the page, two row, column and data fields. The arguments refer
    // to these elements, so the vector must stay alive and unchanged until the call returns.
    std::vector<Variant> values = {
        Variant(int32_t{0}),         Variant("Excel.Application.10"), std::move(oex),
        Variant::Nothing(),          Variant(request.text),           Variant(""),
        Variant(request.sql),        Variant(request.page_field),     Variant(request.row_field1),
        Variant(request.row_field2), Variant(request.column_field),   Variant(request.data_field)};
    automation::Arguments arguments;
    for (Variant& value : values) arguments.Ref(value);
    const automation::ObjectRef action = NewAction();
    // Cleared after the action object and the workbook exist, so events from setting them up do
    // not count as the procedure's.
    transcript().Clear();
    return automation::Call(action, "InsertPivotTable", arguments);
  }

  // Reads a block that starts at A1. Cells count from 1 and the grid from 0, so the cell in row 3,
  // column 2 lands in text[2][1]. Asking for one row and column more than the table needs also
  // shows that nothing lies beyond its edge.
  static Grid SheetText(const platform::excel::Worksheet& sheet, int32_t rows, int32_t columns) {
    Grid text(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
    for (int32_t r = 1; r <= rows; ++r) {
      for (int32_t c = 1; c <= columns; ++c) {
        text[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] =
            platform::excel::DisplayText(sheet.CellValue(r, c));
      }
    }
    return text;
  }

  // "field orientation position" of every placed field of the active
  // sheet's pivot table, in the query's column order.
  static Names PlacedFields(const platform::excel::Application& excel) {
    Names placed;
    // at() throws when the sheet has no pivot table, so a missing table fails the test instead of
    // reading past the end.
    const auto table = excel.active_sheet()->pivot_tables().at(0);
    for (const auto& field : table->fields()) {
      const int32_t orientation = table->OrientationOf(*field);
      // Zero means the field is not placed on an axis. The tests show 1 for row, 2 for column and
      // 3 for page fields; "customer 1 2" is thus the second row field. The data field does not
      // appear in the list, even when it was added.
      if (orientation == 0) continue;
      placed.push_back(field->name() + " " + std::to_string(orientation) + " " +
                       std::to_string(table->PositionOf(*field)));
    }
    return placed;
  }

 private:
  static OdbcTestSource* source_;
};

OdbcTestSource* PivotTableTest::source_ = nullptr;

// This is the test that checks the whole result on the successful path; it connects by DSN, where
// most others use the driver connection.
TEST_F(PivotTableTest, BuildsThePivotOnASheetNamedAfterItsPosition) {
  InApartment([&] {
    Globals().gDbName = source().DsnConnection();
    const auto excel = ExcelWithWorkbook();
    const auto book = excel->active_workbook();
    // With the third sheet active, the new sheet takes position 3 and pushes the old one to
    // position 4. That is where the 3 in "PT(3) For Sales" comes from, and it tells the position
    // apart from a fixed 1.
    book->sheets()[2]->Activate();  // the new sheet lands before the active one
    const Variant result = InsertPivotTable({});
    EXPECT_TRUE(result.IsString());
    EXPECT_EQ(result.ToString(), "");
    EXPECT_EQ(MessagePrompts(), Names{});

    ASSERT_EQ(book->sheets().size(), 4u);
    // Index 2 is now the new sheet, since indexes start at 0 and it was inserted before the sheet
    // that held this place.
    const auto sheet = book->sheets()[2];
    EXPECT_EQ(sheet->name(), "PT(3) For Sales");
    EXPECT_EQ(excel->active_sheet(), sheet);
    ASSERT_EQ(sheet->pivot_tables().size(), 1u);
    EXPECT_EQ(sheet->pivot_tables()[0]->name(), "PivotTable1");
    const auto created = transcript().OfKind("pivot_table_created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->Find("destination")->ToString(), "$A$1");
    EXPECT_EQ(created[0]->Find("connection")->ToString(), "ODBC;" + source().DsnConnection());
    // amount is absent because it is the data field. The two row fields share orientation 1 and
    // differ by position.
    EXPECT_EQ(PlacedFields(*excel), (Names{"region 3 1", "product 1 1", "customer 1 2", "quarter 2 1"}));
    // A product's name stands only in the first of its rows. Widget for Acme in Q1 is 10 + 5 = 15,
    // the Widget total is 15 + 20 = 35, and the last total is 16 + 27 = 43. The table takes 11
    // rows and 5 columns; the twelfth row and sixth column must be blank.
    EXPECT_EQ(SheetText(*sheet, 12, 6), (Grid{
                                            {"region", "(All)", "", "", "", ""},
                                            {"", "", "", "", "", ""},
                                            {"Sum of amount", "", "quarter", "", "", ""},
                                            {"product", "customer", "Q1", "Q2", "Grand Total", ""},
                                            {"Gadget", "Acme", "", "7", "7", ""},
                                            {"", "Bolt", "1", "", "1", ""},
                                            {"Gadget Total", "", "1", "7", "8", ""},
                                            {"Widget", "Acme", "15", "", "15", ""},
                                            {"", "Bolt", "", "20", "20", ""},
                                            {"Widget Total", "", "15", "20", "35", ""},
                                            {"Grand Total", "", "16", "27", "43", ""},
                                            {"", "", "", "", "", ""},
                                        }));
    EXPECT_TRUE(excel->screen_updating());
  });
}

// "PT(1) For " takes 10 of the 30 characters and leaves 20 for the text, which is why the long
// name ends in "Traders In". In the last case 19 letters are followed by a character of two units,
// which would fill units 30 and 31, so the name stops at 29.
TEST_F(PivotTableTest, TheSheetNameIsCutToThirtyCharactersKeepingItsStart) {
  const struct {
    std::string text;
    std::string name;
  } cases[] = {
      {"Sales", "PT(1) For Sales"},
      {"", "PT(1) For "},
      {"Northwind Traders International", "PT(1) For Northwind Traders In"},
      // Counted in UTF-16 code units, as Excel counts: 25 "é" keep 20.
      {Repeat("é", 25), "PT(1) For " + Repeat("é", 20)},
      // A character of two units at the cut is dropped whole.
      {"ABCDEFGHIJKLMNOPQRS\xF0\x9F\x98\x80Z", "PT(1) For ABCDEFGHIJKLMNOPQRS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh apartment for each text gives a new workbook whose first sheet is active, so the
    // position in the name is 1 every time.
    InApartment([&] {
      Globals().gDbName = source().DriverConnection();
      const auto excel = ExcelWithWorkbook();
      PivotRequest request;
      request.text = c.text;
      InsertPivotTable(request);
      EXPECT_EQ(excel->active_sheet()->name(), c.name);
      EXPECT_EQ(excel->active_sheet()->pivot_tables().size(), 1u);
      EXPECT_EQ(MessagePrompts(), Names{});
    });
  }
}

// Each text holds a character that Excel does not allow in a sheet name: a slash, a colon or
// square brackets.
TEST_F(PivotTableTest, ASheetNameExcelRefusesLeavesExcelsNameAndTheTableIsStillBuilt) {
  for (const char* text : {"Q1/Q2", "East:West", "[draft]"}) {
    SCOPED_TRACE(text);
    InApartment([&] {
      Globals().gDbName = source().DriverConnection();
      const auto excel = ExcelWithWorkbook();
      PivotRequest request;
      request.text = text;
      InsertPivotTable(request);
      const auto sheet = excel->active_sheet();
      // The workbook starts with three sheets, so the name Excel gives the added one is Sheet4.
      EXPECT_EQ(sheet->name(), "Sheet4");
      ASSERT_EQ(sheet->pivot_tables().size(), 1u);
      // The data field comes last in the layout, so finding it shows that the refused name stopped
      // none of the later steps.
      EXPECT_EQ(sheet->pivot_tables()[0]->data_fields().size(), 1u);
      EXPECT_EQ(MessagePrompts(), Names{});
    });
  }
}

// The data source refuses the SQL: CreatePivotTable's 1004 is skipped, so is
// the first field look-up's, and setting Orientation on no field ends the
// work with one message.
TEST_F(PivotTableTest, ARefusedQueryEndsInOneMessageAtTheFirstOrientation) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    // Turned off beforehand, so that finding it on at the end proves the procedure set it, and not
    // that it was on from the start.
    automation::Put(automation::ObjectRef(excel), "ScreenUpdating", false);
    PivotRequest request;
    request.sql = "SELECT * FROM no_such_table";
    const Variant result = InsertPivotTable(request);
    EXPECT_EQ(result.ToString(), "");
    const Names prompts = MessagePrompts();
    ASSERT_EQ(prompts.size(), 1u);
    // A prompt is the error number, a line break and the description. The first four characters
    // are therefore the two digits of 91 and the line break.
    EXPECT_EQ(prompts[0].substr(0, 4), "91\r\n");
    EXPECT_NE(prompts[0].find("Orientation"), std::string::npos) << "the step that failed: " << prompts[0];
    const auto box = transcript().OfKind("message_box")[0];
    EXPECT_EQ(box->Find("buttons")->ToString(), "OK");
    EXPECT_EQ(box->Find("title")->ToString(), "");

    // Adding and naming the sheet come before the query is tried, and the procedure does not undo
    // them when a later step fails.
    EXPECT_EQ(excel->active_sheet()->name(), "PT(1) For Sales") << "the steps before stay done";
    EXPECT_TRUE(excel->active_sheet()->pivot_tables().empty());
    EXPECT_TRUE(transcript().OfKind("pivot_field_changed").empty());
    EXPECT_TRUE(excel->screen_updating());
    EXPECT_EQ(EventKinds().back(), "screen_updating") << "screen updating is the last step, after the message";
  });
}

// Excel's refusals are skipped without a message; the transcript keeps the
// step and the driver's reason.
TEST_F(PivotTableTest, RefusedStepsAreRecordedWithTheDriversMessage) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    ExcelWithWorkbook();
    PivotRequest request;
    request.sql = "SELECT * FROM no_such_table";
    InsertPivotTable(request);
    const auto refused = transcript().OfKind("pivot_step_refused");
    // Two and not three: the error at the first Orientation is not one of Excel's refusals. It
    // ends the layout with a message and leaves no record of this kind.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]->Find("step")->ToString(), "CreatePivotTable");
    EXPECT_EQ(refused[0]->Find("sql")->ToString(), request.sql);
    EXPECT_EQ(refused[0]->Find("connection")->ToString(), "ODBC;" + source().DriverConnection());
    EXPECT_EQ(refused[0]->Find("number")->ToLong(), 1004);
    // The missing table's name can only come from the driver's own text, so this shows that the
    // reason is passed through.
    EXPECT_NE(refused[0]->Find("reason")->ToString().find("no_such_table"), std::string::npos)
        << refused[0]->Find("reason")->ToString();
    // The first field look-up then finds no pivot table.
    EXPECT_EQ(refused[1]->Find("step")->ToString(), "PivotTables");
    EXPECT_EQ(refused[1]->Find("table")->ToString(), "PivotTable1");
    EXPECT_EQ(refused[1]->Find("reason")->ToString(), "the sheet has no pivot table");
  });
  // Here the query succeeds and the table exists, so the look-up of the data field is the one step
  // refused. The reason lists the fields that could have been named.
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    ExcelWithWorkbook();
    PivotRequest request;
    request.data_field = "no_such_field";
    InsertPivotTable(request);
    EXPECT_EQ(MessagePrompts(), Names{});
    const auto refused = transcript().OfKind("pivot_step_refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]->Find("field")->ToString(), "no_such_field");
    EXPECT_NE(refused[0]->Find("reason")->ToString().find("region, product, customer, quarter, amount"),
              std::string::npos)
        << refused[0]->Find("reason")->ToString();
  });
  // The first refusal names the missing SQL text although the data source name is made up as well.
  InApartment([&] {
    Globals().gDbName = "DSN=x;";
    ExcelWithWorkbook();
    PivotRequest request;
    request.sql = "";
    InsertPivotTable(request);
    const auto refused = transcript().OfKind("pivot_step_refused");
    // The number of refusals is left open here; what matters is the reason of the first.
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0]->Find("reason")->ToString(), "there is no SQL text");
  });
}

// An automation client that passes no Excel: the first step fails with 91
// under the handler, which shows it once and runs the exit step; the exit
// step fails the same way and that error goes to the caller.
TEST_F(PivotTableTest, WithoutExcelTheErrorIsShownOnceThenPassedOn) {
  for (const Variant& oex : {Variant::Nothing(), Variant()}) {
    InApartment([&] {
      Globals().gDbName = source().DriverConnection();
      // InsertPivotTableWith is needed because InsertPivotTable would replace a null object by the
      // thread's Excel.
      const automation::AutomationError error = ErrorRaisedBy([&] { InsertPivotTableWith({}, oex); });
      EXPECT_EQ(error.number(), automation::vberr::kObjectNotSet);
      const Names prompts = MessagePrompts();
      // The error occurs twice, in the first step and again in the exit step, yet one message is
      // shown: the second goes straight to the caller.
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_EQ(prompts[0].substr(0, 4), "91\r\n");
    });
  }
}

TEST_F(PivotTableTest, WithoutADatabaseNameTheConnectionIsBareAndRefused) {
  // The empty list is written before the apartment starts. The check that gDbName is empty guards
  // the premise of the test, since with a name in it the connection would not be bare.
  recognition::WriteListFile(recognition::DatabaseListReadPath(home), "");
  InApartment([&] {
    ASSERT_EQ(Globals().gDbName, "");
    const auto excel = ExcelWithWorkbook();
    EXPECT_EQ(InsertPivotTable({}).ToString(), "");
    // The pivot cache is added and filled before the table is created from it, so it stays in the
    // workbook after the refusal and shows which connection and SQL were used.
    const auto& caches = excel->active_workbook()->pivot_caches();
    ASSERT_EQ(caches.size(), 1u);
    EXPECT_EQ(caches[0]->connection(), "ODBC;");
    EXPECT_EQ(caches[0]->command_text(), kSql);
    EXPECT_TRUE(excel->active_sheet()->pivot_tables().empty());
    ASSERT_EQ(MessagePrompts().size(), 1u);
    EXPECT_EQ(MessagePrompts()[0].substr(0, 4), "91\r\n");
  });
}

// The data field is looked up last and its step sets no Orientation, so the failed look-up is
// skipped with nothing after it to raise 91. An unknown row field, by contrast, ends in a message.
TEST_F(PivotTableTest, AnUnknownDataFieldIsSkippedSilently) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    PivotRequest request;
    request.data_field = "no_such_field";
    EXPECT_EQ(InsertPivotTable(request).ToString(), "");
    EXPECT_EQ(MessagePrompts(), Names{});
    const auto table = excel->active_sheet()->pivot_tables().at(0);
    EXPECT_TRUE(table->data_fields().empty());
    // The other four fields were placed before the data field was looked up, so they keep their
    // places.
    EXPECT_EQ(PlacedFields(*excel), (Names{"region 3 1", "product 1 1", "customer 1 2", "quarter 2 1"}));
    EXPECT_TRUE(transcript().OfKind("pivot_data_field_added").empty());
  });
}

// A field the look-up does not find leaves its Orientation step nothing to
// set: the message shows that step's error and the layout stops there.
TEST_F(PivotTableTest, AnUnknownRowFieldStopsTheLayoutWithOneMessage) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    PivotRequest request;
    // The first row field comes right after the page field, so the failure falls in the middle of
    // the layout: one field is placed, and the second row field, the column field and the data
    // field are never reached.
    request.row_field1 = "no_such_field";
    EXPECT_EQ(InsertPivotTable(request).ToString(), "");
    const Names prompts = MessagePrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].substr(0, 4), "91\r\n");
    EXPECT_NE(prompts[0].find("Orientation"), std::string::npos) << prompts[0];
    EXPECT_EQ(PlacedFields(*excel), Names{"region 3 1"}) << "only the page field before it was placed";
    EXPECT_TRUE(excel->active_sheet()->pivot_tables().at(0)->data_fields().empty());
    // The exit step still runs after the message.
    EXPECT_TRUE(excel->screen_updating());
  });
}

// Setting ScreenUpdating is the exit step and comes under the same rule as
// the others while no message has been shown.
TEST_F(PivotTableTest, ARefusedExitStepIsSkippedLikeAnyOther) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    const auto oex = std::make_shared<ScreenUpdatingRefused>(excel, automation::vberr::kApplicationDefined);
    EXPECT_EQ(InsertPivotTable({}, oex).ToString(), "");
    // One attempt: a skipped error neither shows a message nor sends the procedure through its
    // exit steps again.
    EXPECT_EQ(oex->refusals, 1);
    EXPECT_EQ(MessagePrompts(), Names{});
    EXPECT_EQ(excel->active_sheet()->pivot_tables().size(), 1u);
  });
}

TEST_F(PivotTableTest, AnExitStepFailingOtherwiseIsShownThenPassedOn) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    // This error is not one the procedure skips. The first attempt leads to the message, the exit
    // step is then repeated, and its second failure reaches the caller.
    const auto oex = std::make_shared<ScreenUpdatingRefused>(excel, automation::vberr::kPathFileAccess);
    const automation::AutomationError error = ErrorRaisedBy([&] { InsertPivotTable({}, oex); });
    EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
    // The whole prompt is compared: number 75, a line break and the description given by
    // ScreenUpdatingRefused.
    EXPECT_EQ(MessagePrompts(), Names{"75\r\nScreenUpdating cannot be set now"});
    EXPECT_EQ(oex->refusals, 2) << "the exit steps run again after the message";
  });
}

TEST_F(PivotTableTest, AnExitStepFailingAfterAMessageIsPassedOn) {
  InApartment([&] {
    Globals().gDbName = source().DriverConnection();
    const auto excel = ExcelWithWorkbook();
    // The same error number is skipped when no message has come before. Here the unknown row field
    // has already caused one, so the exit step's error goes to the caller instead.
    const auto oex = std::make_shared<ScreenUpdatingRefused>(excel, automation::vberr::kApplicationDefined);
    PivotRequest request;
    request.row_field1 = "no_such_field";
    const automation::AutomationError error = ErrorRaisedBy([&] { InsertPivotTable(request, oex); });
    EXPECT_EQ(error.number(), automation::vberr::kApplicationDefined);
    // The one message is about the row field; the exit step's failure is passed on without being
    // shown.
    EXPECT_EQ(MessagePrompts().size(), 1u);
    // The exit step was first reached after the message, so it is tried once and not repeated.
    EXPECT_EQ(oex->refusals, 1);
  });
}

}  // namespace
}  // namespace tw::testing
