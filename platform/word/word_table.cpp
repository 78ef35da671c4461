#include "platform/word/word_table.h"

#include "automation/error.h"
#include "platform/word/word_errors.h"

namespace tw::platform::word {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

namespace {

void CheckCount(int32_t count, int32_t max, const char* what) {
  if (count < 1 || count > max) {
    automation::Raise(worderr::kValueOutOfRange, kErrorSource,
                      std::string("Value out of range: ") + what + " must be from 1 to " + std::to_string(max));
  }
}

}  // namespace

namespace {

// Appends `text` with its line breaks as paragraph marks.
void AppendWithParagraphMarks(std::string_view text, std::string& out) {
  if (text.find('\n') == std::string_view::npos) {
    out += text;
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
}

// The argument's text (CStr), appended as a cell keeps it; text arguments
// are read in place.
void AppendArgumentText(const Variant& value, std::string& out) {
  if (value.IsString()) {
    AppendWithParagraphMarks(value.StringRef(), out);
  } else {
    AppendWithParagraphMarks(value.ToString(), out);
  }
}

}  // namespace

std::string NormalizeParagraphMarks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  AppendWithParagraphMarks(text, result);
  return result;
}

Table::Table(int32_t rows, int32_t columns, int32_t default_behavior, int32_t auto_fit_behavior)
    : rows_(rows), columns_(columns), default_behavior_(default_behavior), auto_fit_behavior_(auto_fit_behavior) {
  CheckCount(rows, kMaxRows, "NumRows");
  CheckCount(columns, kMaxColumns, "NumColumns");
  rows_of_.resize(static_cast<size_t>(rows));
}

void Table::CheckCell(int32_t row, int32_t column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    automation::Raise(worderr::kNoSuchMember, kErrorSource,
                      "The requested member of the collection does not exist: cell (" + std::to_string(row) + ", " +
                          std::to_string(column) + ") of a table of " + std::to_string(rows_) + " rows and " +
                          std::to_string(columns_) + " columns");
  }
}

const std::string& Table::cell(int32_t row, int32_t column) const {
  static const std::string kEmptyCell;
  CheckCell(row, column);
  const std::vector<std::string>& cells = rows_of_[static_cast<size_t>(row - 1)];
  const auto index = static_cast<size_t>(column - 1);
  return index < cells.size() ? cells[index] : kEmptyCell;
}

std::string& Table::cell(int32_t row, int32_t column) {
  CheckCell(row, column);
  std::vector<std::string>& cells = rows_of_[static_cast<size_t>(row - 1)];
  const auto index = static_cast<size_t>(column - 1);
  if (index >= cells.size()) {
    if (cells.capacity() == 0) cells.reserve(last_row_length_);
    cells.resize(index + 1);
    last_row_length_ = cells.size();
  }
  return cells[index];
}

const MemberTable<Table>& Table::Members() {
  static const MemberTable<Table> table = [] {
    MemberTable<Table> t;
    t.Method("Cell", {"Row", "Column"}, [](Table& self, const CallArgs& a) {
      const int32_t row = a[0].ToLong();
      const int32_t column = a[1].ToLong();
      self.CheckCell(row, column);  // a cell outside the table fails here, as in Word
      return Variant(std::make_shared<Cell>(std::static_pointer_cast<Table>(self.shared_from_this()), row, column));
    });
    t.Property("Rows", [](Table& self, const CallArgs&) { return Variant(std::make_shared<TableAxis>("Rows", self.rows_)); });
    t.Property("Columns",
               [](Table& self, const CallArgs&) { return Variant(std::make_shared<TableAxis>("Columns", self.columns_)); });
    return t;
  }();
  return table;
}

Cell::Cell(std::shared_ptr<Table> table, int32_t row, int32_t column)
    : table_(std::move(table)), row_(row), column_(column) {}

const MemberTable<Cell>& Cell::Members() {
  static const MemberTable<Cell> table = [] {
    MemberTable<Cell> t;
    t.Property("Range", [](Cell& self, const CallArgs&) {
      return Variant(std::make_shared<CellRange>(self.table_, self.row_, self.column_));
    });
    t.Property("RowIndex", [](Cell& self, const CallArgs&) { return Variant(self.row_); });
    t.Property("ColumnIndex", [](Cell& self, const CallArgs&) { return Variant(self.column_); });
    return t;
  }();
  return table;
}

CellRange::CellRange(std::shared_ptr<Table> table, int32_t row, int32_t column)
    : table_(std::move(table)), row_(row), column_(column) {}

const MemberTable<CellRange>& CellRange::Members() {
  static const MemberTable<CellRange> table = [] {
    MemberTable<CellRange> t;
    t.Property(
        "Text", [](CellRange& self, const CallArgs&) { return Variant(self.text() + "\r\a"); },
        [](CellRange& self, const CallArgs&, const Variant& value) {
          self.text() = NormalizeParagraphMarks(value.ToString());
        });
    // Deleting a whole cell's range empties the cell; the cell itself stays.
    // The result is the number of units deleted, as Word counts it here.
    t.Method(
        "Delete", {"Unit", "Count"},
        [](CellRange& self, const CallArgs&) {
          const bool had_text = !self.text().empty();
          self.text().clear();
          return Variant(int32_t{had_text ? 1 : 0});
        },
        0);
    t.Method("InsertAfter", {"Text"}, [](CellRange& self, const CallArgs& a) {
      AppendArgumentText(a[0], self.text());
      return Variant();
    });
    t.Method("InsertBefore", {"Text"}, [](CellRange& self, const CallArgs& a) {
      self.text().insert(0, NormalizeParagraphMarks(a[0].ToString()));
      return Variant();
    });
    return t;
  }();
  return table;
}

const MemberTable<TableAxis>& TableAxis::Members() {
  static const MemberTable<TableAxis> table = [] {
    MemberTable<TableAxis> t;
    t.Property("Count", [](TableAxis& self, const CallArgs&) { return Variant(self.count_); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::word
