// A pivot table on a worksheet, fed by the records its pivot cache's query
// returned. Its cells on the sheet are laid out afresh (LayOutPivot) whenever
// a field's Orientation or Position changes or a data field is added.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/excel/address.h"
#include "platform/excel/odbc_query.h"
#include "platform/excel/pivot_layout.h"

namespace tw::platform::excel {

class PivotField;
class Worksheet;

class PivotTable : public automation::Automatable<PivotTable> {
 public:
  // A table without placed fields whose top-left cell is `anchor`; one
  // PivotField per column of `source`.
  static std::shared_ptr<PivotTable> Create(std::weak_ptr<Worksheet> sheet, std::string name, CellRect anchor,
                                            std::shared_ptr<const QueryResult> source);
  PivotTable(std::weak_ptr<Worksheet> sheet, std::string name, CellRect anchor,
             std::shared_ptr<const QueryResult> source);

  static const automation::MemberTable<PivotTable>& Members();
  std::string_view TypeName() const override { return "PivotTable"; }

  const std::string& name() const { return name_; }
  std::shared_ptr<Worksheet> sheet() const { return sheet_.lock(); }
  const std::vector<std::string>& field_names() const { return source_->columns; }
  const std::vector<std::shared_ptr<PivotField>>& fields() const { return fields_; }
  const std::vector<std::shared_ptr<PivotField>>& data_fields() const { return data_fields_; }

  // A query field by name (case ignored) or 1-based number, or a data field
  // by caption; raises 1004 for any other.
  std::shared_ptr<PivotField> FieldAt(const automation::Variant& index) const;
  int32_t OrientationOf(const PivotField& field) const;
  // 1-based place among the fields of its orientation; 1004 when hidden.
  int32_t PositionOf(const PivotField& field) const;
  // Moves a query field to the end of the row, column or page fields, hides
  // it (0), or adds a data field for it (4); a data field can only be
  // removed (0). Raises 1004 for anything else.
  void SetOrientation(PivotField& field, int32_t orientation);
  // Raises 1004 unless 1 <= position <= the number of fields of its orientation.
  void SetPosition(PivotField& field, int32_t position);
  // A data field summarising `field` (a query field of this table) with
  // `function` (sum when not given, or count for a field without numbers);
  // the caption defaults to "Sum of <name>" and the like. Raises 1004 for a
  // foreign field, an unsupported function, or a caption already in use.
  std::shared_ptr<PivotField> AddDataField(const std::shared_ptr<PivotField>& field, std::optional<std::string> caption,
                                           std::optional<int32_t> function);

  // The cells the table covers with its page fields (TableRange2) and
  // without (TableRange1); the anchor cell while nothing is laid out.
  CellRect TableRange2() const;
  CellRect TableRange1() const;
  // Rows inserted at `row` (or above the table) move it down.
  void MoveDown(int32_t row, int32_t count);
  // Writes the table's cells; records pivot_table_updated.
  void LayOut();

 private:
  std::vector<std::shared_ptr<PivotField>>* PlacementOf(int32_t orientation);
  std::vector<std::shared_ptr<PivotField>>* ListHolding(const PivotField& field);
  const std::vector<std::shared_ptr<PivotField>>* ListHolding(const PivotField& field) const;
  void RecordFieldChange(const PivotField& field);

  std::weak_ptr<Worksheet> sheet_;
  std::string name_;
  CellRect anchor_;
  std::shared_ptr<const QueryResult> source_;
  std::vector<std::shared_ptr<PivotField>> fields_;
  std::vector<std::shared_ptr<PivotField>> page_fields_, row_fields_, column_fields_, data_fields_;
  std::optional<CellRect> area_;
  int32_t body_top_ = 0;
};

// Worksheet.PivotTables: Count and Item.
class PivotTables : public automation::Automatable<PivotTables> {
 public:
  explicit PivotTables(std::shared_ptr<Worksheet> sheet) : sheet_(std::move(sheet)) {}
  static const automation::MemberTable<PivotTables>& Members();
  std::string_view TypeName() const override { return "PivotTables"; }

  // By name (case ignored) or 1-based number; raises 1004 for any other.
  std::shared_ptr<PivotTable> Item(const automation::Variant& index) const;

 private:
  std::shared_ptr<Worksheet> sheet_;
};

}  // namespace tw::platform::excel
