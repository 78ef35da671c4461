/*
 * Implements the Range object that scripts use: a rectangle on a sheet plus a kind that says
 * whether it is counted in cells, rows or columns. Members that navigate, such as Cells, Offset
 * and Resize, leave the range as it is and return a new one on the same sheet, with most of the
 * arithmetic and bounds checks in Placed. Reading, writing, selecting and sizing are passed on to
 * the worksheet with the rectangle, so a range holds no cell values of its own.
 */
#include "platform/excel/range.h"

#include "automation/error.h"
#include "automation/vb_conversions.h"
#include "platform/excel/application.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/workbook.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::Variant;

namespace {

// A rectangle of `rows` x `columns` whose top-left cell lies at the given
// offsets from `base`'s; 1004 when any of it falls off the sheet.
CellRect Placed(const CellRect& base, int64_t row_offset, int64_t column_offset, int64_t rows, int64_t columns) {
  // The sums are made in 64 bits and narrowed only after the test, so a large offset is refused
  // instead of wrapping to a valid cell. From A1, offsets 2 and 1 with size 1 x 1 give row 3,
  // column 2, which is B3. A size below 1 is refused as well.
  int64_t top = base.top + row_offset;
  int64_t left = base.left + column_offset;
  int64_t bottom = top + rows - 1;
  int64_t right = left + columns - 1;
  if (rows < 1 || columns < 1 || top < 1 || left < 1 || bottom > kMaxRows || right > kMaxColumns) {
    RaiseExcel("Application-defined or object-defined error");
  }
  return {static_cast<int32_t>(top), static_cast<int32_t>(left), static_cast<int32_t>(bottom),
          static_cast<int32_t>(right)};
}

// Only the kinds made by Rows and Columns count this way. For A1:C4, Rows has a Count of 4, while
// EntireRow, which has a kind of its own, counts every cell in the four rows.
bool CountsRows(RangeKind kind) { return kind == RangeKind::kRows; }
bool CountsColumns(RangeKind kind) { return kind == RangeKind::kColumns; }

}  // namespace

// Takes a column as letters or as a number. Callers use the result relative to their range, so "C"
// on a range that starts in column B means its third column, D.
int64_t ColumnIndexOf(const Variant& index) {
  if (index.IsString()) {
    auto column = ParseColumnName(index.StringRef());
    if (!column) RaiseExcel("Application-defined or object-defined error");
    return *column;
  }
  return Whole(index);
}

Range::Range(std::shared_ptr<Worksheet> sheet, CellRect rect, RangeKind kind)
    : sheet_(std::move(sheet)), rect_(rect), kind_(kind) {}

std::shared_ptr<Range> Range::Make(const CellRect& rect, RangeKind kind) const {
  return std::make_shared<Range>(sheet_, rect, kind);
}

int64_t Range::Count() const {
  if (CountsRows(kind_)) return rect_.rows();
  if (CountsColumns(kind_)) return rect_.columns();
  return rect_.cell_count();
}

// An index past the end is not an error: it continues below the range, or to the right for
// columns, as long as the result is on the sheet.
std::shared_ptr<Range> Range::Item(int64_t index) const {
  if (CountsRows(kind_)) return Make(Placed(rect_, index - 1, 0, 1, rect_.columns()), RangeKind::kRows);
  if (CountsColumns(kind_)) return Make(Placed(rect_, 0, index - 1, rect_.rows(), 1), RangeKind::kColumns);
  // Tested here because Placed would not always catch it: for index 0 and three columns, -1 / 3 is
  // 0 and -1 % 3 is -1, which is the cell to the left and may well exist.
  if (index < 1) RaiseExcel("Application-defined or object-defined error");
  // Cells are numbered along each row, then down. In B2:D4, index 5 gives offsets 4 / 3 = 1 and 4
  // % 3 = 1, so C3; index 10 gives 3 and 0, so B5, below the range.
  return Make(Placed(rect_, (index - 1) / rect_.columns(), (index - 1) % rect_.columns(), 1, 1));
}

// Row and column are 1-based from the top-left cell and may point outside the range: Cell(0, 0) of
// B2 is A1. The kind plays no part.
std::shared_ptr<Range> Range::Cell(int64_t row, int64_t column) const {
  return Make(Placed(rect_, row - 1, column - 1, 1, 1));
}

