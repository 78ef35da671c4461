/*
 * Maps typed calls onto Excel's object model, from application to workbook, sheet, range and pivot
 * objects, each step returning a wrapper around the object Excel answers. Simple members use Get,
 * Set or GetObject; calls that need named arguments build an Arguments list. For a pivot table the
 * path is AddPivotCache, then connection and command settings, then CreatePivotTable, and finally
 * PivotTables to reach the result by name.
 */
#include "outside/excel.h"

#include "automation/registry.h"
#include "outside/interface_ids.h"

namespace tw::outside {

namespace {
constexpr int32_t kLocaleUsEnglish = 1033;
}

Variant ExcelRange::Value() const { return Get("Value"); }
// The value is moved on towards the put, so a large block is not copied again here; a caller
// avoids its own copy by passing with std::move.
void ExcelRange::SetValue(Variant value) const { Set("Value", std::move(value)); }
// Keeps the top left cell and changes the extent: Resize(3, 2) on A1 gives A1:B3.
ExcelRange ExcelRange::Resize(int32_t rows, int32_t columns) const {
  return ExcelRange(GetObject("Resize", {rows, columns}));
}
void ExcelRange::Select() const { Get("Select"); }
ExcelRange ExcelRange::Cells() const { return ExcelRange(GetObject("Cells")); }
ExcelRange ExcelRange::CurrentRegion() const { return ExcelRange(GetObject("CurrentRegion")); }
ExcelRange ExcelRange::Rows() const { return ExcelRange(GetObject("Rows")); }
// Counts whatever the range consists of: for A1:B3 it gives 6 cells, but after Rows() it gives 3
// rows.
int32_t ExcelRange::Count() const { return Get("Count").ToLong(); }
ExcelRange ExcelRange::EntireRow() const { return ExcelRange(GetObject("EntireRow")); }
ExcelRange ExcelRange::EntireColumn() const { return ExcelRange(GetObject("EntireColumn")); }
void ExcelRange::AutoFit() const { Get("AutoFit"); }
void ExcelRange::SetHidden(bool hidden) const { Set("Hidden", hidden); }
// Shift is passed by name, which Get's purely positional list cannot do.
void ExcelRange::InsertShiftingDown() const {
  automation::Arguments arguments;
  arguments.Named("Shift", xl::kShiftDown);
  Call("Insert", arguments);
}

void ExcelPivotField::SetOrientation(int32_t orientation) const { Set("Orientation", orientation); }
// Position counts among the fields of the same orientation, so set the orientation first.
void ExcelPivotField::SetPosition(int16_t position) const { Set("Position", position); }

ExcelPivotField ExcelPivotTable::PivotFields(const std::string& name) const {
  return ExcelPivotField(GetObject("PivotFields", {name}));
}
void ExcelPivotTable::AddDataField(const ExcelPivotField& field, const std::string& caption, int32_t function) const {
  Get("AddDataField", {field.object(), caption, function});
}

void ExcelPivotCache::SetConnection(const std::string& connection) const { Set("Connection", connection); }
void ExcelPivotCache::SetCommandType(int32_t type) const { Set("CommandType", type); }
void ExcelPivotCache::SetCommandText(const std::string& sql) const { Set("CommandText", sql); }
// Naming the arguments lets the optional ReadData, which stands before DefaultVersion, be left
// out. The answered table is dropped; fetch it with ExcelWorksheet::PivotTables under the same
// name.
void ExcelPivotCache::CreatePivotTable(const ExcelRange& destination, const std::string& name,
                                       int32_t version) const {
  automation::Arguments arguments;
  arguments.Named("TableDestination", destination.object()).Named("TableName", name).Named("DefaultVersion", version);
  Call("CreatePivotTable", arguments);
}

void ExcelWorksheet::Activate() const { Get("Activate"); }
int16_t ExcelWorksheet::Index() const { return Get("Index").ToInteger(); }
void ExcelWorksheet::SetName(const std::string& name) const { Set("Name", name); }
ExcelRange ExcelWorksheet::Range(const std::string& address) const { return ExcelRange(GetObject("Range", {address})); }
ExcelRange ExcelWorksheet::Rows(const std::string& rows) const { return ExcelRange(GetObject("Rows", {rows})); }
ExcelPivotTable ExcelWorksheet::PivotTables(const std::string& name) const {
  return ExcelPivotTable(GetObject("PivotTables", {name}));
}
ExcelRange ExcelWorksheet::Cells() const { return ExcelRange(GetObject("Cells")); }
// Needs 32 bits: even a sheet of 65536 rows exceeds the int16_t maximum of 32767.
int32_t ExcelWorksheet::RowCount() const { return automation::Call(GetObject("Rows"), "Count").ToLong(); }

std::string ExcelWorkbook::Path() const { return Get("Path").ToString(); }
std::string ExcelWorkbook::Name() const { return Get("Name").ToString(); }
std::string ExcelWorkbook::FullName() const { return Get("FullName", {kLocaleUsEnglish}).ToString(); }
// Without arguments Excel inserts the sheet before the active one and makes it the active sheet.
ExcelWorksheet ExcelWorkbook::AddSheet() const {
  return ExcelWorksheet(automation::CallObject(GetObject("Sheets"), "Add"));
}
ExcelPivotCache ExcelWorkbook::AddPivotCache(int32_t source_type) const {
  automation::Arguments arguments;
  arguments.Named("SourceType", source_type);
  Variant cache = automation::Call(GetObject("PivotCaches"), "Add", arguments);
  return ExcelPivotCache(cache.ToObject());
}

// The check runs in the base initializer, so a refused object never ends up in a wrapper. Wrappers
// made by Application() pass through it as well.
ExcelApplication::ExcelApplication(const ObjectRef& object)
    : OutsideObject(RequireInterface(object, kExcelApplicationId, "Excel's application")) {}

ExcelApplication ExcelApplication::Application() const { return ExcelApplication(GetObject("Application")); }
// The new workbook is not returned, but Excel makes it active, so ActiveWorkbook reaches it.
void ExcelApplication::AddWorkbook() const { automation::Call(GetObject("Workbooks"), "Add"); }
void ExcelApplication::SetVisible(bool visible) const { Set("Visible", visible); }
void ExcelApplication::SetStatusBar(const std::string& text) const { Set("StatusBar", text); }
// Excel keeps this setting until it is changed, so code that turns it off must turn it on again on
// error paths too.
void ExcelApplication::SetScreenUpdating(bool on) const { Set("ScreenUpdating", on); }
ExcelWorkbook ExcelApplication::ActiveWorkbook() const { return ExcelWorkbook(GetObject("ActiveWorkbook")); }
ExcelWorksheet ExcelApplication::ActiveSheet() const { return ExcelWorksheet(GetObject("ActiveSheet")); }
ExcelRange ExcelApplication::Selection() const { return ExcelRange(GetObject("Selection")); }

ExcelApplication ExcelApplicationOfGlobal(const ObjectRef& excel_global) {
  return ExcelApplication(automation::CallObject(excel_global, "Application"));
}

// Returns a bare reference because the global object is not the application; pass it to
// ExcelApplicationOfGlobal.
ObjectRef CreateExcelGlobal() { return automation::CreateObject("Excel.Global"); }

}  // namespace tw::outside
