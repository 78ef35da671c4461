/*
 * Keeps the state of a worksheet's pivot table and turns each change of its fields into new cells
 * on the sheet. The query fields are made once, and a field's orientation is simply which of the
 * row, column, page or data lists holds it. SetOrientation, SetPosition and AddDataField edit
 * those lists, record an event and then call LayOut, which passes source indexes to LayOutPivot
 * and replaces the block written before. The table refers to its sheet weakly, so code that needs
 * the sheet locks it first. Scripts reach all this through the two Members tables, and failed
 * lookups leave an event before they raise.
 */
#include "platform/excel/pivot_table.h"

#include <algorithm>

#include "automation/error.h"
#include "automation/unicode.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/pivot_field.h"
#include "platform/excel/range.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace {

// FieldAt's lookup and AddDataField's test for a used caption share this comparison, so "amount"
// finds "Amount" and also clashes with it.
bool SameText(std::string_view a, std::string_view b) {
  return automation::LowercaseSimple(a) == automation::LowercaseSimple(b);
}

// Keeps the order of the list, because the layout takes the order of these indexes as the fields'
// positions.
std::vector<int32_t> Sources(const std::vector<std::shared_ptr<PivotField>>& fields) {
  std::vector<int32_t> sources;
  for (const auto& field : fields) sources.push_back(field->source());
  return sources;
}

}  // namespace

// The fields are added here and not in the constructor because each one needs a weak pointer to
// the table, which exists only after make_shared returns. The pointer is weak because the table
// owns its fields, and a strong one back would keep both alive forever.
std::shared_ptr<PivotTable> PivotTable::Create(std::weak_ptr<Worksheet> sheet, std::string name, CellRect anchor,
                                               std::shared_ptr<const QueryResult> source) {
  auto table = std::make_shared<PivotTable>(std::move(sheet), std::move(name), anchor, std::move(source));
  for (size_t i = 0; i < table->source_->columns.size(); ++i) {
    table->fields_.push_back(std::make_shared<PivotField>(std::weak_ptr<PivotTable>(table), static_cast<int32_t>(i),
                                                          table->source_->columns[i]));
  }
  return table;
}

PivotTable::PivotTable(std::weak_ptr<Worksheet> sheet, std::string name, CellRect anchor,
                       std::shared_ptr<const QueryResult> source)
    : sheet_(std::move(sheet)), name_(std::move(name)), anchor_(anchor), source_(std::move(source)) {}

// Text is only ever matched as a name, so the string "2" looks for a field called 2 and not for
// the second field. Query fields are searched before data fields, and a number counts query fields
// only. Any index that finds nothing falls through to the refusal at the end.
std::shared_ptr<PivotField> PivotTable::FieldAt(const Variant& index) const {
  if (index.IsString()) {
    for (const auto& field : fields_) {
      if (SameText(field->name(), index.StringRef())) return field;
    }
    for (const auto& field : data_fields_) {
      if (SameText(field->name(), index.StringRef())) return field;
    }
  } else if (index.IsNumeric()) {
    int32_t position = index.ToLong();
    // The lower bound is tested first, since a negative position cast to size_t would become a
    // huge number. Position 1 is fields_[0].
    if (position >= 1 && static_cast<size_t>(position) <= fields_.size())
      return fields_[static_cast<size_t>(position) - 1];
  }
  // A caller may skip this 1004 silently; the transcript says what was asked.
  if (auto owner = sheet()) {
    std::string names;
    for (const auto& field : fields_) names += (names.empty() ? "" : ", ") + field->name();
    auto& event = RecordSheetEvent("pivot_step_refused", *owner);
    event.fields.emplace_back("step", Variant("PivotFields"));
    event.fields.emplace_back("table", Variant(name_));
    event.fields.emplace_back("field", Variant(index.IsString() || index.IsNumeric() ? index.ToString() : "?"));
    event.fields.emplace_back("number", Variant(automation::vberr::kApplicationDefined));
    event.fields.emplace_back("reason", Variant("the pivot table has no such field; its fields are: " + names));
  }
  RaiseUnableToGet("PivotFields", "PivotTable");
}

// Returns null both for hidden and for values it does not know, so the caller has to tell the two
// apart. Data is left out because a query field is never moved into data_fields_; AddDataField
// makes a new field for it.
std::vector<std::shared_ptr<PivotField>>* PivotTable::PlacementOf(int32_t orientation) {
  switch (orientation) {
    case kOrientationRow:
      return &row_fields_;
    case kOrientationColumn:
      return &column_fields_;
    case kOrientationPage:
      return &page_fields_;
    default:
      return nullptr;
  }
}

