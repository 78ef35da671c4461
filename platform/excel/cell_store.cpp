/*
 * Keeps a worksheet's values in a map from row number to a run of cells. Two rules hold between
 * calls: a stored row ends in a non-empty cell, and a row without values isn't in the map. Changes
 * restore them with Trim and EraseIfEmpty, and HasRow, Bounds and the range loops depend on them.
 */
#include "platform/excel/cell_store.h"

#include <algorithm>

namespace tw::platform::excel {

using automation::Variant;

namespace {
// Get returns a reference, so blank cells need an object that outlives the call.
const Variant kEmpty;
}

const Variant& CellStore::Get(int32_t row, int32_t column) const {
  auto it = rows_.find(row);
  if (it == rows_.end() || static_cast<size_t>(column) > it->second.size()) return kEmpty;
  return it->second[static_cast<size_t>(column) - 1];
}

// Going through Write keeps both row rules: an Empty value for a missing row adds the row and
// erases it again.
void CellStore::Set(int32_t row, int32_t column, Variant value) {
  Write(CellRect::Cell(row, column), [&](int32_t, int32_t) { return value; });
}

void CellStore::Clear(const CellRect& rect) {
  for (auto it = rows_.lower_bound(rect.top); it != rows_.end() && it->first <= rect.bottom;) {
    Row& cells = it->second;
    size_t end = std::min(cells.size(), static_cast<size_t>(rect.right));
    for (size_t i = static_cast<size_t>(rect.left) - 1; i < end; ++i) cells[i] = Variant();
    Trim(cells);
    // Taken first, because erasing the row invalidates its own iterator but no other.
    auto next = std::next(it);
    EraseIfEmpty(it);
    it = next;
  }
}

automation::SafeArray CellStore::Read(const CellRect& rect) const {
  automation::SafeArray block(rect.rows(), rect.columns());
  ForEachIn(rect, [&](int32_t row, int32_t column, const Variant& value) {
    // Only stored values are visited; the rest of the block stays as constructed. In a block
    // starting at B2, cell C4 lands at (3, 2).
    block.at(row - rect.top + 1, column - rect.left + 1) = value;
  });
  return block;
}

void CellStore::AdoptRow(int32_t row, Row cells) {
  Trim(cells);
  // The end hint makes loading rows in ascending order cheap. A row that trims to nothing isn't
  // stored.
  if (!cells.empty()) rows_.insert_or_assign(rows_.end(), row, std::move(cells));
}

bool CellStore::AnyIn(const CellRect& rect) const {
  bool found = false;
  for (auto it = rows_.lower_bound(rect.top); !found && it != rows_.end() && it->first <= rect.bottom; ++it) {
    const Row& cells = it->second;
    size_t end = std::min(cells.size(), static_cast<size_t>(rect.right));
    for (size_t i = static_cast<size_t>(rect.left) - 1; i < end && !found; ++i) found = !cells[i].IsEmpty();
  }
  return found;
}

std::optional<CellRect> CellStore::Bounds() const {
  if (rows_.empty()) return std::nullopt;
  // No stored row is empty, so the first and last keys are the top and bottom. Left and right
  // start at opposite extremes and are pulled in by each row, whose size is its last used column.
  // Values in B2, D2 and C5 give B2:D5.
  CellRect bounds{rows_.begin()->first, kMaxColumns, rows_.rbegin()->first, 1};
  for (const auto& [row, cells] : rows_) {
    auto first = std::find_if(cells.begin(), cells.end(), [](const Variant& v) { return !v.IsEmpty(); });
    bounds.left = std::min(bounds.left, static_cast<int32_t>(first - cells.begin()) + 1);
    bounds.right = std::max(bounds.right, static_cast<int32_t>(cells.size()));
  }
  return bounds;
}

void CellStore::InsertRows(int32_t row, int32_t count) {
  std::vector<decltype(rows_)::node_type> moved;
  // All moving rows are lifted out before any key changes; otherwise row 3 moved by 1 would
  // collide with a row 4 still in place. Moving nodes avoids copying cells.
  for (auto it = rows_.lower_bound(row); it != rows_.end();) moved.push_back(rows_.extract(it++));
  for (auto& node : moved) {
    node.key() += count;
    rows_.insert(rows_.end(), std::move(node));
  }
}

void CellStore::ShiftDown(const CellRect& rect) {
  int32_t distance = rect.rows();
  // Row numbers are gathered first, since Clear and Write erase and add rows during the move.
  std::vector<int32_t> sources;
  for (auto it = rows_.lower_bound(rect.top); it != rows_.end(); ++it) sources.push_back(it->first);
  // From the bottom up, so no cell lands on one that has yet to move.
  for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
    auto from = rows_.find(*source);
    size_t end = std::min(from->second.size(), static_cast<size_t>(rect.right));
    if (end < static_cast<size_t>(rect.left)) continue;
    // Taken out before Clear, which may erase the source row and leave `from` dangling.
    Row carried(from->second.begin() + (rect.left - 1), from->second.begin() + static_cast<std::ptrdiff_t>(end));
    Clear({*source, rect.left, *source, rect.right});
    int32_t target = *source + distance;
    Write({target, rect.left, target, rect.left + static_cast<int32_t>(carried.size()) - 1},
          [&](int32_t, int32_t column) { return std::move(carried[static_cast<size_t>(column)]); });
  }
}

void CellStore::ShiftRight(const CellRect& rect) {
  size_t at = static_cast<size_t>(rect.left) - 1;
  for (auto it = rows_.lower_bound(rect.top); it != rows_.end() && it->first <= rect.bottom; ++it) {
    Row& cells = it->second;
    if (cells.size() <= at) continue;
    // Inserting blanks pushes the rest of the row along: for B1:C1, the value in B1 moves to D1.
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(rect.columns()), Variant());
    Trim(cells);
  }
}

void CellStore::Trim(Row& row) {
  while (!row.empty() && row.back().IsEmpty()) row.pop_back();
}

void CellStore::EraseIfEmpty(RowMap::iterator it) {
  if (it->second.empty()) rows_.erase(it);
}

}  // namespace tw::platform::excel
