#include "platform/excel/pivot_items.h"

#include <set>
#include <tuple>

#include "automation/unicode.h"
#include "platform/excel/cell_values.h"

namespace tw::platform::excel {

using automation::Variant;
using automation::VarType;

namespace {

struct ItemKey {
  int order;  // 0 numbers and dates, 1 text, 2 Booleans, 3 blank
  double number = 0;
  std::string text;

  bool operator<(const ItemKey& other) const {
    return std::tie(order, number, text) < std::tie(other.order, other.number, other.text);
  }
};

ItemKey KeyOf(const Variant& value) {
  switch (value.type()) {
    case VarType::kEmpty:
    case VarType::kNull:
      return {3, 0, {}};
    case VarType::kBoolean:
      return {2, value.ToBoolean() ? 1.0 : 0.0, {}};
    case VarType::kString:
      return {1, 0, automation::LowercaseSimple(value.StringRef())};
    default:
      return {0, value.ToDouble(), {}};
  }
}

}  // namespace

FieldItems::FieldItems(const std::vector<std::vector<Variant>>& records, int32_t source) {
  std::map<ItemKey, Variant> first_seen;
  std::vector<ItemKey> keys;
  keys.reserve(records.size());
  for (const auto& record : records) {
    const Variant& value = record[static_cast<size_t>(source)];
    keys.push_back(KeyOf(value));
    first_seen.emplace(keys.back(), value);
  }
  std::map<ItemKey, int32_t> rank;
  for (auto& [key, value] : first_seen) {
    rank.emplace(key, static_cast<int32_t>(labels_.size()));
    labels_.push_back(key.order == 3 ? Variant("(blank)") : StoredValue(value));
  }
  item_of_record_.reserve(keys.size());
  for (const ItemKey& key : keys) item_of_record_.push_back(rank.at(key));
}

std::string FieldItems::LabelText(int32_t item) const { return DisplayText(Label(item)); }

Axis::Axis(const std::vector<const FieldItems*>& fields, size_t record_count, bool totals)
    : fields_(fields), totals_(totals), line_of_(fields.size()) {
  size_t levels = fields.size();
  if (levels == 0) {
    if (totals) {
      lines_.push_back({AxisLine::Kind::kSingle, 0, {}});
      total_line_ = 0;
    }
    return;
  }
  std::set<std::vector<int32_t>> combinations;
  for (size_t record = 0; record < record_count; ++record) combinations.insert(Combination(record, levels));
  auto add = [&](AxisLine line) {
    auto index = static_cast<int32_t>(lines_.size());
    size_t level = line.kind == AxisLine::Kind::kItem ? levels - 1 : static_cast<size_t>(line.level);
    line_of_[level][line.items] = index;
    lines_.push_back(std::move(line));
  };
  auto close_groups = [&](const std::vector<int32_t>& previous, size_t from_level) {
    // Subtotals of the groups that end here, innermost first.
    for (size_t level = levels - 1; level-- > from_level;) {
      std::vector<int32_t> prefix(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(level + 1));
      add({AxisLine::Kind::kSubtotal, static_cast<int32_t>(level), std::move(prefix)});
    }
  };
  const std::vector<int32_t>* previous = nullptr;
  for (const auto& combination : combinations) {
    if (previous && totals) {
      size_t same = 0;
      while (same < levels && (*previous)[same] == combination[same]) ++same;
      close_groups(*previous, same);
    }
    add({AxisLine::Kind::kItem, static_cast<int32_t>(levels - 1), combination});
    previous = &combination;
  }
  if (totals) {
    if (previous) close_groups(*previous, 0);
    total_line_ = static_cast<int32_t>(lines_.size());
    lines_.push_back({AxisLine::Kind::kGrand, 0, {}});
  }
}

std::vector<int32_t> Axis::Combination(size_t record, size_t levels) const {
  std::vector<int32_t> items(levels);
  for (size_t level = 0; level < levels; ++level) items[level] = fields_[level]->ItemOf(record);
  return items;
}

std::vector<int32_t> Axis::LinesOf(size_t record) const {
  std::vector<int32_t> lines;
  size_t levels = fields_.size();
  if (levels > 0) {
    std::vector<int32_t> items = Combination(record, levels);
    lines.push_back(line_of_[levels - 1].at(items));
    if (totals_) {
      for (size_t level = 0; level + 1 < levels; ++level) {
        std::vector<int32_t> prefix(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(level + 1));
        lines.push_back(line_of_[level].at(prefix));
      }
    }
  }
  if (total_line_ >= 0) lines.push_back(total_line_);
  return lines;
}

}  // namespace tw::platform::excel