// Compares addresses, not names or sources, so two data fields over the same column are told
// apart. Null means that the field is hidden.
const std::vector<std::shared_ptr<PivotField>>* PivotTable::ListHolding(const PivotField& field) const {
  for (const auto* list : {&row_fields_, &column_fields_, &page_fields_, &data_fields_}) {
    if (std::any_of(list->begin(), list->end(), [&](const auto& f) { return f.get() == &field; })) return list;
  }
  return nullptr;
}

std::vector<std::shared_ptr<PivotField>>* PivotTable::ListHolding(const PivotField& field) {
  // The const overload does the search. Casting its const away is valid because this overload is
  // called on a non-const table, whose lists are not const themselves.
  return const_cast<std::vector<std::shared_ptr<PivotField>>*>(std::as_const(*this).ListHolding(field));
}

int32_t PivotTable::OrientationOf(const PivotField& field) const {
  // The address of the list identifies the orientation, so there is no separate value in the field
  // to keep in step.
  const auto* list = ListHolding(field);
  if (list == &row_fields_) return kOrientationRow;
  if (list == &column_fields_) return kOrientationColumn;
  if (list == &page_fields_) return kOrientationPage;
  if (list == &data_fields_) return kOrientationData;
  return kOrientationHidden;
}

int32_t PivotTable::PositionOf(const PivotField& field) const {
  const auto* list = ListHolding(field);
  if (!list) RaiseUnableToGet("Position", "PivotField");
  auto at = std::find_if(list->begin(), list->end(), [&](const auto& f) { return f.get() == &field; });
  return static_cast<int32_t>(at - list->begin()) + 1;
}

// A data field can only stay or be removed, while a query field can move between the lists.
// Unknown orientations raise before any list is touched.
void PivotTable::SetOrientation(PivotField& field, int32_t orientation) {
  // This copy keeps the field alive after its list entry is erased, as RecordFieldChange still
  // uses it below. It is also the value that std::erase compares with.
  auto shared = std::static_pointer_cast<PivotField>(field.shared_from_this());
  if (field.is_data()) {
    if (orientation == kOrientationData) return;
    if (orientation != kOrientationHidden) RaiseUnableToSet("Orientation", "PivotField");
    std::erase(data_fields_, shared);
  } else if (orientation == kOrientationData) {
    // The query field keeps its own place, so one column can be a row field and be summarised too.
    // AddDataField records its own event and lays out, hence the return.
    AddDataField(shared, std::nullopt, std::nullopt);
    return;
  } else {
    auto* target = PlacementOf(orientation);
    if (!target && orientation != kOrientationHidden) RaiseUnableToSet("Orientation", "PivotField");
    auto* current = ListHolding(field);
    // Setting the present orientation again changes nothing: the field keeps its position and no
    // event is recorded. Hiding a hidden field ends here too, as both pointers are null.
    if (current == target) return;
    if (current) std::erase(*current, shared);
    if (target) target->push_back(shared);
  }
  RecordFieldChange(field);
  LayOut();
}

void PivotTable::SetPosition(PivotField& field, int32_t position) {
  auto* list = ListHolding(field);
  if (!list || position < 1 || static_cast<size_t>(position) > list->size()) {
    RaiseUnableToSet("Position", "PivotField");
  }
  auto shared = std::static_pointer_cast<PivotField>(field.shared_from_this());
  // The position is that in the finished list. With A, B, C, moving A to 3 leaves B, C and inserts
  // at offset 2, giving B, C, A. The check against the old size keeps the offset within the
  // shortened list.
  std::erase(*list, shared);
  list->insert(list->begin() + (position - 1), shared);
  RecordFieldChange(field);
  LayOut();
}

