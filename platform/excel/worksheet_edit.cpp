// The Range operations on a worksheet's cells: values, insertion, hiding,
// the current region, AutoFit and selection.
#include <algorithm>
#include <cmath>

#include "automation/error.h"
#include "automation/unicode.h"
#include "platform/excel/application.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/pivot_table.h"
#include "platform/excel/range.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::Variant;

namespace {

// Reading more cells than this at once fails as Excel runs out of memory.
constexpr int64_t kMaxReadCells = 50'000'000;

// Moves every key from `at` on by `count`.
template <class Keys>
void ShiftKeys(Keys& keys, int32_t at, int32_t count) {
  // Shifted nodes wait in a second container because they could collide with keys not moved yet.
  // With keys 3 and 4 moved by 1, putting 4 straight back would meet the old 4; gathered first,
  // they become 4 and 5.
  Keys moved;
  for (auto it = keys.lower_bound(at); it != keys.end();) {
    // The iterator steps on before its node is extracted, since extracting invalidates iterators
    // to that node.
    auto node = keys.extract(it++);
    // Map nodes offer key() and set nodes value(), so one template serves both the column widths
    // and the hidden flags.
    if constexpr (requires { node.key(); }) {
      node.key() += count;
    } else {
      node.value() += count;
    }
    moved.insert(std::move(node));
  }
  // No key can clash here: those left behind are below `at`, and the moved ones are at least `at`
  // plus `count`.
  keys.merge(moved);
}

[[noreturn]] void RaiseDataLoss() {
  RaiseExcel("To prevent possible loss of data, Microsoft Excel cannot shift nonblank cells off of the worksheet.");
}

// Looks at the whole array before any cell is written, so a nested array or an object raises while
// the sheet is still unchanged. Elements that would fall outside the range are checked too.
void CheckCellValues(const automation::SafeArray& array) {
  for (int32_t row = 0; row < array.rows(); ++row) {
    for (const Variant& element : array.StoredRow(row)) {
      if (element.IsObject() || element.IsArray()) {
        automation::Raise(automation::vberr::kTypeMismatch, std::string(kExcelSource), "Type mismatch");
      }
    }
  }
}

// An array handed over whole (no one else holds it) whose rows land from
// column A, one array row per sheet row, covering the range's width.
bool RowsCanBeTaken(const automation::SafeArray& array, const CellRect& rect) {
  // An adopted row starts at column A, hence left == 1. The array must be at least as large as the
  // range, because missing cells need "#N/A". A single row or column that repeats is ruled out,
  // since a row can be moved out just once: a 1x3 array for A1:C5 is copied cell by cell instead.
  return rect.left == 1 && array.rows() >= rect.rows() && array.columns() >= rect.columns() &&
         (array.rows() > 1 || rect.rows() == 1) && (array.columns() > 1 || rect.columns() == 1);
}

}  // namespace

Variant Worksheet::ReadValue(const CellRect& rect) const {
  if (rect.single_cell()) return cells_.Get(rect.top, rect.left);
  // Tested before the array is built. The limit itself still passes: 10,000 rows by 5,000 columns
  // is exactly 50,000,000 cells.
  if (rect.cell_count() > kMaxReadCells) automation::Raise(7, std::string(kExcelSource), "Out of memory");
  return automation::MakeArray(cells_.Read(rect));
}

