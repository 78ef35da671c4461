// A worksheet: its cells, hidden rows and columns, column widths, selection
// and pivot tables. Clients reach it late-bound (Name, Index, Activate,
// Range, Cells, Rows, Columns, UsedRange, PivotTables, ...); hosts and tests
// may also read it through the C++ members. Used on one thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "automation/member_table.h"
#include "platform/excel/address.h"
#include "platform/excel/cell_store.h"

namespace tw::platform::excel {

class Application;
class PivotTable;
class Range;
class Workbook;

// How a Range object counts and indexes: by cells, or by the rows or columns
// it was taken as (Rows, Columns, EntireRow, EntireColumn).
enum class RangeKind { kCells, kRows, kColumns, kEntireRows, kEntireColumns };

// Excel's constants for Range.Insert's Shift.
inline constexpr int32_t kShiftDown = -4121;
inline constexpr int32_t kShiftToRight = -4161;

// The width of a column that AutoFit has not sized, in characters.
inline constexpr double kStandardColumnWidth = 8.43;

class Worksheet : public automation::Automatable<Worksheet> {
 public:
  Worksheet(std::weak_ptr<Workbook> workbook, std::string name);

  static const automation::MemberTable<Worksheet>& Members();
  std::string_view TypeName() const override { return "Worksheet"; }

  const std::string& name() const { return name_; }
  // Renames as the Name property does: raises 1004 for a name Excel refuses
  // (see Workbook::CheckSheetName) and records sheet_renamed.
  void Rename(std::string_view new_name);
  // Null once the workbook is gone.
  std::shared_ptr<Workbook> workbook() const { return workbook_.lock(); }
  std::string workbook_name() const;
  std::shared_ptr<Application> application() const;
  // 1-based position among the workbook's sheets; 0 when detached.
  int32_t Index() const;
  // Makes this the active sheet and its workbook the active workbook.
  void Activate();

  // Direct access for hosts and tests; these record nothing.
  const automation::Variant& CellValue(int32_t row, int32_t column) const { return cells_.Get(row, column); }
  void SetCellValue(int32_t row, int32_t column, automation::Variant value);
  // The rectangle from the first to the last stored value; nullopt when empty.
  std::optional<CellRect> UsedRange() const { return cells_.Bounds(); }
  bool IsRowHidden(int32_t row) const { return hidden_rows_.count(row) != 0; }
  bool IsColumnHidden(int32_t column) const { return hidden_columns_.count(column) != 0; }
  // The width AutoFit gave a column, in characters; nullopt for the standard width.
  std::optional<double> ColumnWidth(int32_t column) const;
  const std::set<int32_t>& hidden_rows() const { return hidden_rows_; }
  const std::set<int32_t>& hidden_columns() const { return hidden_columns_; }
  const std::map<int32_t, double>& column_widths() const { return column_widths_; }
  const CellStore& cells() const { return cells_; }
  // Fills the sheet from CSV text from A1 on, typing values as Excel does
  // when it opens a CSV file (TypedInputValue); records csv_loaded.
  void FillFromCsv(std::string_view csv_text);

  // What Range members do; each raises 1004 where Excel refuses and records
  // its effect in the transcript.
  automation::Variant ReadValue(const CellRect& rect) const;
  // A scalar fills every cell; a one- or two-dimensional array writes its
  // block from the top-left cell (a single row or column repeats to fill
  // the range, cells beyond the array get "#N/A"); Empty and Null clear; a
  // Range object writes its values.
  void WriteValue(const CellRect& rect, const automation::Variant& value);
  // Whole rows or columns are inserted whatever `shift`; a partial range
  // moves its columns' cells down (kShiftDown) or its rows' cells right
  // (kShiftToRight); without `shift` a range at least as wide as tall moves down.
  void Insert(const CellRect& rect, std::optional<int32_t> shift);
  void SetHidden(const CellRect& rect, bool hidden);
  // True or False when every row (column) agrees, Null when they differ.
  automation::Variant Hidden(const CellRect& rect) const;
  // The rectangle around `rect` bounded by empty rows and columns.
  CellRect CurrentRegion(const CellRect& rect) const;
  void AutoFit(const CellRect& rect, RangeKind kind);
  // Selects the range; raises 1004 unless the sheet is the active sheet of
  // the active workbook.
  void Select(const CellRect& rect, RangeKind kind);
  const CellRect& selection() const { return selection_; }
  RangeKind selection_kind() const { return selection_kind_; }

  std::shared_ptr<Range> MakeRange(const CellRect& rect, RangeKind kind = RangeKind::kCells);
  // Range("A1"), Range("A1:B2"), Range(cell1, cell2) with addresses or Range
  // objects; raises 1004 for an address Excel does not take.
  std::shared_ptr<Range> RangeOf(const automation::Variant& cell1, const automation::Variant& cell2);

  const std::vector<std::shared_ptr<PivotTable>>& pivot_tables() const { return pivot_tables_; }
  void AddPivotTable(std::shared_ptr<PivotTable> table) { pivot_tables_.push_back(std::move(table)); }
  // Null when the sheet has no pivot table of that name (case ignored).
  std::shared_ptr<PivotTable> FindPivotTable(std::string_view name) const;
  // Stores laid-out pivot cells without recording cell writes.
  CellStore& pivot_cells() { return cells_; }

  // Marks the workbook as changed since it was saved.
  void MarkChanged();

 private:
  std::shared_ptr<Worksheet> self() { return std::static_pointer_cast<Worksheet>(shared_from_this()); }
  void InsertRows(const CellRect& rect);
  void InsertColumns(const CellRect& rect);
  void InsertCells(const CellRect& rect, int32_t shift);

  std::weak_ptr<Workbook> workbook_;
  std::string name_;
  CellStore cells_;
  std::set<int32_t> hidden_rows_;
  std::set<int32_t> hidden_columns_;
  std::map<int32_t, double> column_widths_;
  CellRect selection_ = CellRect::Cell(1, 1);
  RangeKind selection_kind_ = RangeKind::kCells;
  std::vector<std::shared_ptr<PivotTable>> pivot_tables_;
};

}  // namespace tw::platform::excel
