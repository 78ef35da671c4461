/*
 * Builds pivot tables through Excel object calls on data fetched over ODBC, and checks the cells,
 * addresses, errors and transcript events that result. The fixture fills a sales table, then adds
 * and activates a sheet. A test makes a cache, creates the table from it, then places fields and
 * adds a data field; the table has to exist before its fields can be looked up. The sheet is laid
 * out again as fields change, and passwords in the connection must not reach errors or the
 * transcript.
 */
#include <gtest/gtest.h>

#include "platform/excel/cell_values.h"
#include "platform/excel/excel_fixture.h"
#include "platform/excel/pivot_table.h"
#include "platform/odbc_test_source.h"

namespace tw::testing {
namespace {

using automation::Arguments;
using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Put;
using automation::Variant;
using Grid = std::vector<std::vector<std::string>>;

// The column names here become the pivot field names that the tests look up.
constexpr const char* kSql = "SELECT region, product, customer, quarter, amount FROM sales";

// The steps the ODBC pivot table procedure takes, on the active workbook.
class PivotOdbcTest : public ExcelFixture {
 protected:
  PivotOdbcTest() {
    source.Execute("CREATE TABLE sales (region TEXT, product TEXT, customer TEXT, quarter TEXT, amount REAL)");
    for (const char* values :
         {"'East','Widget','Acme','Q1',10", "'East','Widget','Bolt','Q2',20", "'West','Widget','Acme','Q1',5",
          "'West','Gadget','Acme','Q2',7", "'East','Gadget','Bolt','Q1',1"}) {
      source.Execute(std::string("INSERT INTO sales VALUES (") + values + ")");
    }
    book = AddWorkbook();
    sheet = CallObject(CallObject(book, "Sheets"), "Add");
    // Table() looks on the active sheet, while the destination range comes from sheet, so the new
    // sheet must be active for both to mean the same one.
    Call(sheet, "Activate");
  }

  // Returns a cache that is set up but has no table yet. Source type 2 is accepted here; the last
  // test shows type 1 being refused.
  ObjectRef NewCache(const std::string& connection, const std::string& sql) {
    Arguments add;
    add.Named("SourceType", Variant(2));
    ObjectRef cache = Call(CallObject(book, "PivotCaches"), "Add", add).ToObject();
    Put(cache, "Connection", Variant(connection));
    Put(cache, "CommandType", Variant(2));
    Put(cache, "CommandText", Variant(sql));
    return cache;
  }

  // The destination is passed as a Range object, which puts the table's top left cell at A1 of the
  // added sheet. Callers must put "ODBC;" before the source's connection string; the last test
  // shows another prefix being refused.
  void CreatePivotTable(const std::string& connection, const std::string& sql) {
    Arguments create;
    create.Named("TableDestination", Variant(CallObject(sheet, "Range", {"A1"})))
        .Named("TableName", Variant("PivotTable1"))
        .Named("DefaultVersion", Variant(1));
    Call(NewCache(connection, sql), "CreatePivotTable", create);
  }

  // Looks the table up afresh on each call, and raises 1004 if no table has that name.
  ObjectRef Table() { return CallObject(CallObject(App(), "ActiveSheet"), "PivotTables", {"PivotTable1"}); }
  ObjectRef Field(const char* name) { return CallObject(Table(), "PivotFields", {name}); }
  void Place(const char* name, int32_t orientation, int16_t position) {
    // Orientation goes first because a field that is not yet placed refuses a Position. In these
    // tests 1 makes a row field, 2 a column field, 3 a page field, and 0 takes the field out.
    Put(Field(name), "Orientation", Variant(orientation));
    Put(Field(name), "Position", Variant(position));
  }

