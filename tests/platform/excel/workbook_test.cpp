/*
 * Drives the Excel object model by member name, as a script would, and checks what each call
 * leaves behind in workbooks and sheets. Most tests follow one path: add a workbook through the
 * fixture, act on it with Call, CallObject or Put, then read properties back. Several also read
 * the transcript, where the same action must appear as an event with its names and positions.
 * Refused calls are checked by error number. Sheet naming runs from a table of names, each in a
 * new workbook.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Put;
using automation::Variant;

using WorkbookTest = ExcelFixture;

// Reads the names by position, from Item 1 up to and including Count, so a comparison with the
// result checks the order of the sheets as well as which ones exist.
std::vector<std::string> SheetNames(const ObjectRef& book) {
  auto sheets = CallObject(book, "Sheets");
  std::vector<std::string> names;
  int32_t count = Call(sheets, "Count").ToLong();
  for (int32_t i = 1; i <= count; ++i) names.push_back(Call(CallObject(sheets, "Item", {i}), "Name").ToString());
  return names;
}

// Two workbooks are added so that "active" means the newer one and not merely the only one. Before
// a save the Path is empty, and FullName is then the bare name, with no separator in front.
TEST_F(WorkbookTest, AddedWorkbookIsActiveAndUnsaved) {
  auto first = AddWorkbook();
  auto second = AddWorkbook();
  EXPECT_EQ(CallObject(App(), "ActiveWorkbook"), second);
  EXPECT_EQ(Call(second, "Name").ToString(), "Book2");
  EXPECT_EQ(Call(second, "Path").ToString(), "");
  EXPECT_EQ(Call(second, "FullName").ToString(), "Book2");
  EXPECT_EQ(SheetNames(second), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  EXPECT_EQ(Call(CallObject(App(), "ActiveSheet"), "Name").ToString(), "Sheet1");
  auto added = transcript().OfKind("workbook_added");
  // This is an ASSERT because the next line indexes added[1]; going on with fewer events would
  // read past the end.
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1]->Find("name")->ToString(), "Book2");
  (void)first;
}

TEST_F(WorkbookTest, SheetsAddGoesBeforeTheActiveSheetAndActivatesIt) {
  auto book = AddWorkbook();
  // Sheet3 is made active first. The new sheet takes its position 3 and pushes Sheet3 to 4; with
  // the first sheet active, an insertion at the front would look the same as one before the active
  // sheet.
  Call(CallObject(CallObject(book, "Sheets"), "Item", {3}), "Activate");
  auto added = CallObject(CallObject(book, "Sheets"), "Add");
  EXPECT_EQ(Call(added, "Index").ToLong(), 3);
  EXPECT_EQ(Call(added, "Name").ToString(), "Sheet4");
  EXPECT_EQ(CallObject(App(), "ActiveSheet"), added);
  EXPECT_EQ(SheetNames(book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet4", "Sheet3"}));

  // The next one lands before the new active sheet, at position 3 again.
  auto again = CallObject(CallObject(book, "Worksheets"), "Add");
  EXPECT_EQ(Call(again, "Index").ToLong(), 3);
  EXPECT_EQ(SheetNames(book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet5", "Sheet4", "Sheet3"}));

  // Adding through Sheets and adding through Worksheets are both recorded under this one kind,
  // hence two events.
  auto events = transcript().OfKind("sheet_added");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->Find("sheet")->ToString(), "Sheet4");
  EXPECT_EQ(events[0]->Find("index")->ToLong(), 3);
}

TEST_F(WorkbookTest, SheetsAddTakesBeforeAndAfterByName) {
  auto book = AddWorkbook();
  auto sheets = CallObject(book, "Sheets");
  automation::Arguments after;
  // Item finds Sheet3 from "sheet3", so lookup by name ignores case. After overrides the usual
  // place before the active sheet, and the new sheet ends up last.
  after.Named("After", CallObject(sheets, "Item", {"sheet3"}));
  Call(sheets, "Add", after);
  EXPECT_EQ(SheetNames(book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3", "Sheet4"}));
  // An unknown name and a position past the four sheets raise the same error.
  EXPECT_EQ(ErrorNumberOf([&] { Call(sheets, "Item", {"Nope"}); }), automation::vberr::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorNumberOf([&] { Call(sheets, "Item", {9}); }), automation::vberr::kSubscriptOutOfRange);
}

struct NameCase {
  const char* name;
  bool accepted;
};

// GoogleTest finds this overload through the namespace of NameCase, so it must stay beside the
// struct. Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class SheetNameTest : public ExcelFixture, public ::testing::WithParamInterface<NameCase> {};

// Expects an error number of 0 for an accepted name. Both branches read the name back, so a name
// that is refused but stored anyway, or accepted but altered, fails as well.
TEST_P(SheetNameTest, RefusesWhatExcelRefusesWith1004) {
  AddWorkbook();
  auto sheet = ActiveSheet();  // Sheet1; Sheet2 and Sheet3 exist too
  int32_t error = ErrorNumberOf([&] { Put(sheet, "Name", Variant(GetParam().name)); });
  if (GetParam().accepted) {
    EXPECT_EQ(error, 0) << GetParam().name;
    EXPECT_EQ(Call(sheet, "Name").ToString(), GetParam().name);
  } else {
    EXPECT_EQ(error, automation::vberr::kApplicationDefined) << GetParam().name;
    EXPECT_EQ(Call(sheet, "Name").ToString(), "Sheet1") << "a refused name leaves the old one";
  }
}

// The length limit counts characters and not bytes: 31 two-byte letters pass while 32 digits fail.
// An apostrophe is accepted inside a name but refused around it. A name held by another sheet is
// refused whatever its case, yet a sheet may change the case of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetNameTest,
    ::testing::Values(NameCase{"PT(3) For Sales", true},
                      NameCase{"1234567890123456789012345678901", true},    // 31 characters
                      NameCase{"12345678901234567890123456789012", false},  // 32
                      NameCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9",
                               true},  // 31 characters in 62 bytes
                      NameCase{"", false}, NameCase{"a:b", false}, NameCase{"a\\b", false}, NameCase{"a/b", false},
                      NameCase{"a?b", false}, NameCase{"a*b", false}, NameCase{"a[b", false}, NameCase{"a]b", false},
                      NameCase{"'quoted'", false}, NameCase{"it's", true},
                      NameCase{"sheet2", false},   // taken, whatever the case
                      NameCase{"SHEET1", true}));  // its own name in another case

TEST_F(WorkbookTest, RenameIsRecordedWithBothNames) {
  AddWorkbook();
  Put(ActiveSheet(), "Name", Variant("Quote"));
  auto events = transcript().OfKind("sheet_renamed");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Find("old_name")->ToString(), "Sheet1");
  EXPECT_EQ(events[0]->Find("new_name")->ToString(), "Quote");
}

TEST_F(WorkbookTest, SaveAsGivesPathNameAndFullName) {
  auto book = AddWorkbook();
  EXPECT_TRUE(Call(book, "Saved").ToBoolean());
  // Writing a cell is enough to clear Saved; the SaveAs below must set it again.
  Put(RangeOf("A1"), "Value", Variant(1));
  EXPECT_FALSE(Call(book, "Saved").ToBoolean());
  Call(book, "SaveAs", {Variant("quote")});  // relative: the default folder, .xlsx added
  auto file = folder.path() / "quote.xlsx";
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Call(book, "Path").ToString(), folder.path().string());
  EXPECT_EQ(Call(book, "Name").ToString(), "quote.xlsx");
  EXPECT_EQ(Call(book, "FullName").ToString(), file.string());
  EXPECT_TRUE(Call(book, "Saved").ToBoolean());
  auto saved = transcript().OfKind("workbook_saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]->Find("format")->ToString(), "xlsx");
}

TEST_F(WorkbookTest, ClosingTheActiveWorkbookActivatesAnother) {
  auto first = AddWorkbook();
  auto second = AddWorkbook();
  Call(second, "Close");
  EXPECT_EQ(CallObject(App(), "ActiveWorkbook"), first);
  Call(first, "Close");
  // Uses Call and not CallObject, because the answer is tested as a Variant that holds Nothing
  // once the last workbook is closed.
  EXPECT_TRUE(Call(App(), "ActiveWorkbook").IsNothing());
  EXPECT_TRUE(Call(App(), "ActiveSheet").IsNothing());
  EXPECT_EQ(Call(CallObject(App(), "Workbooks"), "Count").ToLong(), 0);
}

}  // namespace
}  // namespace tw::testing
