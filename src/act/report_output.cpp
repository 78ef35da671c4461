/*
 * Takes a report's cells one at a time and either keeps them as rows in memory until they are
 * handed over as one array, or puts them straight into a Word table. In the block, Write adds rows
 * as they are reached, CheckFitsSheet stops it at the worksheet's limit, and TakeArray ends the
 * filling by moving the rows out.
 */
#include "act/report_output.h"

#include <algorithm>

#include "automation/error.h"
#include "system/large_pages.h"

namespace tw::act {

namespace {

using automation::kComponentErrorSource;

}  // namespace

// A negative field count is taken as 0, which leaves 2 columns. With a row bound of 100 the
// reserve is 102 rows, or the sheet's row count if that is smaller, since Write refuses rows past
// it.
ReportBlock::ReportBlock(int32_t row_bound, int32_t field_count, int32_t sheet_rows)
    : row_bound_(row_bound), columns_(std::max(field_count, 0) + 2), sheet_rows_(sheet_rows) {
  // Room for every row the block may hold, reserved once: growing by
  // doubling would move the rows written so far several times. Pages of
  // the reserve that no row reaches are never touched.
  rows_.reserve(static_cast<size_t>(std::clamp(int64_t{row_bound} + 2, int64_t{0}, int64_t{std::max(sheet_rows, 0)})));
  system::PreferLargePages(rows_);
}

void ReportBlock::Write(int32_t row, int32_t column, automation::Variant value) {
  // The sum is made in 64 bits because adding 1 to a bound at the int32_t maximum would overflow.
  if (row < 0 || column < 0 || column >= columns_ || int64_t{row} > int64_t{row_bound_} + 1) {
    automation::Raise(automation::vberr::kSubscriptOutOfRange, kComponentErrorSource,
                      "The report's cell at row " + std::to_string(row) + ", column " + std::to_string(column) +
                          " lies outside its block of rows 0 to " + std::to_string(int64_t{row_bound_} + 1) +
                          " and columns 0 to " + std::to_string(columns_ - 1) +
                          ": ACT! listed more than it counted");
  }
  // Rows count from 0, so writing at index 4 means 5 rows are in use.
  CheckFitsSheet(row + 1);
  if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
  automation::VariantRow& cells = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= cells.size()) {
    // An Empty cell past the row's end is what the row already shows.
    if (value.IsEmpty()) return;
    // Only a row without storage takes the previous row's length as its guess.
    if (cells.capacity() == 0) cells.reserve(last_row_length_);
    cells.resize(static_cast<size_t>(column) + 1);
    last_row_length_ = cells.size();
  }
  cells[static_cast<size_t>(column)] = std::move(value);
}

void ReportBlock::CheckFitsSheet(int32_t rows_in_use) const {
  if (rows_in_use <= sheet_rows_) return;
  automation::Raise(automation::vberr::kSubscriptOutOfRange, kComponentErrorSource,
                    "The report has more rows than a worksheet holds (" + std::to_string(sheet_rows_) +
                        "), so none was written; choose a shorter date range or a narrower text");
}

automation::Variant ReportBlock::TakeArray(int32_t rows_in_use) {
  CheckFitsSheet(rows_in_use);
  // This cuts or extends the block to exactly the rows in use; a negative count gives none.
  rows_.resize(static_cast<size_t>(std::max(rows_in_use, 0)));
  for (automation::VariantRow& cells : rows_) {
    while (!cells.empty() && cells.back().IsEmpty()) cells.pop_back();
  }
  std::vector<automation::VariantRow> rows = std::move(rows_);
  rows_.clear();
  last_row_length_ = 0;
  return automation::MakeArray(automation::SafeArray::FromRows(std::move(rows), columns_, 0, 0));
}

void WordTableCells::Write(int32_t row, int32_t column, automation::Variant value) {
  const outside::WordRange cell = table_.CellRange(row, column);
  // Emptying the cell first makes a second write replace the text instead of adding to it.
  cell.Delete();
  cell.InsertAfter(value.ToString());
}

}  // namespace tw::act
