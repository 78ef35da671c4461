/*
 * Turns address text into rectangles and back. Each side of a colon goes through ParsePart, which
 * yields a row, a column or both, and ParseAddress decides from which of them are present whether
 * the text means a block, whole rows or whole columns. The rows and columns variants add the
 * single-part forms and refuse other shapes. Text that doesn't parse gives nullopt rather than an
 * exception.
 */
#include "platform/excel/address.h"

#include <algorithm>
#include <cctype>

namespace tw::platform::excel {

namespace {

// ParsePart never returns one with both fields empty, which ParseAddress relies on when it
// dereferences them.
struct Part {
  std::optional<int32_t> row;
  std::optional<int32_t> column;
};

std::optional<int32_t> ParseRowNumber(std::string_view digits) {
  // Seven digits are enough for kMaxRows and keep the value at 9,999,999 or less, so it can't
  // overflow before the range check.
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  int32_t value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxRows) return std::nullopt;
  return value;
}

// "[$]letters[$]digits", "[$]letters" or "[$]digits".
std::optional<Part> ParsePart(std::string_view text) {
  Part part;
  size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  size_t letters_start = i;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  if (i > letters_start) {
    part.column = ParseColumnName(text.substr(letters_start, i - letters_start));
    if (!part.column) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
  } else if (i > 0 && i == text.size()) {
    return std::nullopt;  // a lone "$"
  }
  if (i < text.size()) {
    part.row = ParseRowNumber(text.substr(i));
    if (!part.row) return std::nullopt;
  }
  if (!part.row && !part.column) return std::nullopt;
  return part;
}

// "B3:A1" arrives as 3, 2, 1, 1 and leaves as top 1, left 1, bottom 3, right 2, which is A1:B3.
CellRect Ordered(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return {std::min(top, bottom), std::min(left, right), std::max(top, bottom), std::max(left, right)};
}

}  // namespace

CellRect BoundingRect(const CellRect& a, const CellRect& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

std::optional<int32_t> ParseColumnName(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int32_t value = 0;
  for (char c : letters) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    // Letters count as digits 1 to 26 with no zero: "XFD" goes 24, then 24 * 26 + 6 = 630, then
    // 630 * 26 + 4 = 16384, the last column.
    value = value * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
  }
  if (value > kMaxColumns) return std::nullopt;
  return value;
}

std::string ColumnName(int32_t column) {
  std::string name;
  while (column > 0) {
    // Taking 1 off first maps 1..26 to A..Z. 28 gives 'B' with 1 left over, then 'A', so "AB"; 26
    // gives 'Z' and stops. Zero or less gives an empty name.
    int32_t digit = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return name;
}

std::optional<CellRect> ParseAddress(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    auto part = ParsePart(text);
    if (!part || !part->row || !part->column) return std::nullopt;
    return CellRect::Cell(*part->row, *part->column);
  }
  auto first = ParsePart(text.substr(0, colon));
  auto second = ParsePart(text.substr(colon + 1));
  if (!first || !second) return std::nullopt;
  bool first_cell = first->row && first->column;
  bool second_cell = second->row && second->column;
  if (first_cell && second_cell) return Ordered(*first->row, *first->column, *second->row, *second->column);
  // With no column on either side, both sides must have a row: "42:18" becomes rows 18 to 42
  // across the sheet.
  if (!first->column && !second->column) return Ordered(*first->row, 1, *second->row, kMaxColumns);
  if (!first->row && !second->row) return Ordered(1, *first->column, kMaxRows, *second->column);
  // Mixed shapes such as "A1:B" or "A:5" end here.
  return std::nullopt;
}

std::optional<CellRect> ParseRowsAddress(std::string_view text) {
  if (text.find(':') == std::string_view::npos) {
    auto part = ParsePart(text);
    if (!part || !part->row || part->column) return std::nullopt;
    return CellRect::Rows(*part->row, *part->row);
  }
  // The test is on the rectangle, not the spelling, so "A5:XFD7" passes as rows 5 to 7.
  auto rect = ParseAddress(text);
  if (!rect || !rect->entire_rows()) return std::nullopt;
  return rect;
}

std::optional<CellRect> ParseColumnsAddress(std::string_view text) {
  if (text.find(':') == std::string_view::npos) {
    auto part = ParsePart(text);
    if (!part || part->row || !part->column) return std::nullopt;
    return CellRect::Columns(*part->column, *part->column);
  }
  auto rect = ParseAddress(text);
  if (!rect || !rect->entire_columns()) return std::nullopt;
  return rect;
}

std::string FormatAddress(const CellRect& rect, bool row_absolute, bool column_absolute) {
  std::string row_mark = row_absolute ? "$" : "";
  std::string column_mark = column_absolute ? "$" : "";
  auto row_text = [&](int32_t row) { return row_mark + std::to_string(row); };
  auto column_text = [&](int32_t column) { return column_mark + ColumnName(column); };
  // Rows are tested first, so the whole sheet comes out as "$1:$1048576" and not as columns.
  if (rect.entire_rows()) return row_text(rect.top) + ":" + row_text(rect.bottom);
  if (rect.entire_columns()) return column_text(rect.left) + ":" + column_text(rect.right);
  std::string first = column_text(rect.left) + row_text(rect.top);
  if (rect.single_cell()) return first;
  return first + ":" + column_text(rect.right) + row_text(rect.bottom);
}

}  // namespace tw::platform::excel