void Worksheet::WriteValue(const CellRect& rect, const Variant& value) {
  if (value.IsObject()) {
    auto source = std::dynamic_pointer_cast<Range>(value.ToObject());
    if (!source) RaiseExcel("Application-defined or object-defined error");
    // The source is read in full before writing starts, so the two ranges may overlap. The inner
    // call marks the change and records the event, hence the return right after it.
    Variant source_value = source->sheet()->ReadValue(source->rect());
    WriteValue(rect, source_value);
    return;
  }
  if (value.IsArray()) {
    const automation::SafeArray& array = value.ArrayValue();
    CheckCellValues(array);
    int32_t rows = array.rows();
    int32_t columns = array.columns();
    // Takes inclusive row offsets within the range. The callback's r counts from `first`, so
    // adding the two gives the array row.
    auto write_rows = [&](int32_t first, int32_t last) {
      cells_.Write({rect.top + first, rect.left, rect.top + last, rect.right}, [&](int32_t r, int32_t c) -> Variant {
        int32_t ar = rows == 1 ? 0 : first + r;
        int32_t ac = columns == 1 ? 0 : c;
        // A 1x2 array written to a 3x3 range repeats its row three times and puts "#N/A" in the
        // third column.
        if (ar >= rows || ac >= columns) return Variant("#N/A");
        const automation::VariantRow& stored = array.StoredRow(ar);
        // A stored row may be shorter than the array's column count; the cells it lacks become
        // Empty, not "#N/A".
        return static_cast<size_t>(ac) < stored.size() ? StoredValue(stored[static_cast<size_t>(ac)]) : Variant();
      });
    };
    // Rows can be moved out of the array although `value` is const, so a caller handing over the
    // sole reference should treat the array as used up.
    automation::SafeArray* handed = value.SoleArray();
    if (handed && RowsCanBeTaken(*handed, rect)) {
      // A large report block arrives this way: its rows become the sheet's
      // rows without a second copy. Rows already holding cells are merged
      // cell by cell as usual.
      for (int32_t r = 0; r < rect.rows(); ++r) {
        if (cells_.HasRow(rect.top + r)) {
          // Array row r is still in place here, because each pass takes no row but its own.
          write_rows(r, r);
          continue;
        }
        automation::VariantRow taken = handed->TakeRow(r);
        // Cuts off what lies beyond the range, so a five-column array written to A1:C9 does not
        // spill into D and E.
        if (taken.size() > static_cast<size_t>(rect.columns())) taken.resize(static_cast<size_t>(rect.columns()));
        for (Variant& cell : taken) MakeStored(cell);
        cells_.AdoptRow(rect.top + r, std::move(taken));
      }
    } else {
      write_rows(0, rect.rows() - 1);
    }
  } else {
    Variant stored = StoredValue(value);
    // Empty values clear the cells instead of being written to them. Null ends up here as well,
    // once StoredValue has converted it.
    if (stored.IsEmpty()) {
      cells_.Clear(rect);
    } else {
      cells_.Write(rect, [&](int32_t, int32_t) { return stored; });
    }
  }
  MarkChanged();
  // One event covers the whole block. It comes after the writing because its fields are read back
  // from the cells.
  auto& event = RecordSheetEvent("cells_written", *this);
  AddBlockFields(event, cells_, rect);
}

void Worksheet::Insert(const CellRect& rect, std::optional<int32_t> shift) {
  // Whole rows are tested first, so a range covering the entire sheet is handled as rows.
  if (rect.entire_rows()) {
    InsertRows(rect);
  } else if (rect.entire_columns()) {
    InsertColumns(rect);
  } else {
    // Without a shift, 2 rows by 3 columns moves down, 3 rows by 1 column moves right, and a
    // square moves down.
    InsertCells(rect, shift.value_or(rect.columns() >= rect.rows() ? kShiftDown : kShiftToRight));
  }
  MarkChanged();
}

