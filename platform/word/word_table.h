// A Word table and the objects reached through it: Cell(r, c), its Range,
// and the Rows and Columns collections. Each row keeps its cells only up to
// the last one written, so a large table inserted empty and filled a cell
// at a time costs what its written cells hold, and no more per cell than a
// small one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"

namespace tw::platform::word {

class Table : public automation::Automatable<Table> {
 public:
  // Word's largest column count; rows are limited only to keep a mistaken
  // count from taking all memory.
  static constexpr int32_t kMaxColumns = 63;
  static constexpr int32_t kMaxRows = 1 << 20;

  // Raises Word's 4608 (value out of range) for counts outside 1..max.
  Table(int32_t rows, int32_t columns, int32_t default_behavior, int32_t auto_fit_behavior);

  static const automation::MemberTable<Table>& Members();
  std::string_view TypeName() const override { return "Table"; }

  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  int32_t default_behavior() const { return default_behavior_; }
  int32_t auto_fit_behavior() const { return auto_fit_behavior_; }

  // The text of a cell, 1-based; raises Word's 5941 (no such member of the
  // collection) outside the table.
  const std::string& cell(int32_t row, int32_t column) const;
  std::string& cell(int32_t row, int32_t column);

 private:
  void CheckCell(int32_t row, int32_t column) const;

  int32_t rows_;
  int32_t columns_;
  int32_t default_behavior_;
  int32_t auto_fit_behavior_;
  // By row; a row's cells from column 1 to the last one written.
  std::vector<std::vector<std::string>> rows_of_;
  // A row written for the first time reserves as many cells as the row
  // before it took: the rows of one table are alike.
  size_t last_row_length_ = 0;
};

// Table.Cell(row, column).
class Cell : public automation::Automatable<Cell> {
 public:
  Cell(std::shared_ptr<Table> table, int32_t row, int32_t column);
  static const automation::MemberTable<Cell>& Members();
  std::string_view TypeName() const override { return "Cell"; }

 private:
  std::shared_ptr<Table> table_;
  int32_t row_, column_;
};

// Cell.Range: the cell's text. Text reads as Word gives it, with the
// end-of-cell mark "\r\a" after the cell's own text.
class CellRange : public automation::Automatable<CellRange> {
 public:
  CellRange(std::shared_ptr<Table> table, int32_t row, int32_t column);
  static const automation::MemberTable<CellRange>& Members();
  std::string_view TypeName() const override { return "Range"; }

 private:
  std::string& text() { return table_->cell(row_, column_); }

  std::shared_ptr<Table> table_;
  int32_t row_, column_;
};

// Table.Rows and Table.Columns: only their Count is answered.
class TableAxis : public automation::Automatable<TableAxis> {
 public:
  TableAxis(std::string_view type_name, int32_t count) : type_name_(type_name), count_(count) {}
  static const automation::MemberTable<TableAxis>& Members();
  std::string_view TypeName() const override { return type_name_; }

 private:
  std::string_view type_name_;
  int32_t count_;
};

// Cell text as Word stores it: line breaks of any kind become paragraph
// marks ("\r").
std::string NormalizeParagraphMarks(std::string_view text);

}  // namespace tw::platform::word
