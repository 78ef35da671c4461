// A field of a pivot table: a column of the query (placed as a page, row or
// column field, or hidden), or a data field that summarises one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "automation/member_table.h"

namespace tw::platform::excel {

class PivotTable;

// Excel's XlPivotFieldOrientation.
inline constexpr int32_t kOrientationHidden = 0;
inline constexpr int32_t kOrientationRow = 1;
inline constexpr int32_t kOrientationColumn = 2;
inline constexpr int32_t kOrientationPage = 3;
inline constexpr int32_t kOrientationData = 4;

class PivotField : public automation::Automatable<PivotField> {
 public:
  // A field of the query's column `source`; a data field when `function` is given.
  PivotField(std::weak_ptr<PivotTable> table, int32_t source, std::string name, std::optional<int32_t> function = {});

  static const automation::MemberTable<PivotField>& Members();
  std::string_view TypeName() const override { return "PivotField"; }

  // The column name, or a data field's caption.
  const std::string& name() const { return name_; }
  int32_t source() const { return source_; }
  bool is_data() const { return function_.has_value(); }
  int32_t function() const { return function_.value_or(0); }
  std::shared_ptr<PivotTable> table() const { return table_.lock(); }

 private:
  // The table, or 1004 when it is gone.
  std::shared_ptr<PivotTable> RequireTable(std::string_view member) const;

  std::weak_ptr<PivotTable> table_;
  int32_t source_;
  std::string name_;
  std::optional<int32_t> function_;
};

// PivotTable.PivotFields without an index: Count and Item.
class PivotFields : public automation::Automatable<PivotFields> {
 public:
  explicit PivotFields(std::shared_ptr<PivotTable> table) : table_(std::move(table)) {}
  static const automation::MemberTable<PivotFields>& Members();
  std::string_view TypeName() const override { return "PivotFields"; }

 private:
  std::shared_ptr<PivotTable> table_;
};

}  // namespace tw::platform::excel
