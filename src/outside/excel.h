// Excel, as the component drives it. Every member the component calls on
// Excel is named once, here. Members that take a locale get 1033.
#pragma once

#include <cstdint>
#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

// Excel's published constants the component passes.
namespace xl {
inline constexpr int32_t kShiftDown = -4121;
inline constexpr int32_t kExternal = 2;       // pivot cache source type
inline constexpr int32_t kCmdSql = 2;         // pivot cache command type
inline constexpr int32_t kPivotTableVersion2000 = 1;
inline constexpr int32_t kRowField = 1;
inline constexpr int32_t kColumnField = 2;
inline constexpr int32_t kPageField = 3;
inline constexpr int32_t kSum = -4157;
}  // namespace xl

class ExcelRange : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  Variant Value() const;
  // Takes the value, so a block handed over is not kept alive here.
  void SetValue(Variant value) const;
  ExcelRange Resize(int32_t rows, int32_t columns) const;
  void Select() const;
  ExcelRange Cells() const;
  ExcelRange CurrentRegion() const;
  ExcelRange Rows() const;
  int32_t Count() const;
  ExcelRange EntireRow() const;
  ExcelRange EntireColumn() const;
  void AutoFit() const;
  void SetHidden(bool hidden) const;
  // Inserts cells, moving the selected ones down (Shift:=xlShiftDown).
  void InsertShiftingDown() const;
};

class ExcelPivotField : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void SetOrientation(int32_t orientation) const;
  void SetPosition(int16_t position) const;
};

class ExcelPivotTable : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  ExcelPivotField PivotFields(const std::string& name) const;
  void AddDataField(const ExcelPivotField& field, const std::string& caption, int32_t function) const;
};

class ExcelPivotCache : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void SetConnection(const std::string& connection) const;
  void SetCommandType(int32_t type) const;
  void SetCommandText(const std::string& sql) const;
  void CreatePivotTable(const ExcelRange& destination, const std::string& name, int32_t version) const;
};

class ExcelWorksheet : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void Activate() const;
  int16_t Index() const;
  void SetName(const std::string& name) const;
  ExcelRange Range(const std::string& address) const;
  ExcelRange Rows(const std::string& rows) const;
  ExcelPivotTable PivotTables(const std::string& name) const;
  ExcelRange Cells() const;  // every cell of the sheet
  int32_t RowCount() const;  // Rows.Count: the rows a worksheet holds
};

class ExcelWorkbook : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  std::string Path() const;
  std::string Name() const;
  std::string FullName() const;
  ExcelWorksheet AddSheet() const;  // Sheets.Add
  ExcelPivotCache AddPivotCache(int32_t source_type) const;  // PivotCaches.Add SourceType:=
};

class ExcelApplication : public OutsideObject {
 public:
  ExcelApplication() = default;
  // Raises 13 when `object` is not Excel's application and 91 when Nothing.
  explicit ExcelApplication(const ObjectRef& object);

  ExcelApplication Application() const;
  void AddWorkbook() const;  // Workbooks.Add
  void SetVisible(bool visible) const;
  void SetStatusBar(const std::string& text) const;
  void SetScreenUpdating(bool on) const;
  ExcelWorkbook ActiveWorkbook() const;
  // The active sheet, fetched afresh at each call.
  ExcelWorksheet ActiveSheet() const;
  ExcelRange Selection() const;
};

// Excel's application-global object: made once per thread by the caller and
// asked for the application.
ExcelApplication ExcelApplicationOfGlobal(const ObjectRef& excel_global);
ObjectRef CreateExcelGlobal();

}  // namespace tw::outside