std::shared_ptr<PivotField> PivotTable::AddDataField(const std::shared_ptr<PivotField>& field,
                                                     std::optional<std::string> caption,
                                                     std::optional<int32_t> function) {
  // Data fields are refused as a source, as are fields of another table, whose source index would
  // refer to other columns.
  if (!field || field->is_data() || field->table().get() != this) RaiseMethodFailed("AddDataField", "PivotTable");
  int32_t source = field->source();
  if (!function) {
    // One number anywhere in the column is enough to choose sum. Booleans are excluded by type, so
    // a column of only text and TRUE/FALSE is counted.
    bool has_numbers = std::any_of(source_->rows.begin(), source_->rows.end(), [&](const auto& record) {
      const Variant& value = record[static_cast<size_t>(source)];
      return value.IsNumeric() && value.type() != automation::VarType::kBoolean;
    });
    function = has_numbers ? kFunctionSum : kFunctionCount;
  }
  if (!IsSupportedFunction(*function)) RaiseMethodFailed("AddDataField", "PivotTable");
  // Query field names count as taken too. FieldAt searches them first, so a data field with such a
  // caption could not be found by name.
  auto caption_taken = [&](std::string_view text) {
    auto same = [&](const auto& f) { return SameText(f->name(), text); };
    return std::any_of(fields_.begin(), fields_.end(), same) ||
           std::any_of(data_fields_.begin(), data_fields_.end(), same);
  };
  std::string title;
  if (caption) {
    // A caption given by the caller is refused when it clashes, whereas a default one is numbered
    // until it is free.
    if (caption->empty() || caption_taken(*caption)) RaiseMethodFailed("AddDataField", "PivotTable");
    title = *caption;
  } else {
    std::string base = FunctionCaptionPrefix(*function) + field->name();
    title = base;
    // For a field Amount with sum, the first caption is "Sum of Amount", the next "Sum of
    // Amount2", then "Sum of Amount3".
    for (int n = 2; caption_taken(title); ++n) title = base + std::to_string(n);
  }
  auto data = std::make_shared<PivotField>(
      std::weak_ptr<PivotTable>(std::static_pointer_cast<PivotTable>(shared_from_this())), source, title, function);
  data_fields_.push_back(data);
  if (auto owner = sheet()) {
    auto& event = RecordSheetEvent("pivot_data_field_added", *owner);
    event.fields.emplace_back("table", Variant(name_));
    event.fields.emplace_back("field", Variant(field->name()));
    event.fields.emplace_back("caption", Variant(title));
    event.fields.emplace_back("function", Variant(*function));
  }
  LayOut();
  return data;
}

void PivotTable::RecordFieldChange(const PivotField& field) {
  auto owner = sheet();
  if (!owner) return;
  auto& event = RecordSheetEvent("pivot_field_changed", *owner);
  event.fields.emplace_back("table", Variant(name_));
  event.fields.emplace_back("field", Variant(field.name()));
  event.fields.emplace_back("orientation", Variant(OrientationOf(field)));
  // PositionOf raises for a hidden field, so 0 is recorded for it instead.
  event.fields.emplace_back("position", Variant(ListHolding(field) ? PositionOf(field) : 0));
}

CellRect PivotTable::TableRange2() const { return area_.value_or(anchor_); }

CellRect PivotTable::TableRange1() const {
  if (!area_) return anchor_;
  CellRect body = *area_;
  // body_top_ counts rows from the top of the area: an area starting at row 3 with body_top_ 2
  // gives a body from row 5. The limit keeps top from passing bottom.
  body.top = std::min(area_->top + body_top_, area_->bottom);
  return body;
}

// Only the remembered rectangles move here, not any cells. A table anchored at row 3 moves for an
// insertion at row 3 or above and stays for one at row 4. body_top_ is relative and needs no
// change.
void PivotTable::MoveDown(int32_t row, int32_t count) {
  if (anchor_.top < row) return;
  anchor_.top += count;
  anchor_.bottom += count;
  if (area_) {
    area_->top += count;
    area_->bottom += count;
  }
}

// Does nothing once the sheet is gone. Otherwise the whole grid is computed before the sheet is
// touched.
void PivotTable::LayOut() {
  auto owner = sheet();
  if (!owner) return;
  PivotLayoutInput input;
  input.field_names = &source_->columns;
  input.records = &source_->rows;
  input.page_fields = Sources(page_fields_);
  input.row_fields = Sources(row_fields_);
  input.column_fields = Sources(column_fields_);
  for (const auto& field : data_fields_)
    input.data_fields.push_back({field->source(), field->name(), field->function()});
  PivotGrid grid = LayOutPivot(input);

  std::optional<CellRect> area;
  if (grid.rows > 0 && grid.columns > 0) {
    // Both corners are inclusive, hence the - 1: an anchor at row 3 and a grid of 8 rows end at
    // row 10. The fit is checked before Clear, so a report that is too large leaves the cells
    // written earlier in place.
    area = CellRect{anchor_.top, anchor_.left, anchor_.top + grid.rows - 1, anchor_.left + grid.columns - 1};
    if (!area->OnSheet()) RaiseExcel("The PivotTable report will not fit on the sheet.");
  }
  CellStore& cells = owner->pivot_cells();
  // The old block is cleared first because the new one may be smaller and would leave old cells
  // beside or below it. Write passes offsets within the area, which are the grid's own indexes.
  if (area_) cells.Clear(*area_);
  if (area) cells.Write(*area, [&](int32_t r, int32_t c) { return grid.at(r, c); });
  area_ = area;
  body_top_ = grid.body_top;
  owner->MarkChanged();

  auto& event = RecordSheetEvent("pivot_table_updated", *owner);
  event.fields.emplace_back("name", Variant(name_));
  if (area_) {
    AddBlockFields(event, cells, *area_);
  } else {
    event.fields.emplace_back("address", Variant(""));
  }
}

