// Excel's Range: a rectangle of cells on one worksheet, reached late-bound.
// The object is a light handle; the cells live in the worksheet.
#pragma once

#include <memory>

#include "automation/member_table.h"
#include "platform/excel/address.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

class Range : public automation::Automatable<Range> {
 public:
  Range(std::shared_ptr<Worksheet> sheet, CellRect rect, RangeKind kind);

  static const automation::MemberTable<Range>& Members();
  std::string_view TypeName() const override { return "Range"; }

  const std::shared_ptr<Worksheet>& sheet() const { return sheet_; }
  const CellRect& rect() const { return rect_; }
  RangeKind kind() const { return kind_; }

  // Count: rows for a range taken as Rows, columns for Columns, else cells.
  int64_t Count() const;
  // The n-th (1-based) row, column or cell, as Item(n) gives it.
  std::shared_ptr<Range> Item(int64_t index) const;
  // Cells(row, column) relative to the top-left cell; either may lie outside
  // the range, not outside the sheet (1004).
  std::shared_ptr<Range> Cell(int64_t row, int64_t column) const;

 private:
  std::shared_ptr<Range> Make(const CellRect& rect, RangeKind kind = RangeKind::kCells) const;

  std::shared_ptr<Worksheet> sheet_;
  CellRect rect_;
  RangeKind kind_;
};

// A column index as Cells takes it: a number or column letters ("D").
int64_t ColumnIndexOf(const automation::Variant& index);

}  // namespace tw::platform::excel