const automation::MemberTable<Range>& Range::Members() {
  static const automation::MemberTable<Range> table = [] {
    automation::MemberTable<Range> t;
    // Value, Value2, Formula and assignment to the default member share these handlers, so a
    // change here affects them all.
    auto get_value = [](Range& r, const CallArgs&) { return r.sheet_->ReadValue(r.rect_); };
    auto put_value = [](Range& r, const CallArgs&, const Variant& value) { r.sheet_->WriteValue(r.rect_, value); };
    t.IndexedProperty("Value", {"RangeValueDataType"}, get_value, put_value, 0);
    t.Property("Value2", get_value, put_value);
    t.Property("Formula", get_value, put_value);
    // The default member: Value without indexes, Item with them.
    t.IndexedProperty(
        "_Default", {"RowIndex", "ColumnIndex"},
        [](Range& r, const CallArgs& a) -> Variant {
          if (!a.Has(0)) return r.sheet_->ReadValue(r.rect_);
          if (!a.Has(1)) return Variant(automation::ObjectRef(r.Item(Whole(a[0]))));
          return Variant(automation::ObjectRef(r.Cell(Whole(a[0]), ColumnIndexOf(a[1]))));
        },
        put_value, 0);
    // The shown text when every cell shows the same, else Null.
    t.Property("Text", [](Range& r, const CallArgs&) -> Variant {
      // The top-left cell sets the text that the others must match. It may be empty and so missing
      // from the stored cells visited below.
      std::string first = DisplayText(r.sheet_->CellValue(r.rect_.top, r.rect_.left));
      int64_t stored = 0;
      bool same = true;
      r.sheet_->cells().ForEachIn(r.rect_, [&](int32_t, int32_t, const Variant& value) {
        ++stored;
        same = same && DisplayText(value) == first;
      });
      // Fewer stored cells than the range has means that some are empty and show nothing, which
      // matches only an empty first text. With "x" in A1 and A2 and nothing in A3, 2 < 3 and the
      // result is Null.
      if (stored < r.rect_.cell_count() && !first.empty()) same = false;
      return same ? Variant(first) : Variant::Null();
    });
    t.Method(
        "Address", {"RowAbsolute", "ColumnAbsolute", "ReferenceStyle", "External", "RelativeTo"},
        [](Range& r, const CallArgs& a) {
          return Variant(FormatAddress(r.rect_, a.Or(0, true).ToBoolean(), a.Or(1, true).ToBoolean()));
        },
        0);
    t.Property("Row", [](Range& r, const CallArgs&) { return Variant(r.rect_.top); });
    t.Property("Column", [](Range& r, const CallArgs&) { return Variant(r.rect_.left); });
    // Count has to fit a 32-bit Long; CountLarge returns a double for ranges with more cells than
    // that.
    t.Property("Count",
               [](Range& r, const CallArgs&) { return Variant(automation::ToLong32(static_cast<double>(r.Count()))); });
    t.Property("CountLarge", [](Range& r, const CallArgs&) { return Variant(static_cast<double>(r.Count())); });
    t.Method(
        "Item", {"RowIndex", "ColumnIndex"},
        [](Range& r, const CallArgs& a) {
          if (!a.Has(1)) return Variant(automation::ObjectRef(r.Item(Whole(a[0]))));
          return Variant(automation::ObjectRef(r.Cell(Whole(a[0]), ColumnIndexOf(a[1]))));
        },
        1);
    t.Method(
        "Rows", {"Index"},
        [](Range& r, const CallArgs& a) {
          // The same rectangle with another kind, so that Count and Item work by rows. Rows(2) of
          // B2:D4 is B3:D3, as wide as the range and not the sheet.
          auto rows = r.Make(r.rect_, RangeKind::kRows);
          return Variant(automation::ObjectRef(a.Has(0) ? rows->Item(Whole(a[0])) : rows));
        },
        0);
    t.Method(
        "Columns", {"Index"},
        [](Range& r, const CallArgs& a) {
          auto columns = r.Make(r.rect_, RangeKind::kColumns);
          return Variant(automation::ObjectRef(a.Has(0) ? columns->Item(ColumnIndexOf(a[0])) : columns));
        },
        0);
    t.Method(
        "Cells", {"RowIndex", "ColumnIndex"},
        [](Range& r, const CallArgs& a) {
          // Changes the kind back to cells, so that Rows(2).Cells(3) means the third cell of that
          // row and not a third row.
          auto cells = r.Make(r.rect_, RangeKind::kCells);
          if (!a.Has(0)) return Variant(automation::ObjectRef(cells));
          if (!a.Has(1)) return Variant(automation::ObjectRef(cells->Item(Whole(a[0]))));
          return Variant(automation::ObjectRef(r.Cell(Whole(a[0]), ColumnIndexOf(a[1]))));
        },
        0);
    t.Method(
        "Resize", {"RowSize", "ColumnSize"},
        [](Range& r, const CallArgs& a) {
          // A size left out keeps its present value, and the top-left cell stays where it is.
          int64_t rows = a.Has(0) ? Whole(a[0]) : r.rect_.rows();
          int64_t columns = a.Has(1) ? Whole(a[1]) : r.rect_.columns();
          return Variant(automation::ObjectRef(r.Make(Placed(r.rect_, 0, 0, rows, columns))));
        },
        0);
    t.Method(
        "Offset", {"RowOffset", "ColumnOffset"},
        [](Range& r, const CallArgs& a) {
          // Offsets may be negative. The size is kept, so the whole moved rectangle must be on the
          // sheet, not just its first cell.
          int64_t rows = a.Has(0) ? Whole(a[0]) : 0;
          int64_t columns = a.Has(1) ? Whole(a[1]) : 0;
          return Variant(
              automation::ObjectRef(r.Make(Placed(r.rect_, rows, columns, r.rect_.rows(), r.rect_.columns()))));
        },
        0);
    t.Property("CurrentRegion", [](Range& r, const CallArgs&) {
      return Variant(automation::ObjectRef(r.Make(r.sheet_->CurrentRegion(r.rect_))));
    });
    t.Property("EntireRow", [](Range& r, const CallArgs&) {
      return Variant(
          automation::ObjectRef(r.Make(CellRect::Rows(r.rect_.top, r.rect_.bottom), RangeKind::kEntireRows)));
    });
    t.Property("EntireColumn", [](Range& r, const CallArgs&) {
      return Variant(
          automation::ObjectRef(r.Make(CellRect::Columns(r.rect_.left, r.rect_.right), RangeKind::kEntireColumns)));
    });
    t.Method("AutoFit", {}, [](Range& r, const CallArgs&) {
      // The kind goes along because the rectangle alone does not say whether the script named
      // cells, columns or entire columns; Select passes it for the same reason.
      r.sheet_->AutoFit(r.rect_, r.kind_);
      return Variant(true);
    });
    t.Property(
        "Hidden", [](Range& r, const CallArgs&) { return r.sheet_->Hidden(r.rect_); },
        [](Range& r, const CallArgs&, const Variant& value) { r.sheet_->SetHidden(r.rect_, value.ToBoolean()); });
    auto select = [](Range& r, const CallArgs&) {
      r.sheet_->Select(r.rect_, r.kind_);
      return Variant(true);
    };
    t.Method("Select", {}, select);
    t.Method("Activate", {}, select);
    t.Method(
        "Insert", {"Shift", "CopyOrigin"},
        [](Range& r, const CallArgs& a) {
          // Stays empty when the script gives no direction, which leaves the choice to the
          // worksheet.
          std::optional<int32_t> shift;
          if (a.Has(0)) shift = a[0].ToLong();
          r.sheet_->Insert(r.rect_, shift);
          return Variant(true);
        },
        0);
    auto clear = [](Range& r, const CallArgs&) {
      // A default Variant is Empty, so clearing is an ordinary write over the whole rectangle and
      // takes the same path as an assignment.
      r.sheet_->WriteValue(r.rect_, Variant());
      return Variant(true);
    };
    t.Method("ClearContents", {}, clear);
    t.Method("Clear", {}, clear);
    t.Property("ColumnWidth", [](Range& r, const CallArgs&) -> Variant {
      // Every column is compared with the first, and mixed widths give Null. The standard width is
      // returned when the columns have none of their own.
      auto width = r.sheet_->ColumnWidth(r.rect_.left);
      for (int32_t column = r.rect_.left + 1; column <= r.rect_.right; ++column) {
        if (r.sheet_->ColumnWidth(column) != width) return Variant::Null();
      }
      return Variant(width.value_or(kStandardColumnWidth));
    });
    auto sheet = [](Range& r, const CallArgs&) { return Variant(automation::ObjectRef(r.sheet_)); };
    t.Property("Worksheet", sheet);
    t.Property("Parent", sheet);
    t.Property("Application",
               [](Range& r, const CallArgs&) { return Variant(automation::ObjectRef(r.sheet_->application())); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
