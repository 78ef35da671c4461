#include "platform/excel/pivot_layout.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/excel/pivot_items.h"

namespace tw::platform::excel {

using automation::Variant;
using automation::VarType;

bool IsSupportedFunction(int32_t function) {
  return function == kFunctionSum || function == kFunctionCount || function == kFunctionAverage ||
         function == kFunctionMax || function == kFunctionMin;
}

std::string FunctionCaptionPrefix(int32_t function) {
  switch (function) {
    case kFunctionCount:
      return "Count of ";
    case kFunctionAverage:
      return "Average of ";
    case kFunctionMax:
      return "Max of ";
    case kFunctionMin:
      return "Min of ";
    default:
      return "Sum of ";
  }
}

namespace {

// One value cell: what the data field's function makes of the values that
// fall into it. Numbers are summed; Count counts every value that is not empty.
class Accumulator {
 public:
  void Add(const Variant& value) {
    if (value.IsEmpty() || value.IsNull()) return;
    ++values_;
    VarType type = value.type();
    if (type == VarType::kString || type == VarType::kBoolean) return;
    double number = value.ToDouble();
    ++numbers_;
    sum_ += number;
    min_ = std::min(min_, number);
    max_ = std::max(max_, number);
  }

  Variant Result(int32_t function) const {
    if (function == kFunctionCount) return values_ ? Variant(static_cast<double>(values_)) : Variant();
    if (numbers_ == 0) return Variant();
    switch (function) {
      case kFunctionAverage:
        return Variant(sum_ / static_cast<double>(numbers_));
      case kFunctionMax:
        return Variant(max_);
      case kFunctionMin:
        return Variant(min_);
      default:
        return Variant(sum_);
    }
  }

 private:
  int64_t values_ = 0;
  int64_t numbers_ = 0;
  double sum_ = 0;
  double min_ = std::numeric_limits<double>::infinity();
  double max_ = -std::numeric_limits<double>::infinity();
};

bool SamePrefix(const AxisLine& line, const AxisLine* previous, int32_t level) {
  if (!previous || previous->kind != AxisLine::Kind::kItem) return false;
  return std::equal(line.items.begin(), line.items.begin() + level + 1, previous->items.begin());
}

}  // namespace

PivotGrid LayOutPivot(const PivotLayoutInput& input) {
  const auto& names = *input.field_names;
  const auto& records = *input.records;
  const auto page_count = static_cast<int32_t>(input.page_fields.size());
  const auto row_count = static_cast<int32_t>(input.row_fields.size());
  const auto column_count = static_cast<int32_t>(input.column_fields.size());
  const auto data_count = static_cast<int32_t>(input.data_fields.size());
  const bool data_rows = data_count >= 2;  // the "Data" field among the row fields

  PivotGrid grid;
  grid.body_top = page_count > 0 ? page_count + 1 : 0;
  const bool has_body = row_count + column_count + data_count > 0;

  std::vector<std::unique_ptr<FieldItems>> items;
  auto fields_of = [&](const std::vector<int32_t>& sources) {
    std::vector<const FieldItems*> fields;
    for (int32_t source : sources) {
      items.push_back(std::make_unique<FieldItems>(records, source));
      fields.push_back(items.back().get());
    }
    return fields;
  };
  std::vector<const FieldItems*> row_items = fields_of(input.row_fields);
  std::vector<const FieldItems*> column_items = fields_of(input.column_fields);
  const bool totals = data_count > 0;
  Axis rows(row_items, records.size(), totals);
  Axis columns(column_items, records.size(), totals);

  const int32_t label_columns = std::max(row_count + (data_rows ? 1 : 0), 1);
  const int32_t header_rows = 1 + std::max(column_count, 1);
  const auto value_columns = static_cast<int32_t>(columns.lines().size());
  const int32_t lines_per_row = data_rows ? data_count : 1;
  const auto row_lines = static_cast<int32_t>(rows.lines().size()) * lines_per_row;

  grid.rows = has_body ? grid.body_top + header_rows + row_lines : page_count;
  grid.columns = std::max(has_body ? label_columns + value_columns : 0, page_count > 0 ? 2 : 0);
  grid.cells.assign(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns), Variant());
  auto set = [&grid](int32_t row, int32_t column, Variant value) {
    grid.cells[static_cast<size_t>(row) * static_cast<size_t>(grid.columns) + static_cast<size_t>(column)] =
        std::move(value);
  };

  for (int32_t i = 0; i < page_count; ++i) {
    set(i, 0, Variant(names[static_cast<size_t>(input.page_fields[static_cast<size_t>(i)])]));
    set(i, 1, Variant("(All)"));
  }
  if (!has_body) return grid;

