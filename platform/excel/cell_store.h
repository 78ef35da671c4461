// The cells of one worksheet, stored sparsely: only rows that hold a value
// exist, each as a dense run of cells from column 1 to its last value. Block
// reads and writes cost O(cells of the block) plus a look-up per row;
// inserting rows costs O(rows below the insertion point).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "automation/variant.h"
#include "platform/excel/address.h"

namespace tw::platform::excel {

class CellStore {
 public:
  using Row = automation::VariantRow;  // index 0 is column 1

  // The cell's value; Empty when nothing is stored there.
  const automation::Variant& Get(int32_t row, int32_t column) const;
  // Stores a value as it is (see StoredValue); Empty clears the cell.
  void Set(int32_t row, int32_t column, automation::Variant value);
  // Stores value_of(row offset, column offset) in every cell of `rect`.
  template <class ValueOf>
  void Write(const CellRect& rect, ValueOf&& value_of);
  void Clear(const CellRect& rect);
  // True when row `row` holds any value.
  bool HasRow(int32_t row) const { return rows_.count(row) != 0; }
  // Makes `cells` (values as StoredValue gives them, column 1 first) the
  // row `row`, which must hold no value yet; taken without a copy.
  void AdoptRow(int32_t row, Row cells);

  // The block's values, rows by columns, lower bounds 1.
  automation::SafeArray Read(const CellRect& rect) const;
  // True when any cell of `rect` holds a value.
  bool AnyIn(const CellRect& rect) const;
  // The smallest rectangle holding every value; nullopt when the sheet is empty.
  std::optional<CellRect> Bounds() const;
  // Calls visit(row, column, value) for every stored value in `rect`, row by row.
  template <class Visit>
  void ForEachIn(const CellRect& rect, Visit&& visit) const;

  // Moves every row from `row` on down by `count` rows; the rows that open up
  // are empty. The caller makes sure nothing passes the last row.
  void InsertRows(int32_t row, int32_t count);
  // Moves the cells of columns rect.left..rect.right from rect.top on down by
  // rect.rows(); other columns stay.
  void ShiftDown(const CellRect& rect);
  // Moves the cells of rows rect.top..rect.bottom from rect.left on right by
  // rect.columns(); other rows stay.
  void ShiftRight(const CellRect& rect);

  size_t stored_rows() const { return rows_.size(); }

 private:
  // The rows by number; its nodes are held in row storage too.
  using RowMap = std::map<int32_t, Row, std::less<int32_t>, automation::RowAllocator<std::pair<const int32_t, Row>>>;

  static void Trim(Row& row);
  void EraseIfEmpty(RowMap::iterator it);

  RowMap rows_;
};

template <class ValueOf>
void CellStore::Write(const CellRect& rect, ValueOf&& value_of) {
  auto hint = rows_.lower_bound(rect.top);
  for (int32_t r = rect.top; r <= rect.bottom; ++r) {
    while (hint != rows_.end() && hint->first < r) ++hint;
    auto it = (hint != rows_.end() && hint->first == r) ? hint : rows_.emplace_hint(hint, r, Row());
    Row& cells = it->second;
    for (int32_t c = rect.left; c <= rect.right; ++c) {
      automation::Variant value = value_of(r - rect.top, c - rect.left);
      if (value.IsEmpty() && static_cast<size_t>(c) > cells.size()) continue;
      if (static_cast<size_t>(c) > cells.size()) cells.resize(static_cast<size_t>(c));
      cells[static_cast<size_t>(c) - 1] = std::move(value);
    }
    Trim(cells);
    hint = std::next(it);
    EraseIfEmpty(it);
  }
}

template <class Visit>
void CellStore::ForEachIn(const CellRect& rect, Visit&& visit) const {
  for (auto it = rows_.lower_bound(rect.top); it != rows_.end() && it->first <= rect.bottom; ++it) {
    const Row& cells = it->second;
    size_t end = std::min(cells.size(), static_cast<size_t>(rect.right));
    for (size_t i = static_cast<size_t>(rect.left) - 1; i < end; ++i) {
      if (!cells[i].IsEmpty()) visit(it->first, static_cast<int32_t>(i + 1), cells[i]);
    }
  }
}

}  // namespace tw::platform::excel