  Grid SheetText(int32_t rows, int32_t columns) {
    Grid text(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
    for (int32_t r = 1; r <= rows; ++r) {
      for (int32_t c = 1; c <= columns; ++c) {
        text[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] =
            platform::excel::DisplayText(Sheet()->CellValue(r, c));
      }
    }
    return text;
  }

  // Joins the string fields of the recorded events, so that one search can show whether a password
  // was written among them. Values of other types are not searched.
  std::string TranscriptText() {
    std::string all;
    for (const auto& event : transcript().events()) {
      for (const auto& [name, value] : event.fields) {
        if (value.IsString()) all += value.StringRef() + "\n";
      }
    }
    return all;
  }

  OdbcTestSource source;
  ObjectRef book;
  ObjectRef sheet;
};

TEST_F(PivotOdbcTest, BuildsARealPivotFromTheDataSource) {
  CreatePivotTable("ODBC;" + source.DsnConnection(), kSql);
  EXPECT_FALSE(Sheet()->UsedRange().has_value()) << "nothing placed yet, nothing shown";
  Place("region", 3, 1);
  EXPECT_EQ(SheetText(2, 2), (Grid{{"region", "(All)"}, {"", ""}}));
  Place("product", 1, 1);
  Place("customer", 1, 2);
  Place("quarter", 2, 1);
  Call(Table(), "AddDataField", {Variant(Field("amount")), Variant("Sum of amount"), Variant(-4157)});

  // The table covers 11 rows and 5 columns; reading 12 by 6 also shows that nothing was written
  // just outside it.
  EXPECT_EQ(SheetText(12, 6), (Grid{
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
  EXPECT_EQ(Sheet()->CellValue(11, 5), Variant(43.0));
  // TableRange1 leaves out the page field and the blank row under it, so it begins at row 3;
  // TableRange2 takes them in.
  EXPECT_EQ(Call(CallObject(Table(), "TableRange1"), "Address").ToString(), "$A$3:$E$11");
  EXPECT_EQ(Call(CallObject(Table(), "TableRange2"), "Address").ToString(), "$A$1:$E$11");
  EXPECT_EQ(Call(Field("customer"), "Position").ToLong(), 2);
  EXPECT_EQ(Call(Field("Sum of amount"), "Orientation").ToLong(), 4);

  auto created = transcript().OfKind("pivot_table_created");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]->Find("sql")->ToString(), kSql);
  EXPECT_EQ(created[0]->Find("rows")->ToLong(), 5);
  EXPECT_EQ(created[0]->Find("destination")->ToString(), "$A$1");
  // Four Place calls with two assignments each record 8 changes. AddDataField adds a ninth table
  // update but no field change.
  EXPECT_EQ(transcript().OfKind("pivot_field_changed").size(), 8u);
  EXPECT_EQ(transcript().OfKind("pivot_table_updated").size(), 9u);
}

TEST_F(PivotOdbcTest, MovingAFieldLaysTheTableOutAgain) {
  CreatePivotTable("ODBC;" + source.DriverConnection(), kSql);
  Place("product", 1, 1);
  Place("quarter", 2, 1);
  Call(Table(), "AddDataField", {Variant(Field("amount")), Variant("Sum of amount"), Variant(-4157)});
  // Quarter leaves the columns and goes ahead of product, which for a moment gives a longer table
  // with two row fields. Removing product shrinks it to five rows by two columns, so reading 6 by
  // 3 would show cells left over from before. Q1 is 10 + 5 + 1 = 16 and Q2 is 20 + 7 = 27.
  Place("quarter", 1, 1);  // now the outer row field
  Put(Field("product"), "Orientation", Variant(0));
  EXPECT_EQ(SheetText(6, 3), (Grid{
                                 {"Sum of amount", "", ""},
                                 {"quarter", "Total", ""},
                                 {"Q1", "16", ""},
                                 {"Q2", "27", ""},
                                 {"Grand Total", "43", ""},
                                 {"", "", ""},
                             }))
      << "cells of the earlier layout are cleared";
}

TEST_F(PivotOdbcTest, RefusedSqlRaises1004WithTheDriversWordsAndMakesNoTable) {
  auto error = ErrorRaisedBy([&] { CreatePivotTable("ODBC;" + source.DsnConnection(), "SELECT * FROM missing"); });
  EXPECT_EQ(error.number(), 1004);
  // Finding the database's own message shows that it is passed on and not replaced by a general
  // one.
  EXPECT_NE(error.description().find("no such table"), std::string::npos) << error.description();
  EXPECT_EQ(ErrorNumberOf([&] { Table(); }), 1004) << "no pivot table was made";
  EXPECT_TRUE(transcript().OfKind("pivot_table_created").empty());
}

TEST_F(PivotOdbcTest, RefusedConnectionRaises1004WithoutThePassword) {
  auto error = ErrorRaisedBy([&] { CreatePivotTable("ODBC;DSN=NoSuchSource;UID=ann;PWD=sekrit42;", kSql); });
  EXPECT_EQ(error.number(), 1004);
  // An empty description would also pass the search below, so it is ruled out first.
  EXPECT_FALSE(error.description().empty());
  EXPECT_EQ(error.description().find("sekrit42"), std::string::npos) << error.description();
}

TEST_F(PivotOdbcTest, PasswordIsMaskedInTheTranscript) {
  CreatePivotTable("ODBC;" + source.DriverConnection() + "PWD=sekrit42;", kSql);
  auto created = transcript().OfKind("pivot_table_created");
  ASSERT_EQ(created.size(), 1u);
  // The first check shows that the connection was recorded with a mask; the second, that the
  // password is in no text field of any event.
  EXPECT_NE(created[0]->Find("connection")->ToString().find("PWD=***"), std::string::npos);
  EXPECT_EQ(TranscriptText().find("sekrit42"), std::string::npos);
}

TEST_F(PivotOdbcTest, StepsExcelRefusesRaise1004) {
  EXPECT_EQ(ErrorNumberOf([&] { CreatePivotTable("OLEDB;" + source.DsnConnection(), kSql); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { CreatePivotTable("ODBC;", kSql); }), 1004) << "an empty connection";
  CreatePivotTable("ODBC;" + source.DsnConnection(), kSql);
  EXPECT_EQ(ErrorNumberOf([&] { Field("no_such_field"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { CallObject(CallObject(App(), "ActiveSheet"), "PivotTables", {"PivotTable9"}); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { Put(Field("product"), "Position", Variant(1)); }), 1004) << "a hidden field";
  Put(Field("product"), "Orientation", Variant(1));
  // Product is the sole row field, so 1 is the highest position it can take.
  EXPECT_EQ(ErrorNumberOf([&] { Put(Field("product"), "Position", Variant(2)); }), 1004) << "only one row field";
  EXPECT_EQ(ErrorNumberOf([&] { Put(Field("product"), "Orientation", Variant(7)); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] {
              Call(Table(), "AddDataField", {Variant(Field("amount")), Variant("product"), Variant(-4157)});
            }),
            1004)
      << "a caption that names a field";
  EXPECT_EQ(ErrorNumberOf([&] { Call(Table(), "AddDataField", {Variant("amount")}); }), 1004) << "not a field object";
  Arguments refused;
  refused.Named("SourceType", Variant(1));
  EXPECT_EQ(ErrorNumberOf([&] { Call(CallObject(book, "PivotCaches"), "Add", refused); }), 1004);
}

}  // namespace
}  // namespace tw::testing