  const int32_t top = grid.body_top;
  const int32_t names_row = top + header_rows - 1;
  if (data_count == 1) set(top, 0, Variant(input.data_fields[0].caption));
  for (int32_t k = 0; k < column_count; ++k) {
    set(top, label_columns + k, Variant(names[static_cast<size_t>(input.column_fields[static_cast<size_t>(k)])]));
  }
  for (int32_t k = 0; k < row_count; ++k) {
    set(names_row, k, Variant(names[static_cast<size_t>(input.row_fields[static_cast<size_t>(k)])]));
  }
  if (data_rows) set(names_row, row_count, Variant("Data"));

  // Column labels.
  const AxisLine* previous = nullptr;
  for (int32_t j = 0; j < value_columns; ++j) {
    const AxisLine& line = columns.lines()[static_cast<size_t>(j)];
    int32_t x = label_columns + j;
    switch (line.kind) {
      case AxisLine::Kind::kItem:
        for (int32_t k = 0; k < column_count; ++k) {
          if (!SamePrefix(line, previous, k))
            set(top + 1 + k, x, column_items[static_cast<size_t>(k)]->Label(line.items[static_cast<size_t>(k)]));
        }
        break;
      case AxisLine::Kind::kSubtotal:
        set(top + 1 + line.level, x,
            Variant(column_items[static_cast<size_t>(line.level)]->LabelText(line.items.back()) + " Total"));
        break;
      case AxisLine::Kind::kGrand:
        set(top + 1, x, Variant("Grand Total"));
        break;
      case AxisLine::Kind::kSingle:
        set(names_row, x, Variant("Total"));
        break;
    }
    previous = &line;
  }

  // Row labels.
  previous = nullptr;
  int32_t y = top + header_rows;
  for (const AxisLine& line : rows.lines()) {
    for (int32_t d = 0; d < lines_per_row; ++d, ++y) {
      const std::string caption = data_rows ? input.data_fields[static_cast<size_t>(d)].caption : std::string();
      switch (line.kind) {
        case AxisLine::Kind::kItem:
          for (int32_t k = 0; d == 0 && k < row_count; ++k) {
            if (!SamePrefix(line, previous, k))
              set(y, k, row_items[static_cast<size_t>(k)]->Label(line.items[static_cast<size_t>(k)]));
          }
          if (data_rows) set(y, row_count, Variant(caption));
          break;
        case AxisLine::Kind::kSubtotal:
          set(y, line.level,
              Variant(row_items[static_cast<size_t>(line.level)]->LabelText(line.items.back()) +
                      (data_rows ? " " + caption : std::string(" Total"))));
          break;
        case AxisLine::Kind::kGrand:
          set(y, 0, Variant(data_rows ? "Total " + caption : std::string("Grand Total")));
          break;
        case AxisLine::Kind::kSingle:
          set(y, 0, Variant(data_rows ? caption : std::string("Total")));
          break;
      }
    }
    previous = &line;
  }
  if (data_count == 0) return grid;

  // Values: every record adds into each row line and column line it counts in.
  const size_t row_axis_lines = rows.lines().size();
  std::vector<Accumulator> cells(row_axis_lines * static_cast<size_t>(value_columns) * static_cast<size_t>(data_count));
  auto cell = [&](size_t row_line, size_t column_line, size_t d) -> Accumulator& {
    return cells[(row_line * static_cast<size_t>(value_columns) + column_line) * static_cast<size_t>(data_count) + d];
  };
  for (size_t record = 0; record < records.size(); ++record) {
    std::vector<int32_t> in_rows = rows.LinesOf(record);
    std::vector<int32_t> in_columns = columns.LinesOf(record);
    for (size_t d = 0; d < static_cast<size_t>(data_count); ++d) {
      const Variant& value = records[record][static_cast<size_t>(input.data_fields[d].source)];
      for (int32_t r : in_rows) {
        for (int32_t c : in_columns) cell(static_cast<size_t>(r), static_cast<size_t>(c), d).Add(value);
      }
    }
  }
  y = top + header_rows;
  for (size_t r = 0; r < row_axis_lines; ++r) {
    for (int32_t d = 0; d < lines_per_row; ++d, ++y) {
      for (int32_t j = 0; j < value_columns; ++j) {
        size_t data_index = data_rows ? static_cast<size_t>(d) : 0;
        set(y, label_columns + j,
            cell(r, static_cast<size_t>(j), data_index).Result(input.data_fields[data_index].function));
      }
    }
  }
  return grid;
}

}  // namespace tw::platform::excel
