// A1-style cell addresses: parsing the texts clients pass to Range, Rows and
// Columns, and formatting them back as Range.Address does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::platform::excel {

inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxColumns = 16384;

// A rectangle of cells, 1-based and inclusive on every side.
struct CellRect {
  int32_t top = 1;
  int32_t left = 1;
  int32_t bottom = 1;
  int32_t right = 1;

  static CellRect Cell(int32_t row, int32_t column) { return {row, column, row, column}; }
  static CellRect Rows(int32_t first, int32_t last) { return {first, 1, last, kMaxColumns}; }
  static CellRect Columns(int32_t first, int32_t last) { return {1, first, kMaxRows, last}; }
  static CellRect WholeSheet() { return {1, 1, kMaxRows, kMaxColumns}; }

  int32_t rows() const { return bottom - top + 1; }
  int32_t columns() const { return right - left + 1; }
  int64_t cell_count() const { return int64_t{rows()} * columns(); }
  bool entire_rows() const { return left == 1 && right == kMaxColumns; }
  bool entire_columns() const { return top == 1 && bottom == kMaxRows; }
  bool single_cell() const { return top == bottom && left == right; }
  bool Contains(int32_t row, int32_t column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  // True when the rectangle is well formed and lies on the sheet.
  bool OnSheet() const {
    return top >= 1 && left >= 1 && top <= bottom && left <= right && bottom <= kMaxRows && right <= kMaxColumns;
  }

  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The smallest rectangle holding both.
CellRect BoundingRect(const CellRect& a, const CellRect& b);

// "A" -> 1, "xfd" -> 16384 (either letter case); nullopt for anything else
// or a column beyond the sheet.
std::optional<int32_t> ParseColumnName(std::string_view letters);

// 1 -> "A", 27 -> "AA".
std::string ColumnName(int32_t column);

// One cell ("D13", "$B$2"), a block ("A1:B2", corners in any order), whole
// rows ("18:18", "$18:$42") or whole columns ("A:C"). Letters in either case,
// "$" before either part. nullopt for anything else, including addresses
// beyond the sheet's 1,048,576 rows and 16,384 columns.
std::optional<CellRect> ParseAddress(std::string_view text);

// Row text as Rows takes it: "18", "18:42" (also with "$").
std::optional<CellRect> ParseRowsAddress(std::string_view text);

// Column text as Columns takes it: "B", "A:C".
std::optional<CellRect> ParseColumnsAddress(std::string_view text);

// As Range.Address gives it: "$A$1", "$A$1:$B$2", whole rows "$18:$18",
// whole columns "$A:$C"; without "$" on rows or columns when asked.
std::string FormatAddress(const CellRect& rect, bool row_absolute = true, bool column_absolute = true);

}  // namespace tw::platform::excel
