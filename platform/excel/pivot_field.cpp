#include "platform/excel/pivot_field.h"

#include "platform/excel/excel_error.h"
#include "platform/excel/pivot_table.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

PivotField::PivotField(std::weak_ptr<PivotTable> table, int32_t source, std::string name,
                       std::optional<int32_t> function)
    : table_(std::move(table)), source_(source), name_(std::move(name)), function_(function) {}

std::shared_ptr<PivotTable> PivotField::RequireTable(std::string_view member) const {
  auto owner = table();
  if (!owner) RaiseUnableToGet(member, "PivotField");
  return owner;
}

const automation::MemberTable<PivotField>& PivotField::Members() {
  static const automation::MemberTable<PivotField> table = [] {
    automation::MemberTable<PivotField> t;
    auto name = [](PivotField& f, const CallArgs&) { return Variant(f.name_); };
    t.Property("Name", name);
    t.Property("Caption", name);
    t.Property("Value", name);
    t.Property("SourceName", [](PivotField& f, const CallArgs&) -> Variant {
      auto owner = f.RequireTable("SourceName");
      return Variant(owner->field_names()[static_cast<size_t>(f.source_)]);
    });
    t.Property(
        "Orientation",
        [](PivotField& f, const CallArgs&) { return Variant(f.RequireTable("Orientation")->OrientationOf(f)); },
        [](PivotField& f, const CallArgs&, const Variant& value) {
          auto owner = f.table();
          if (!owner) RaiseUnableToSet("Orientation", "PivotField");
          owner->SetOrientation(f, value.ToLong());
        });
    t.Property(
        "Position", [](PivotField& f, const CallArgs&) { return Variant(f.RequireTable("Position")->PositionOf(f)); },
        [](PivotField& f, const CallArgs&, const Variant& value) {
          auto owner = f.table();
          if (!owner) RaiseUnableToSet("Position", "PivotField");
          owner->SetPosition(f, value.ToLong());
        });
    t.Property("Function", [](PivotField& f, const CallArgs&) -> Variant {
      if (!f.is_data()) RaiseUnableToGet("Function", "PivotField");
      return Variant(f.function());
    });
    t.Property("Parent", [](PivotField& f, const CallArgs&) { return Variant(ObjectRef(f.table())); });
    return t;
  }();
  return table;
}

const automation::MemberTable<PivotFields>& PivotFields::Members() {
  static const automation::MemberTable<PivotFields> table = [] {
    automation::MemberTable<PivotFields> t;
    t.Property("Count", [](PivotFields& f, const CallArgs&) {
      return Variant(static_cast<int32_t>(f.table_->fields().size()));
    });
    t.Method("Item", {"Index"},
             [](PivotFields& f, const CallArgs& a) { return Variant(ObjectRef(f.table_->FieldAt(a[0]))); });
    t.Property("Parent", [](PivotFields& f, const CallArgs&) { return Variant(ObjectRef(f.table_)); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
