// Where a report's cells go: for the worksheet reports a block kept in
// memory and handed to the sheet in one assignment, so the calls into Excel
// do not grow with the rows; for the Word report the inserted table, cell
// by cell.
#pragma once

#include <cstdint>
#include <vector>

#include "automation/variant.h"
#include "outside/word.h"

namespace tw::act {

class ReportCells {
 public:
  virtual ~ReportCells() = default;
  // Writes the cell at a row and column counted from 1; row 1 is the header.
  virtual void Write(int32_t row, int32_t column, automation::Variant value) = 0;
};

// The report block: indexes 0 to R + 1 by 0 to F + 1, where index 0 of
// either stays empty so the sheet shows an empty first row and column. Each
// row keeps only the cells up to its last one written, so the block's
// memory follows the listed records and planned columns, not R and F.
class ReportBlock : public ReportCells {
 public:
  // `row_bound` is R, `field_count` F, `sheet_rows` the rows a worksheet
  // holds.
  ReportBlock(int32_t row_bound, int32_t field_count, int32_t sheet_rows);

  // Raises 9 for a cell outside the block (more records listed than the
  // bound R, or a field count grown past F), and 9 with a message naming the
  // limit when the rows in use would pass the worksheet's rows.
  void Write(int32_t row, int32_t column, automation::Variant value) override;

  // Rows 0 to rows_in_use - 1 with all F + 2 columns, lower bounds 0, as
  // the value of one range assignment; raises as Write does when they pass
  // the worksheet's rows. The rows move into the array as they are, so the
  // report is held once. Leaves the block empty.
  automation::Variant TakeArray(int32_t rows_in_use);

 private:
  // The rows in use are the empty first row, the header and the records.
  void CheckFitsSheet(int32_t rows_in_use) const;

  int32_t row_bound_;
  int32_t columns_;
  int32_t sheet_rows_;
  // By row index; a row holds its cells from column 0 to its last written
  // value that is not Empty.
  std::vector<automation::VariantRow> rows_;
  // The length of the row written last: a new row reserves as much at once,
  // so the rows of a report, alike in length, take what they hold and not
  // a doubling's slack.
  size_t last_row_length_ = 0;
};

// The Word report's table: each cell is emptied, then its text added.
class WordTableCells : public ReportCells {
 public:
  explicit WordTableCells(outside::WordTable table) : table_(std::move(table)) {}
  // Writes the value as text (CStr).
  void Write(int32_t row, int32_t column, automation::Variant value) override;

 private:
  outside::WordTable table_;
};

}  // namespace tw::act
