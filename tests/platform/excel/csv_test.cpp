/*
 * Covers CSV from raw text to workbook and back: splitting text into records, turning a field into
 * a typed value, opening a file as a workbook and saving a sheet. Parsing yields only strings;
 * numbers, dates and Booleans arise in the later typing step, which is why the two are tested
 * apart. The workbook tests use real files in the fixture's folder, and refused files must surface
 * as automation error 1004.
 */
#include "platform/excel/csv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "automation/vb_dates.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_fixture.h"

namespace tw::testing {
namespace {

using automation::Call;
using automation::CallObject;
using automation::Variant;
using platform::excel::FormatCsv;
using platform::excel::ParseCsv;
using platform::excel::TypedInputValue;

using Records = std::vector<std::vector<std::string>>;

TEST(ParseCsvTest, HandlesQuotesLineEndsAndBlankLines) {
  // The final line end closes the last record and does not start an empty one.
  EXPECT_EQ(ParseCsv("a,b\r\nc,d\r\n"), (Records{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(ParseCsv("a,b\nc"), (Records{{"a", "b"}, {"c"}}));
  EXPECT_EQ(ParseCsv("\"x, y\",\"say \"\"hi\"\"\"\n"), (Records{{"x, y", "say \"hi\""}}));
  EXPECT_EQ(ParseCsv("\"two\nlines\",z\n"), (Records{{"two\nlines", "z"}}));
  // A blank line is a record with one empty field, whereas empty input below gives no record at
  // all.
  EXPECT_EQ(ParseCsv("a\n\nb\n"), (Records{{"a"}, {""}, {"b"}}));
  EXPECT_EQ(ParseCsv("a,,\n"), (Records{{"a", "", ""}}));
  // A byte order mark at the very start belongs to the file, not to the first field.
  EXPECT_EQ(ParseCsv("\xEF\xBB\xBFname\n"), (Records{{"name"}}));
  EXPECT_EQ(ParseCsv(""), Records{});
}

// ParseCsv drops a leading mark, so FormatCsv has to write a first cell that starts with one in a
// form that survives this. The second cell's mark is not at the start of the text.
TEST(FormatCsvTest, ATextStartingWithAByteOrderMarkReadsBackWhole) {
  platform::excel::CellStore cells;
  // The literal is split because the hex escape would otherwise take the following "a" as another
  // digit.
  cells.Set(1, 1, Variant("\xEF\xBB\xBF" "a"));
  cells.Set(1, 2, Variant("\xEF\xBB\xBF"));
  EXPECT_EQ(ParseCsv(FormatCsv(cells)), (Records{{"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF"}}));
}

struct TypedCase {
  const char* text;
  Variant expected;
};

// Lets GoogleTest show a case by its input text.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class TypedInputTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedInputTest, ReadsTextAsExcelDoes) {
  EXPECT_EQ(TypedInputValue(GetParam().text), GetParam().expected) << GetParam().text;
}

// Empty text gives an Empty value, not an empty string. Parentheses mean a negative number, 12% is
// 12 / 100, and 02134 loses its leading zero. Slashed dates are read month first. The Visual Basic
// spellings &H10 and 1D3 stay text, as does 1e999, which is too large for a double.
INSTANTIATE_TEST_SUITE_P(Table, TypedInputTest,
                         ::testing::Values(TypedCase{"", Variant()}, TypedCase{"12", Variant(12.0)},
                                           TypedCase{"-3.5", Variant(-3.5)}, TypedCase{"1,234.5", Variant(1234.5)},
                                           TypedCase{"$5", Variant(5.0)}, TypedCase{"(7)", Variant(-7.0)},
                                           TypedCase{"12%", Variant(0.12)}, TypedCase{"1E3", Variant(1000.0)},
                                           TypedCase{"02134", Variant(2134.0)}, TypedCase{"true", Variant(true)},
                                           TypedCase{"FALSE", Variant(false)},
                                           TypedCase{"12/17/2026", Variant::Date(automation::MakeDate(2026, 12, 17))},
                                           TypedCase{"2026-12-17", Variant::Date(automation::MakeDate(2026, 12, 17))},
                                           TypedCase{"&H10", Variant("&H10")}, TypedCase{"1D3", Variant("1D3")},
                                           TypedCase{"1.2.3", Variant("1.2.3")}, TypedCase{"Widget", Variant("Widget")},
                                           TypedCase{"555-1234x", Variant("555-1234x")},
                                           TypedCase{"1e999", Variant("1e999")}));

using CsvWorkbookTest = ExcelFixture;

TEST_F(CsvWorkbookTest, OpenFillsASheetNamedAfterTheFile) {
  auto file = folder.path() / "quote lines.csv";
  // The last record has three fields, the first and last of them empty; the quoted comma does not
  // separate.
  WriteBytes(file, "Qty,Product,Price\r\n2,Widget,9.5\r\n,\"Gadget, large\",\r\n");
  auto book = CallObject(CallObject(App(), "Workbooks"), "Open", {Variant(file.string())});
  EXPECT_EQ(Call(book, "Name").ToString(), "quote lines.csv");
  EXPECT_EQ(Call(book, "Path").ToString(), folder.path().string());
  EXPECT_EQ(Call(ActiveSheet(), "Name").ToString(), "quote lines");
  auto sheet = Sheet();
  EXPECT_EQ(sheet->CellValue(2, 1), Variant(2.0));
  EXPECT_EQ(sheet->CellValue(2, 3), Variant(9.5));
  EXPECT_EQ(sheet->CellValue(3, 2), Variant("Gadget, large"));
  // An empty field leaves its cell Empty.
  EXPECT_TRUE(sheet->CellValue(3, 1).IsEmpty());
  // Filling the sheet from the file must not count as an edit.
  EXPECT_TRUE(Call(book, "Saved").ToBoolean());
  auto loaded = transcript().OfKind("csv_loaded");
  ASSERT_EQ(loaded.size(), 1u);
  // The heading line is counted, so two data lines give three rows.
  EXPECT_EQ(loaded[0]->Find("rows")->ToLong(), 3);
  EXPECT_EQ(loaded[0]->Find("columns")->ToLong(), 3);
}

TEST_F(CsvWorkbookTest, OpenOfAMissingFileRaises1004) {
  auto books = CallObject(App(), "Workbooks");
  // ErrorNumberOf returns 0 when nothing is raised, so an Open that quietly succeeds fails here
  // too.
  EXPECT_EQ(ErrorNumberOf([&] { Call(books, "Open", {Variant((folder.path() / "none.csv").string())}); }), 1004);
}

// The same decoding as the import's: UTF-16 by its byte order mark, UTF-8
// otherwise; other bytes, or something that is no regular file, are refused
// with 1004 naming the file (and the line).
TEST_F(CsvWorkbookTest, OpenDecodesUtf16AndRefusesWhatIsNotText) {
  auto utf16 = folder.path() / "wide.csv";
  // These two bytes mark little-endian UTF-16, so the loop writes the low byte of each unit first:
  // U+00FC becomes FC 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : std::u16string(u"Name\r\nM\u00FCller\r\n")) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteBytes(utf16, bytes);
  CallObject(CallObject(App(), "Workbooks"), "Open", {Variant(utf16.string())});
  // Cell text is held as UTF-8, where the same letter is the two bytes C3 BC.
  EXPECT_EQ(Sheet()->CellValue(2, 1), Variant("M\xC3\xBCller"));

  auto latin1 = folder.path() / "latin1.csv";
  // Without a mark the bytes are read as UTF-8, in which FC cannot occur. It stands in the second
  // line, and the message must say so.
  WriteBytes(latin1, "Name\r\nM\xFCller\r\n");
  auto fifo = folder.path() / "pipe.csv";
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. The
  // refusal must therefore come before such an open, or the test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::filesystem::path file;
    std::string mentions;
  } cases[] = {{latin1, "line 2: byte 0xFC is not UTF-8"}, {fifo, "FIFO"}};
  for (const auto& c : cases) {
    const auto error =
        ErrorRaisedBy([&] { Call(CallObject(App(), "Workbooks"), "Open", {Variant(c.file.string())}); });
    EXPECT_EQ(error.number(), 1004);
    EXPECT_NE(error.description().find(c.file.string()), std::string::npos) << error.description();
    EXPECT_NE(error.description().find(c.mentions), std::string::npos) << error.description();
  }
}

TEST_F(CsvWorkbookTest, SaveAsCsvWritesTheActiveSheetAndReopensTheSame) {
  auto book = AddWorkbook();
  auto sheet = Sheet();
  sheet->SetCellValue(1, 2, Variant("a,b"));
  sheet->SetCellValue(2, 1, Variant(1.5));
  sheet->SetCellValue(2, 3, Variant(true));
  sheet->SetCellValue(3, 1, Variant::Date(automation::MakeDate(2026, 12, 17)));
  // The filled cells reach to row 3 and column 3, so each record is padded to three fields. Only
  // the text with a comma needs quotes.
  EXPECT_EQ(FormatCsv(sheet->cells()), ",\"a,b\",\r\n1.5,,TRUE\r\n12/17/2026,,\r\n");
  auto file = folder.path() / "out.csv";
  automation::Arguments save;
  // The file format is passed by name and 6 selects CSV, as the comparison of the file's bytes
  // below confirms.
  save.Value(Variant(file.string())).Named("FileFormat", Variant(6));
  Call(book, "SaveAs", save);
  EXPECT_EQ(ReadBytes(file), FormatCsv(sheet->cells()));
  auto copy = app->AddWorkbook()->sheets().front();
  // Loading types the text again, so 12/17/2026 must come back as the same date and TRUE as a
  // Boolean, not as strings.
  copy->FillFromCsv(ReadBytes(file));
  EXPECT_EQ(copy->CellValue(3, 1), sheet->CellValue(3, 1));
  EXPECT_EQ(copy->CellValue(1, 2), Variant("a,b"));
  EXPECT_EQ(copy->CellValue(2, 3), Variant(true));
}

}  // namespace
}  // namespace tw::testing
