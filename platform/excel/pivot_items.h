// The distinct items of one pivot field, in Excel's sort order, and the
// lines of a pivot axis (rows or columns) built from them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace tw::platform::excel {

class FieldItems {
 public:
  // The items of field `source` over every record. Text items that differ
  // only in letter case are one item, shown as first met.
  FieldItems(const std::vector<std::vector<automation::Variant>>& records, int32_t source);

  // The item (its rank in sort order) of a record.
  int32_t ItemOf(size_t record) const { return item_of_record_[record]; }
  size_t size() const { return labels_.size(); }
  // The item as its label cell shows it; "(blank)" for empty values.
  const automation::Variant& Label(int32_t item) const { return labels_[static_cast<size_t>(item)]; }
  // The label as text, for "<item> Total".
  std::string LabelText(int32_t item) const;

 private:
  std::vector<int32_t> item_of_record_;
  std::vector<automation::Variant> labels_;
};

struct AxisLine {
  enum class Kind {
    kItem,      // one combination of items of every level
    kSubtotal,  // the total of one item of an outer level
    kGrand,     // the grand total
    kSingle,    // the one line of an axis without fields
  };
  Kind kind;
  int32_t level = 0;           // for subtotals: the level of the item totalled
  std::vector<int32_t> items;  // items of the levels 0..level (all levels for kItem)
};

// The lines of one axis over the given fields (outermost first): each
// combination that occurs, in sort order, each outer group followed by its
// subtotal, then the grand total. Without totals only the item lines; an
// axis without fields has one kSingle line when it has totals.
class Axis {
 public:
  Axis(const std::vector<const FieldItems*>& fields, size_t record_count, bool totals);

  const std::vector<AxisLine>& lines() const { return lines_; }
  // The lines a record counts in: its item line, its subtotals, the total.
  std::vector<int32_t> LinesOf(size_t record) const;

 private:
  std::vector<int32_t> Combination(size_t record, size_t levels) const;

  std::vector<const FieldItems*> fields_;
  bool totals_;
  std::vector<AxisLine> lines_;
  // Line of each combination of the first n + 1 levels (n = map index).
  std::vector<std::map<std::vector<int32_t>, int32_t>> line_of_;
  int32_t total_line_ = -1;
};

}  // namespace tw::platform::excel
