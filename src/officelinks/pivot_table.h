// InsertPivotTable: a new worksheet with a pivot table over an ODBC query.
#pragma once

#include <string>

#include "actions/procedure_arguments.h"

namespace tw::officelinks {

struct PivotTableFields {
  automation::Variant& strSql;
  automation::Variant& strPagefield;
  automation::Variant& strRowfield1;
  automation::Variant& strRowfield2;
  automation::Variant& strColfield;
  automation::Variant& strDatafield;
};

// Adds a sheet "PT(n) For text" (cut to 30 characters) to the active
// workbook of `oex` and builds "PivotTable1" on it from `strSql` over the
// connection "ODBC;" + gDbName. A step Excel refuses (error 1004) is skipped
// silently; any other error shows "number CRLF description" and ends the
// work with the exit step (ScreenUpdating back on), whose own error then
// passes to the caller. Otherwise returns the empty string.
std::string InsertPivotTable(actions::ProcedureArguments& arguments, const PivotTableFields& fields);

}  // namespace tw::officelinks
