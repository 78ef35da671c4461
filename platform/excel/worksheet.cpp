/*
 * Turns late-bound calls on a sheet into Range objects, and handles renaming, activation and
 * loading from CSV. Arguments are first resolved to a CellRect, by RangeOf, RowsFrom or
 * ColumnsFrom, and MakeRange then wraps that in a Range. A Range shares ownership of its sheet, so
 * a sheet can outlive its workbook, which it holds weakly. Code that needs the book therefore
 * locks the pointer first and handles null. Changes to name or cells go through MarkChanged, which
 * clears the workbook's saved flag.
 */
#include "platform/excel/worksheet.h"

#include "automation/unicode.h"
#include "automation/vb_conversions.h"
#include "platform/excel/application.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/csv.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/pivot_table.h"
#include "platform/excel/range.h"
#include "platform/excel/workbook.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

// The name is stored unchecked; the check belongs to Rename.
Worksheet::Worksheet(std::weak_ptr<Workbook> workbook, std::string name)
    : workbook_(std::move(workbook)), name_(std::move(name)) {}

// Empty for a detached sheet, which lets Rename still record its event.
std::string Worksheet::workbook_name() const {
  auto book = workbook();
  return book ? book->name() : std::string();
}

std::shared_ptr<Application> Worksheet::application() const {
  auto book = workbook();
  return book ? book->application() : nullptr;
}

int32_t Worksheet::Index() const {
  auto book = workbook();
  return book ? book->IndexOf(this) : 0;
}

void Worksheet::Rename(std::string_view new_name) {
  auto book = workbook();
  // The check comes before any change, so a refused name leaves the sheet untouched and records
  // nothing. A detached sheet has no siblings to clash with and skips it.
  if (book) book->CheckSheetName(this, new_name);
  std::string old_name = name_;
  // A temporary string is built before the assignment, so new_name may even be a view into name_
  // itself.
  name_ = std::string(new_name);
  MarkChanged();
  auto& event = RecordEvent("sheet_renamed");
  event.fields.emplace_back("workbook", Variant(workbook_name()));
  event.fields.emplace_back("old_name", Variant(old_name));
  event.fields.emplace_back("new_name", Variant(name_));
}

void Worksheet::Activate() {
  auto book = workbook();
  if (!book) RaiseMethodFailed("Activate", "Worksheet");
  // The book's active sheet is set first, so it is already right when the application is told to
  // switch to the book.
  book->ActivateSheet(self());
  if (auto app = book->application()) app->ActivateWorkbook(book);
  RecordSheetEvent("sheet_activated", *this);
}

void Worksheet::SetCellValue(int32_t row, int32_t column, Variant value) {
  cells_.Set(row, column, std::move(value));
  MarkChanged();
}

std::optional<double> Worksheet::ColumnWidth(int32_t column) const {
  auto found = column_widths_.find(column);
  if (found == column_widths_.end()) return std::nullopt;
  return found->second;
}

void Worksheet::FillFromCsv(std::string_view csv_text) {
  std::vector<std::vector<std::string>> records = ParseCsv(csv_text);
  int32_t columns = 0;
  // The longest record sets the width of the block. The records "a,b,c" and "d" give 2 rows by 3
  // columns, with B2 and C2 left Empty.
  for (const auto& record : records) columns = std::max(columns, static_cast<int32_t>(record.size()));
  auto rows = static_cast<int32_t>(records.size());
  // Checked before writing, so a file too large for the sheet leaves the cells as they were.
  if (rows > kMaxRows || columns > kMaxColumns) RaiseExcel("File not loaded completely.");
  if (rows > 0 && columns > 0) {
    // The rectangle is 1-based, but the callback receives offsets from its top-left cell, which
    // index the records directly.
    cells_.Write({1, 1, rows, columns}, [&](int32_t r, int32_t c) {
      const auto& record = records[static_cast<size_t>(r)];
      return static_cast<size_t>(c) < record.size() ? TypedInputValue(record[static_cast<size_t>(c)]) : Variant();
    });
  }
  // Loading counts as a change, so the book reports Saved as false until something sets it again.
  MarkChanged();
  auto& event = RecordSheetEvent("csv_loaded", *this);
  event.fields.emplace_back("rows", Variant(rows));
  event.fields.emplace_back("columns", Variant(columns));
}

std::shared_ptr<Range> Worksheet::MakeRange(const CellRect& rect, RangeKind kind) {
  // A new handle is made on each call, so two ranges over the same cells are different objects;
  // compare their rectangles, not their pointers.
  return std::make_shared<Range>(self(), rect, kind);
}

std::shared_ptr<Range> Worksheet::RangeOf(const Variant& cell1, const Variant& cell2) {
  auto rect_of = [&](const Variant& cell) -> CellRect {
    if (cell.IsObject()) {
      // A corner given as an object must be a Range on this very sheet; other objects and ranges
      // of other sheets raise.
      auto range = std::dynamic_pointer_cast<Range>(cell.ObjectValue());
      if (!range || range->sheet().get() != this) RaiseExcel("Method 'Range' of object '_Worksheet' failed");
      return range->rect();
    }
    auto rect = ParseAddress(cell.ToString());
    if (!rect) RaiseExcel("Method 'Range' of object '_Worksheet' failed");
    return *rect;
  };
  CellRect rect = rect_of(cell1);
  // Cell2 counts as absent only when it was omitted; other values must resolve like Cell1. "C1:D2"
  // with "A5" gives A1:D5.
  if (!cell2.IsMissing()) rect = BoundingRect(rect, rect_of(cell2));
  // The kind is kCells even for "A:C", which is why AutoFit also looks at the shape of the
  // rectangle.
  return MakeRange(rect);
}

