// Pivot caches fed by an ODBC query: Workbook.PivotCaches().Add(SourceType:=2)
// gives a cache whose Connection ("ODBC;<connection string>"), CommandType
// and CommandText are set before CreatePivotTable runs the query.
#pragma once

#include <memory>
#include <string>

#include "automation/member_table.h"

namespace tw::platform::excel {

class PivotTable;
class Workbook;

// Excel's XlPivotTableSourceType for external data, and XlCmdType for SQL.
inline constexpr int32_t kSourceExternal = 2;
inline constexpr int32_t kCommandSql = 2;

class PivotCache : public automation::Automatable<PivotCache> {
 public:
  explicit PivotCache(std::weak_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {}

  static const automation::MemberTable<PivotCache>& Members();
  std::string_view TypeName() const override { return "PivotCache"; }

  const std::string& connection() const { return connection_; }
  const std::string& command_text() const { return command_text_; }

  // Runs the query through unixODBC and makes a pivot table named `name`
  // (PivotTable1, PivotTable2, ... of the workbook when empty) whose
  // top-left cell is `destination`. Raises 1004 when the connection is not
  // "ODBC;...", there is no SQL, the data source refuses the connection or
  // the SQL (with its diagnostics, passwords masked), the query returns no
  // columns, or the sheet already has a pivot table of that name. Records
  // pivot_table_created, or pivot_step_refused with the reason (the
  // driver's diagnostics when the data source refused).
  std::shared_ptr<PivotTable> CreatePivotTable(const automation::Variant& destination, std::string name);

 private:
  std::shared_ptr<PivotTable> Create(const automation::Variant& destination, std::string name);

  std::weak_ptr<Workbook> workbook_;
  std::string connection_;
  int32_t command_type_ = kCommandSql;
  std::string command_text_;
  int32_t record_count_ = 0;
};

// Workbook.PivotCaches(): Count, Item, Add.
class PivotCaches : public automation::Automatable<PivotCaches> {
 public:
  explicit PivotCaches(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {}
  static const automation::MemberTable<PivotCaches>& Members();
  std::string_view TypeName() const override { return "PivotCaches"; }

  // By 1-based number; raises 1004 for any other.
  std::shared_ptr<PivotCache> Item(const automation::Variant& index) const;

 private:
  std::shared_ptr<Workbook> workbook_;
};

}  // namespace tw::platform::excel
