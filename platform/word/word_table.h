// A Word table and the objects reached through it: Cell(r, c), its Range,
// and the Rows and Columns collections. Each row keeps the text of its cells
// up to the last one written in one string, so a large table inserted empty
// and filled a cell at a time costs what its written cells hold, and about
// one small allocation per row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

  // Cell positions are 1-based; each of these raises Word's 5941 (no such
  // member of the collection) outside the table. Text put into a cell has
  // its line breaks made paragraph marks ("\r"), as Word stores it.
  std::string_view cell(int32_t row, int32_t column) const;
  void SetCell(int32_t row, int32_t column, std::string_view text);
  void AppendToCell(int32_t row, int32_t column, std::string_view text);
  void PrependToCell(int32_t row, int32_t column, std::string_view text);
  // Empties the cell; true when it held text.
  bool ClearCell(int32_t row, int32_t column);

  // Calls visit(text) with each cell of a row (1-based, within the table),
  // from column 1 to columns(): one pass over the row.
  template <class Visit>
  void ForEachCellOfRow(int32_t row, Visit&& visit) const {
    std::string_view rest = rows_of_[static_cast<size_t>(row - 1)];
    int32_t column = 0;
    for (size_t end; (end = rest.find(kCellEnd)) != std::string_view::npos; rest.remove_prefix(end + 1), ++column) {
      visit(rest.substr(0, end));
    }
    for (; column < columns_; ++column) visit(std::string_view());
  }

 private:
  // Each stored cell of a row is followed by kCellEnd, never part of a
  // cell's text (line breaks are stored as paragraph marks).
  static constexpr char kCellEnd = '\n';
  void CheckCell(int32_t row, int32_t column) const;
  // Where the cell's text lies in its row's string: [first, second). A
  // column past the stored ones is first stored (empty) when `store` is
  // set, else reported as npos.
  std::pair<size_t, size_t> Locate(int32_t row, int32_t column, bool store);
  // Puts `text`, with paragraph marks for line breaks, at `at` in the row.
  static void Insert(std::string& row, size_t at, std::string_view text);

  int32_t rows_;
  int32_t columns_;
  int32_t default_behavior_;
  int32_t auto_fit_behavior_;
  // By row: the cells from column 1 to the last one written, each followed
  // by kCellEnd; the columns after them are empty.
  std::vector<std::string> rows_of_;
  // A row written for the first time reserves what the row first written
  // before it holds by then: the rows of one table are alike.
  size_t last_started_row_ = 0;
};

// Cell.Range: the cell's text. Text reads as Word gives it, with the
// end-of-cell mark "\r\a" after the cell's own text. It lives inside its
// Cell and is handed out sharing the Cell's ownership, so it costs no object
// of its own and keeps the Cell, and so the table, alive.
class CellRange : public automation::Automatable<CellRange> {
 public:
  CellRange(Table& table, int32_t row, int32_t column) : table_(&table), row_(row), column_(column) {}
  static const automation::MemberTable<CellRange>& Members();
  std::string_view TypeName() const override { return "Range"; }

 private:
  Table* table_;
  int32_t row_, column_;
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
  CellRange range_;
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