void Worksheet::InsertRows(const CellRect& rect) {
  int32_t count = rect.rows();
  // The last `count` rows would be pushed off the sheet, so they must be empty. Testing this first
  // means a refused insert has moved nothing.
  if (cells_.AnyIn(CellRect::Rows(kMaxRows - count + 1, kMaxRows))) RaiseDataLoss();
  cells_.InsertRows(rect.top, count);
  // Hidden flags and pivot tables must move by the same amount as the cells to stay with their
  // rows. Inserting 2 rows at row 5 turns hidden row 7 into 9 and leaves row 4 alone; the new rows
  // are visible.
  ShiftKeys(hidden_rows_, rect.top, count);
  for (const auto& table : pivot_tables_) table->MoveDown(rect.top, count);
  auto& event = RecordSheetEvent("rows_inserted", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("count", Variant(count));
}

void Worksheet::InsertColumns(const CellRect& rect) {
  int32_t count = rect.columns();
  if (cells_.AnyIn(CellRect::Columns(kMaxColumns - count + 1, kMaxColumns))) RaiseDataLoss();
  // The rectangle spans the full height, so whole columns move. Hidden flags and AutoFit widths
  // follow below, and the inserted columns start visible at the standard width.
  cells_.ShiftRight({1, rect.left, kMaxRows, rect.right});
  ShiftKeys(hidden_columns_, rect.left, count);
  ShiftKeys(column_widths_, rect.left, count);
  auto& event = RecordSheetEvent("columns_inserted", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("count", Variant(count));
}

void Worksheet::InsertCells(const CellRect& rect, int32_t shift) {
  if (shift == kShiftDown) {
    // Only the range's own columns are tested, as cells elsewhere stay put. Hidden flags and
    // widths belong to whole rows and columns, so a partial insert leaves them alone.
    if (cells_.AnyIn({kMaxRows - rect.rows() + 1, rect.left, kMaxRows, rect.right})) RaiseDataLoss();
    cells_.ShiftDown(rect);
  } else if (shift == kShiftToRight) {
    if (cells_.AnyIn({rect.top, kMaxColumns - rect.columns() + 1, rect.bottom, kMaxColumns})) RaiseDataLoss();
    cells_.ShiftRight(rect);
  } else {
    RaiseMethodFailed("Insert", "Range");
  }
  auto& event = RecordSheetEvent("cells_inserted", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("shift", Variant(shift == kShiftDown ? "down" : "right"));
}

void Worksheet::SetHidden(const CellRect& rect, bool hidden) {
  bool rows = rect.entire_rows();
  if (!rows && !rect.entire_columns()) RaiseUnableToSet("Hidden", "Range");
  auto& flags = rows ? hidden_rows_ : hidden_columns_;
  int32_t first = rows ? rect.top : rect.left;
  int32_t last = rows ? rect.bottom : rect.right;
  if (hidden) {
    // The end hint speeds up ascending inserts. A set ignores duplicates, so hiding rows that are
    // already hidden is harmless.
    for (int32_t i = first; i <= last; ++i) flags.insert(flags.end(), i);
  } else {
    // Removes both ends inclusively: showing rows 3 to 5 with 2, 4 and 6 hidden leaves 2 and 6.
    flags.erase(flags.lower_bound(first), flags.upper_bound(last));
  }
  MarkChanged();
  auto& event = RecordSheetEvent(rows ? "rows_hidden" : "columns_hidden", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("hidden", Variant(hidden));
}

Variant Worksheet::Hidden(const CellRect& rect) const {
  bool rows = rect.entire_rows();
  if (!rows && !rect.entire_columns()) RaiseUnableToGet("Hidden", "Range");
  const auto& flags = rows ? hidden_rows_ : hidden_columns_;
  int32_t first = rows ? rect.top : rect.left;
  int32_t last = rows ? rect.bottom : rect.right;
  // The set holds each hidden index once, so the number of entries in the span is the number
  // hidden. For rows 3 to 5, three entries give True, none gives False, and row 4 alone gives
  // Null.
  auto hidden = std::distance(flags.lower_bound(first), flags.upper_bound(last));
  if (hidden == 0) return Variant(false);
  if (hidden == last - first + 1) return Variant(true);
  return Variant::Null();
}

CellRect Worksheet::CurrentRegion(const CellRect& start) const {
  CellRect region = start;
  // Grows the region while the ring of cells around it holds a value; a
  // value touching a corner diagonally counts. Each side grows as far as it
  // can before the other sides are looked at again, so a tall region costs
  // O(cells) rather than O(rows squared).
  auto ring_left = [&] { return std::max(region.left - 1, 1); };
  auto ring_right = [&] { return std::min(region.right + 1, kMaxColumns); };
  bool grown = true;
  // Repeats until a full pass adds nothing, since growth on one side can bring new cells into
  // another side's ring. From A1 with a value in B2, row 2 joins through the diagonal, then column
  // B, and an empty second pass ends with A1:B2. The sheet's edges bound the growth.
  while (grown) {
    grown = false;
    while (region.bottom < kMaxRows &&
           cells_.AnyIn({region.bottom + 1, ring_left(), region.bottom + 1, ring_right()})) {
      ++region.bottom;
      grown = true;
    }
    while (region.top > 1 && cells_.AnyIn({region.top - 1, ring_left(), region.top - 1, ring_right()})) {
      --region.top;
      grown = true;
    }
    // Taken after the vertical growth and fixed for both loops below, which change just the
    // columns.
    int32_t ring_top = std::max(region.top - 1, 1);
    int32_t ring_bottom = std::min(region.bottom + 1, kMaxRows);
    while (region.right < kMaxColumns && cells_.AnyIn({ring_top, region.right + 1, ring_bottom, region.right + 1})) {
      ++region.right;
      grown = true;
    }
    while (region.left > 1 && cells_.AnyIn({ring_top, region.left - 1, ring_bottom, region.left - 1})) {
      --region.left;
      grown = true;
    }
  }
  return region;
}

void Worksheet::AutoFit(const CellRect& rect, RangeKind kind) {
  // The way the range was taken decides first; the shape counts only for a plain cell range. One
  // that spans whole rows and whole columns at once, or neither, is refused.
  bool columns = kind == RangeKind::kColumns || kind == RangeKind::kEntireColumns ||
                 (kind == RangeKind::kCells && rect.entire_columns() && !rect.entire_rows());
  bool rows = kind == RangeKind::kRows || kind == RangeKind::kEntireRows ||
              (kind == RangeKind::kCells && rect.entire_rows() && !rect.entire_columns());
  if (!columns && !rows) RaiseMethodFailed("AutoFit", "Range");
  if (columns) {
    // Widest text of each column over the whole sheet, in characters.
    CellRect span = CellRect::Columns(rect.left, rect.right);
    std::map<int32_t, size_t> widest;
    cells_.ForEachIn(span, [&](int32_t, int32_t column, const Variant& value) {
      size_t& width = widest[column];
      width = std::max(width, automation::Utf16Length(DisplayText(value)));
    });
    // Old widths go first, so a column that no longer holds values falls back to the standard
    // width.
    column_widths_.erase(column_widths_.lower_bound(rect.left), column_widths_.upper_bound(rect.right));
    for (const auto& [column, characters] : widest) {
      // Ten characters give 10.71, rounded to two decimals, and 300 characters are capped at 255.
      column_widths_[column] = std::min(255.0, std::round((static_cast<double>(characters) + 0.71) * 100) / 100);
    }
    MarkChanged();
  }
  // The sheet keeps no row heights, so fitting rows leaves nothing but this event.
  auto& event = RecordSheetEvent("autofit", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("target", Variant(columns ? "columns" : "rows"));
}

void Worksheet::Select(const CellRect& rect, RangeKind kind) {
  auto book = workbook();
  auto app = book ? book->application() : nullptr;
  // The sheet must be active in its book and the book active in the application, so a script has
  // to activate both before selecting.
  if (!book || book->active_sheet().get() != this || !app || app->active_workbook() != book) {
    RaiseMethodFailed("Select", "Range");
  }
  // Selecting does not count as a change, so the saved flag stays as it was.
  selection_ = rect;
  selection_kind_ = kind;
  auto& event = RecordSheetEvent("selection", *this);
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
}

}  // namespace tw::platform::excel