const automation::MemberTable<PivotTable>& PivotTable::Members() {
  // Built on the first call and then shared by all pivot tables; each handler receives the object
  // it acts on.
  static const automation::MemberTable<PivotTable> table = [] {
    automation::MemberTable<PivotTable> t;
    t.Property("Name", [](PivotTable& p, const CallArgs&) { return Variant(p.name_); });
    t.IndexedProperty(
        "PivotFields", {"Index"},
        [](PivotTable& p, const CallArgs& a) -> Variant {
          auto self = std::static_pointer_cast<PivotTable>(p.shared_from_this());
          if (!a.Has(0)) return Variant(ObjectRef(std::make_shared<PivotFields>(self)));
          return Variant(ObjectRef(p.FieldAt(a[0])));
        },
        nullptr, 0);
    t.Method(
        "AddDataField", {"Field", "Caption", "Function"},
        [](PivotTable& p, const CallArgs& a) {
          std::shared_ptr<PivotField> field;
          // Anything that is not a PivotField leaves the pointer null, which AddDataField answers
          // with its usual error.
          if (a[0].IsObject()) field = std::dynamic_pointer_cast<PivotField>(a[0].ObjectValue());
          std::optional<std::string> caption;
          if (a.Has(1)) caption = a[1].ToString();
          std::optional<int32_t> function;
          if (a.Has(2)) function = a[2].ToLong();
          return Variant(ObjectRef(p.AddDataField(field, caption, function)));
        },
        1);
    auto range = [](PivotTable& p, const CellRect& rect) -> Variant {
      auto owner = p.sheet();
      if (!owner) RaiseUnableToGet("TableRange1", "PivotTable");
      return Variant(ObjectRef(owner->MakeRange(rect)));
    };
    t.Property("TableRange1", [range](PivotTable& p, const CallArgs&) { return range(p, p.TableRange1()); });
    t.Property("TableRange2", [range](PivotTable& p, const CallArgs&) { return range(p, p.TableRange2()); });
    t.Property("Parent", [](PivotTable& p, const CallArgs&) { return Variant(ObjectRef(p.sheet())); });
    return t;
  }();
  return table;
}

std::shared_ptr<PivotTable> PivotTables::Item(const Variant& index) const {
  const auto& tables = sheet_->pivot_tables();
  if (index.IsString()) {
    // A name that is not found falls through to the refusal below, as does a number out of range.
    if (auto table = sheet_->FindPivotTable(index.StringRef())) return table;
  } else if (index.IsNumeric()) {
    int32_t position = index.ToLong();
    if (position >= 1 && static_cast<size_t>(position) <= tables.size())
      return tables[static_cast<size_t>(position) - 1];
  }
  std::string names;
  for (const auto& table : tables) names += (names.empty() ? "" : ", ") + table->name();
  auto& event = RecordSheetEvent("pivot_step_refused", *sheet_);
  event.fields.emplace_back("step", Variant("PivotTables"));
  event.fields.emplace_back("table", Variant(index.IsString() || index.IsNumeric() ? index.ToString() : "?"));
  event.fields.emplace_back("number", Variant(automation::vberr::kApplicationDefined));
  // The reason separates a sheet without pivot tables from a wrong name or number, and in the
  // second case lists the names that would work.
  event.fields.emplace_back("reason", Variant(names.empty() ? std::string("the sheet has no pivot table")
                                                            : "the sheet has no such pivot table; it has: " + names));
  RaiseUnableToGet("PivotTables", "Worksheet");
}

const automation::MemberTable<PivotTables>& PivotTables::Members() {
  static const automation::MemberTable<PivotTables> table = [] {
    automation::MemberTable<PivotTables> t;
    t.Property("Count", [](PivotTables& p, const CallArgs&) {
      return Variant(static_cast<int32_t>(p.sheet_->pivot_tables().size()));
    });
    t.Method("Item", {"Index"}, [](PivotTables& p, const CallArgs& a) { return Variant(ObjectRef(p.Item(a[0]))); });
    t.Property("Parent", [](PivotTables& p, const CallArgs&) { return Variant(ObjectRef(p.sheet_)); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