std::shared_ptr<PivotTable> Worksheet::FindPivotTable(std::string_view name) const {
  std::string wanted = automation::LowercaseSimple(name);
  for (const auto& table : pivot_tables_) {
    if (automation::LowercaseSimple(table->name()) == wanted) return table;
  }
  return nullptr;
}

void Worksheet::MarkChanged() {
  if (auto book = workbook()) book->set_saved(false);
}

namespace {

CellRect RowsFrom(const Variant& index) {
  // Text is read as an address, so "2:5" means rows 2 to 5, while the number 3 means row 3 alone.
  if (index.IsString()) {
    auto rect = ParseRowsAddress(index.StringRef());
    if (!rect) RaiseExcel("Application-defined or object-defined error");
    return *rect;
  }
  int64_t row = Whole(index);
  // Tested while still 64-bit, so a huge index raises instead of wrapping into a valid row when
  // narrowed.
  if (row < 1 || row > kMaxRows) RaiseExcel("Application-defined or object-defined error");
  return CellRect::Rows(static_cast<int32_t>(row), static_cast<int32_t>(row));
}

CellRect ColumnsFrom(const Variant& index) {
  // As for rows: "B:D" means three columns and the number 4 means column D alone.
  if (index.IsString()) {
    auto rect = ParseColumnsAddress(index.StringRef());
    if (!rect) RaiseExcel("Application-defined or object-defined error");
    return *rect;
  }
  int64_t column = Whole(index);
  if (column < 1 || column > kMaxColumns) RaiseExcel("Application-defined or object-defined error");
  return CellRect::Columns(static_cast<int32_t>(column), static_cast<int32_t>(column));
}

}  // namespace

const automation::MemberTable<Worksheet>& Worksheet::Members() {
  static const automation::MemberTable<Worksheet> table = [] {
    automation::MemberTable<Worksheet> t;
    t.Property(
        "Name", [](Worksheet& s, const CallArgs&) { return Variant(s.name_); },
        [](Worksheet& s, const CallArgs&, const Variant& value) { s.Rename(value.ToString()); });
    t.Property("Index", [](Worksheet& s, const CallArgs&) { return Variant(s.Index()); });
    auto activate = [](Worksheet& s, const CallArgs&) {
      s.Activate();
      return Variant();
    };
    t.Method("Activate", {}, activate);
    // Select on a sheet does the same as Activate; Replace is accepted but not read.
    t.Method("Select", {"Replace"}, activate, 0);
    t.IndexedProperty(
        "Range", {"Cell1", "Cell2"},
        [](Worksheet& s, const CallArgs& a) { return Variant(ObjectRef(s.RangeOf(a[0], a[1]))); }, nullptr, 1);
    t.IndexedProperty(
        "Cells", {"RowIndex", "ColumnIndex"},
        [](Worksheet& s, const CallArgs& a) {
          // The range starts at A1, so its relative positions are sheet positions: Cells(2, "D")
          // is row 2, column 4. With one argument, Item counts through the cells of the whole
          // sheet.
          auto all = s.MakeRange(CellRect::WholeSheet());
          if (!a.Has(0)) return Variant(ObjectRef(all));
          if (!a.Has(1)) return Variant(ObjectRef(all->Item(Whole(a[0]))));
          return Variant(ObjectRef(all->Cell(Whole(a[0]), ColumnIndexOf(a[1]))));
        },
        nullptr, 0);
    t.IndexedProperty(
        "Rows", {"Index"},
        [](Worksheet& s, const CallArgs& a) {
          // The kind kRows makes Count and Item work in rows. Without an index the range covers
          // the whole sheet but still counts by rows.
          return Variant(ObjectRef(s.MakeRange(a.Has(0) ? RowsFrom(a[0]) : CellRect::WholeSheet(), RangeKind::kRows)));
        },
        nullptr, 0);
    t.IndexedProperty(
        "Columns", {"Index"},
        [](Worksheet& s, const CallArgs& a) {
          return Variant(
              ObjectRef(s.MakeRange(a.Has(0) ? ColumnsFrom(a[0]) : CellRect::WholeSheet(), RangeKind::kColumns)));
        },
        nullptr, 0);
    t.Property("UsedRange", [](Worksheet& s, const CallArgs&) {
      // An empty sheet has no bounds and answers with A1, so scripts get a Range in either case.
      return Variant(ObjectRef(s.MakeRange(s.UsedRange().value_or(CellRect::Cell(1, 1)))));
    });
    t.IndexedProperty(
        "PivotTables", {"Index"},
        [](Worksheet& s, const CallArgs& a) -> Variant {
          if (!a.Has(0)) return Variant(ObjectRef(std::make_shared<PivotTables>(s.self())));
          return Variant(ObjectRef(PivotTables(s.self()).Item(a[0])));
        },
        nullptr, 0);
    t.Property("Parent", [](Worksheet& s, const CallArgs&) { return Variant(ObjectRef(s.workbook())); });
    t.Property("Application", [](Worksheet& s, const CallArgs&) { return Variant(ObjectRef(s.application())); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
