/*
 * Stores a table as one string per row, in which each stored cell is its text followed by
 * kCellEnd; cells beyond the last stored one read as empty, so untouched cells take no space.
 * Locate finds a cell's offsets within its row, and the methods that set, extend or clear a cell
 * edit the string there. Cell and CellRange hold only an address and go back to the Table for each
 * read or write, so objects for the same cell see the same text.
 */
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
  // Without "\n" there is nothing to convert, as a lone "\r" already is a paragraph mark.
  if (text.find('\n') == std::string_view::npos) {
    out += text;
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops the "\r" of a "\r\n" pair, whose "\n" then becomes the single mark: "a\r\nb" and
    // "a\nb" both give "a\rb".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
}

// Calls use(text) with the argument's text (CStr); text arguments are read
// in place.
template <class Use>
void WithArgumentText(const Variant& value, Use&& use) {
  if (value.IsString()) {
    use(std::string_view(value.StringRef()));
  } else {
    // The converted string is a temporary that lives only until use returns, so use must not keep
    // the view.
    use(std::string_view(value.ToString()));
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
  // Both checks come before the resize, where a negative count cast to size_t would ask for a huge
  // vector.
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

// Skips one terminator for each column before the wanted one. Writing | for kCellEnd, the row
// "a|b|" gives "b" for column 2 and empty text for columns 3 and 4. The view points into the row's
// string and is valid only until that row changes.
std::string_view Table::cell(int32_t row, int32_t column) const {
  CheckCell(row, column);
  std::string_view rest = rows_of_[static_cast<size_t>(row - 1)];
  for (int32_t before = 1; before < column; ++before) {
    const size_t end = rest.find(kCellEnd);
    if (end == std::string_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
  return rest.substr(0, std::min(rest.find(kCellEnd), rest.size()));
}

// Returns the part [start, end) of the row's string that holds the cell's text, with end at its
// terminator. If the cell is not stored, the row is padded up to it when store is true; otherwise
// both offsets are npos. With | for kCellEnd, storing column 3 of "a|" appends two terminators to
// give "a|||" and returns {3, 3}.
std::pair<size_t, size_t> Table::Locate(int32_t row, int32_t column, bool store) {
  CheckCell(row, column);
  std::string& stored = rows_of_[static_cast<size_t>(row - 1)];
  size_t start = 0;
  int32_t stored_columns = 0;
  for (size_t end; (end = stored.find(kCellEnd, start)) != std::string::npos; start = end + 1) {
    if (++stored_columns == column) return {start, end};
  }
  if (!store) return {std::string::npos, std::string::npos};
  // True only for the first write to a row, as clearing a cell leaves its terminator in place.
  if (stored.empty()) {
    const auto index = static_cast<size_t>(row - 1);
    // A little more than the row before took, so a slightly longer row
    // still fits.
    if (last_started_row_ != index) stored.reserve(rows_of_[last_started_row_].size() + 16);
    last_started_row_ = index;
  }
  stored.append(static_cast<size_t>(column - stored_columns), kCellEnd);
  return {stored.size() - 1, stored.size() - 1};
}

void Table::Insert(std::string& row, size_t at, std::string_view text) {
  if (text.find('\n') == std::string_view::npos) {
    row.insert(at, text);
    return;
  }
  row.insert(at, NormalizeParagraphMarks(text));
}

void Table::SetCell(int32_t row, int32_t column, std::string_view text) {
  // Clearing instead of storing keeps an empty text from padding the row with terminators.
  if (text.empty()) {
    ClearCell(row, column);
    return;
  }
  const auto [start, end] = Locate(row, column, true);
  std::string& stored = rows_of_[static_cast<size_t>(row - 1)];
  // The terminator at end stays, so the other cells keep their columns: setting column 1 of "a|b|"
  // to "xyz" gives "xyz|b|".
  stored.erase(start, end - start);
  Insert(stored, start, text);
}

void Table::AppendToCell(int32_t row, int32_t column, std::string_view text) {
  // Empty text stores nothing, yet an address outside the table still raises.
  if (text.empty()) return CheckCell(row, column);
  Insert(rows_of_[static_cast<size_t>(row - 1)], Locate(row, column, true).second, text);
}

void Table::PrependToCell(int32_t row, int32_t column, std::string_view text) {
  if (text.empty()) return CheckCell(row, column);
  Insert(rows_of_[static_cast<size_t>(row - 1)], Locate(row, column, true).first, text);
}

// Returns whether there was text to remove. The row is searched without padding, so clearing a
// cell that was never stored leaves the row as it is.
bool Table::ClearCell(int32_t row, int32_t column) {
  const auto [start, end] = Locate(row, column, false);
  // Has to return before the erase, because a cell that is not stored gives npos for both offsets
  // and std::string::erase throws on that position.
  if (start == end) return false;  // empty, or not stored
  rows_of_[static_cast<size_t>(row - 1)].erase(start, end - start);
  return true;
}

const MemberTable<Table>& Table::Members() {
  static const MemberTable<Table> table = [] {
    MemberTable<Table> t;
    t.Method("Cell", {"Row", "Column"}, [](Table& self, const CallArgs& a) {
      const int32_t row = a[0].ToLong();
      const int32_t column = a[1].ToLong();
      self.CheckCell(row, column);  // a cell outside the table fails here, as in Word
      // Each call makes a new Cell that shares ownership of the table, so a caller may keep the
      // cell after letting the table go.
      return Variant(std::make_shared<Cell>(std::static_pointer_cast<Table>(self.shared_from_this()), row, column));
    });
    t.Property("Rows", [](Table& self, const CallArgs&) { return Variant(std::make_shared<TableAxis>("Rows", self.rows_)); });
    t.Property("Columns",
               [](Table& self, const CallArgs&) { return Variant(std::make_shared<TableAxis>("Columns", self.columns_)); });
    return t;
  }();
  return table;
}

// range_ is built from the member table_, as the parameter has been moved from by then. This needs
// table_ to be declared before range_ in the class, since members are initialised in declaration
// order.
Cell::Cell(std::shared_ptr<Table> table, int32_t row, int32_t column)
    : table_(std::move(table)), row_(row), column_(column), range_(*table_, row, column) {}

const MemberTable<Cell>& Cell::Members() {
  static const MemberTable<Cell> table = [] {
    MemberTable<Cell> t;
    t.Property("Range", [](Cell& self, const CallArgs&) {
      // Points at the range inside the Cell but shares ownership of the Cell, so the range
      // outlives the caller's own reference to the cell.
      return Variant(automation::ObjectRef(self.shared_from_this(), &self.range_));
    });
    t.Property("RowIndex", [](Cell& self, const CallArgs&) { return Variant(self.row_); });
    t.Property("ColumnIndex", [](Cell& self, const CallArgs&) { return Variant(self.column_); });
    return t;
  }();
  return table;
}

const MemberTable<CellRange>& CellRange::Members() {
  static const MemberTable<CellRange> table = [] {
    MemberTable<CellRange> t;
    t.Property(
        "Text",
        [](CellRange& self, const CallArgs&) {
          // Copies the text so that the end-of-cell mark can be added without touching the table;
          // an empty cell reads as "\r\a", not as an empty string.
          std::string text(self.table_->cell(self.row_, self.column_));
          return Variant(text += "\r\a");
        },
        [](CellRange& self, const CallArgs&, const Variant& value) {
          WithArgumentText(value, [&](std::string_view text) { self.table_->SetCell(self.row_, self.column_, text); });
        });
    // Deleting a whole cell's range empties the cell; the cell itself stays.
    // The result is the number of units deleted, as Word counts it here.
    t.Method(
        "Delete", {"Unit", "Count"},
        [](CellRange& self, const CallArgs&) {
          // Gives 1 when the cell held text and 0 when it was already empty, whatever the length
          // of the text.
          return Variant(int32_t{self.table_->ClearCell(self.row_, self.column_) ? 1 : 0});
        },
        0);
    t.Method("InsertAfter", {"Text"}, [](CellRange& self, const CallArgs& a) {
      WithArgumentText(a[0], [&](std::string_view text) { self.table_->AppendToCell(self.row_, self.column_, text); });
      return Variant();
    });
    t.Method("InsertBefore", {"Text"}, [](CellRange& self, const CallArgs& a) {
      WithArgumentText(a[0], [&](std::string_view text) { self.table_->PrependToCell(self.row_, self.column_, text); });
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
