#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/excel/excel_fixture.h"
#include "support/zip_package.h"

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

// The sheet's XML from <sheetData> on, with each row's cells.
std::string SheetData(const std::filesystem::path& file, int sheet) {
  const std::string xml = ReadZipPart(ReadBytes(file), "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
  return xml.substr(xml.find("<sheetData"));
}

// The writer takes rows in increasing order only, so a sheet filled out of
// order, with hidden rows between, after and without cells, and columns
// sized after the cells were written, must still come out whole.
TEST_F(XlsxTest, CellsWrittenInAnyOrderAndRowsHiddenAfterwardsAreAllSaved) {
  auto book = AddWorkbook();
  auto sheet = Sheet();
  sheet->SetCellValue(9, 3, Variant("last"));
  sheet->SetCellValue(1, 2, Variant("first"));
  sheet->SetCellValue(4, 1, Variant(int32_t{42}));
  sheet->SetCellValue(1, 1, Variant(true));
  sheet->SetCellValue(4, 3, Variant::Date(46000));
  for (const char* rows : {"4:4", "2:2", "12:13"}) {
    automation::Put(CallObject(ActiveSheet(), "Rows", {rows}), "Hidden", Variant(true));
  }
  automation::Put(CallObject(ActiveSheet(), "Columns", {"B:B"}), "Hidden", Variant(true));
  Call(CallObject(CallObject(ActiveSheet(), "Columns", {"C:C"}), "EntireColumn"), "AutoFit");
  Call(RangeOf("C9"), "Select");
  auto file = folder.path() / "order.xlsx";
  Call(book, "SaveAs", {Variant(file.string())});

  const std::string xml = ReadZipPart(ReadBytes(file), "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find(R"(<col min="2" max="2" width="0" hidden="1" customWidth="1"/>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<col min="3" max="3" width="10.42578125" customWidth="1"/>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<selection activeCell="C9" sqref="C9"/>)"), std::string::npos) << xml;
  const std::string data = SheetData(file, 1);
  const char* expected[] = {
      R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="inlineStr"><is><t>first</t></is></c></row>)",
      R"(<row r="2" hidden="1"/>)",
      R"(<row r="4" hidden="1"><c r="A4"><v>42</v></c><c r="C4" s="1"><v>46000</v></c></row>)",
      R"(<row r="9"><c r="C9" t="inlineStr"><is><t>last</t></is></c></row>)",
      R"(<row r="12" hidden="1"/><row r="13" hidden="1"/>)",
  };
  size_t at = 0;
  for (const char* part : expected) {
    const size_t found = data.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin " << data;
    at = found;
  }
}

// The package reaches the saved file in pieces; one larger than several
// pieces must arrive whole and in order.
TEST_F(XlsxTest, APackageOfSeveralMegabytesIsSavedWhole) {
  auto book = AddWorkbook();
  auto sheet = Sheet();
  // Letters that hardly compress, so the package stays as large as its text.
  uint32_t state = 12345;
  std::vector<std::string> texts;
  for (int row = 1; row <= 150; ++row) {
    std::string text(30000, ' ');
    for (char& c : text) {
      state = state * 1664525u + 1013904223u;
      c = static_cast<char>('a' + (state >> 24) % 26);
    }
    sheet->SetCellValue(row, 1, Variant(text));
    texts.push_back(std::move(text));
  }
  auto file = folder.path() / "large.xlsx";
  Call(book, "SaveAs", {Variant(file.string())});

  const std::string bytes = ReadBytes(file);
  EXPECT_GT(bytes.size(), size_t{1} << 21);
  const std::string data = SheetData(file, 1);
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t found = data.find(text, at);
    ASSERT_NE(found, std::string::npos);
    at = found + text.size();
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
