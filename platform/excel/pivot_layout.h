// The cells of a pivot table in Excel's classic (version 2002) layout,
// computed from the query's records and the fields' places:
//
//   Region         | (All)                             one row per page field,
//                  |                                   then an empty row
//   Sum of Amount  |            | Quarter
//   Product        | Customer   | Q1  | Q2  | Grand Total
//   Gadget         | Acme       |     | 7   | 7
//                  | Bolt       | 1   |     | 1
//   Gadget Total   |            | 1   | 7   | 8
//   ...
//   Grand Total    |            | 16  | 27  | 43
//
// Items are sorted as Excel sorts them (numbers and dates, then text
// without regard to case, then FALSE/TRUE, then "(blank)"); an outer item is
// shown on the first row (column) of its group only. Outer row and column
// fields get subtotals. Without a column field one value column is headed
// "Total"; without a row field one value row is labelled "Total". With two
// or more data fields a "Data" field follows the row fields and every row is
// repeated per data field. A pure function of its input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace tw::platform::excel {

// Excel's summary functions (XlConsolidationFunction).
inline constexpr int32_t kFunctionSum = -4157;
inline constexpr int32_t kFunctionCount = -4112;
inline constexpr int32_t kFunctionAverage = -4106;
inline constexpr int32_t kFunctionMax = -4136;
inline constexpr int32_t kFunctionMin = -4139;

bool IsSupportedFunction(int32_t function);
// "Sum of ", "Count of ", ...: the start of a data field's default caption.
std::string FunctionCaptionPrefix(int32_t function);

struct PivotDataField {
  int32_t source;  // index of the summed field
  std::string caption;
  int32_t function;
};

struct PivotLayoutInput {
  const std::vector<std::string>* field_names = nullptr;
  const std::vector<std::vector<automation::Variant>>* records = nullptr;
  // Indexes of the source fields, in their Position order.
  std::vector<int32_t> page_fields, row_fields, column_fields;
  std::vector<PivotDataField> data_fields;
};

struct PivotGrid {
  int32_t rows = 0;
  int32_t columns = 0;
  // The first row of the table below the page fields (TableRange1).
  int32_t body_top = 0;
  std::vector<automation::Variant> cells;  // row-major, rows x columns

  const automation::Variant& at(int32_t row, int32_t column) const {
    return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
};

PivotGrid LayOutPivot(const PivotLayoutInput& input);

}  // namespace tw::platform::excel
