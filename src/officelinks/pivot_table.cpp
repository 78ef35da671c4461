#include "officelinks/pivot_table.h"

#include <functional>

#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/unicode.h"
#include "automation/vb_conversions.h"
#include "component_globals.h"
#include "outside/excel.h"

namespace tw::officelinks {

namespace {

constexpr size_t kSheetNameLength = 30;
constexpr const char* kPivotTableName = "PivotTable1";

// Runs the procedure's steps under its error rule: Excel's refusal (1004)
// skips the step; any other error is shown once and ends the steps.
class PivotSteps {
 public:
  // False once a step has failed with another error; later steps are not run.
  bool Run(const std::function<void()>& step) {
    if (ended_) return false;
    try {
      step();
    } catch (const automation::AutomationError& error) {
      if (error.number() == automation::vberr::kApplicationDefined) return true;
      automation::ShowErrorMessage(automation::FormatVbInteger(error.number()) + "\r\n" + error.description());
      ended_ = true;
    }
    return !ended_;
  }

 private:
  bool ended_ = false;
};

}  // namespace

std::string InsertPivotTable(actions::ProcedureArguments& arguments, const PivotTableFields& fields) {
  // `oex` is taken up anew in every step that uses it, so that an `oex` of
  // Nothing fails inside a step, under the error handler, like any other
  // failing call on it.
  const auto excel = [&] { return outside::ExcelApplication(arguments.oex.ToObject()); };
  PivotSteps steps;
  outside::ExcelWorksheet sheet;
  int16_t index = 0;
  outside::ExcelPivotCache cache;

  steps.Run([&] { sheet = excel().ActiveWorkbook().AddSheet(); });
  steps.Run([&] { sheet.Activate(); });
  steps.Run([&] { index = sheet.Index(); });
  steps.Run([&] {
    const std::string name = "PT(" + automation::FormatVbInteger(index) + ") For " + arguments.text.ToString();
    sheet.SetName(automation::TruncateUtf16(name, kSheetNameLength));
  });
  const std::string connection = "ODBC;" + Globals().gDbName;
  steps.Run([&] { cache = excel().ActiveWorkbook().AddPivotCache(outside::xl::kExternal); });
  steps.Run([&] { cache.SetConnection(connection); });
  steps.Run([&] { cache.SetCommandType(outside::xl::kCmdSql); });
  steps.Run([&] { cache.SetCommandText(fields.strSql.ToString()); });
  steps.Run([&] {
    cache.CreatePivotTable(sheet.Range("A1"), kPivotTableName, outside::xl::kPivotTableVersion2000);
  });
  cache = outside::ExcelPivotCache();

  struct Layout {
    const automation::Variant& name;
    int32_t orientation;
    int16_t position;
  };
  const Layout layout[] = {
      {fields.strPagefield, outside::xl::kPageField, 1},
      {fields.strRowfield1, outside::xl::kRowField, 1},
      {fields.strRowfield2, outside::xl::kRowField, 2},
      {fields.strColfield, outside::xl::kColumnField, 1},
  };
  auto pivot_table = [&] { return excel().ActiveSheet().PivotTables(kPivotTableName); };
  for (const Layout& row : layout) {
    // A field the look-up did not find leaves nothing to set: the next step
    // then fails with "object not set", which ends the layout.
    outside::ExcelPivotField field;
    steps.Run([&] { field = pivot_table().PivotFields(row.name.ToString()); });
    steps.Run([&] { field.SetOrientation(row.orientation); });
    steps.Run([&] { field.SetPosition(row.position); });
  }
  steps.Run([&] {
    const std::string data_field = fields.strDatafield.ToString();
    pivot_table().AddDataField(pivot_table().PivotFields(data_field), "Sum of " + data_field, outside::xl::kSum);
  });

  // The exit steps come under the rule too until a message has been shown:
  // then they run once more, and an error of theirs goes to the caller.
  const auto exit_steps = [&] { excel().SetScreenUpdating(true); };
  if (!steps.Run(exit_steps)) exit_steps();
  return {};
}

}  // namespace tw::officelinks
