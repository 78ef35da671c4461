#include <gtest/gtest.h>

#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::Variant;

using XlsxTest = ExcelFixture;

// libxlsxwriter does the writing; this checks the stand-in hands it a
// workbook that makes a well-formed package with every sheet.
TEST_F(XlsxTest, SaveAsWritesAZipPackageWithEverySheet) {
  auto book = AddWorkbook();
  auto sheet = Sheet();
  sheet->SetCellValue(1, 1, Variant("text"));
  sheet->SetCellValue(2, 1, Variant(3.25));
  sheet->SetCellValue(3, 1, Variant::Date(46000.5));
  sheet->SetCellValue(4, 1, Variant::Date(1.0));                // before 1900: kept as text
  sheet->SetCellValue(5, 1, Variant(std::string(40000, 'x')));  // beyond Excel's cell limit
  automation::Put(CallObject(ActiveSheet(), "Rows", {"2:3"}), "Hidden", Variant(true));
  auto file = folder.path() / "report.xlsx";
  Call(book, "SaveAs", {Variant(file.string())});

  std::string bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                           "xl/worksheets/sheet3.xml", "xl/styles.xml"}) {
    EXPECT_NE(bytes.find(part), std::string::npos) << part;
  }
}

TEST_F(XlsxTest, UnwritableFileRaises1004) {
  auto book = AddWorkbook();
  auto blocker = folder.path() / "blocker";
  WriteBytes(blocker, "a file where a folder should be");
  EXPECT_EQ(ErrorNumberOf([&] { Call(book, "SaveAs", {Variant((blocker / "x.xlsx").string())}); }), 1004);
  EXPECT_EQ(Call(book, "Path").ToString(), "");
}

}  // namespace
}  // namespace tw::testing
