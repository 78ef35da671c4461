/*
 * Loads one record set's field list from act_fields and answers lookups by position or field
 * number. Load reads the rows once, so later changes to the table do not show in an existing
 * catalogue. Members exposes the same lookups to late-bound callers by wrapping the C++ methods.
 */
#include "platform/act/field_catalogue.h"

#include "automation/error.h"
#include "platform/act/act_errors.h"

namespace tw::platform::act {

using automation::CallArgs;
using automation::Variant;

std::shared_ptr<FieldCatalogue> FieldCatalogue::Load(Connection& connection, const RecordKind& kind) {
  std::vector<Entry> entries;
  auto read = connection.Cached("SELECT field_id, label FROM act_fields WHERE record_set = ?1 ORDER BY position");
  read->Bind(1, kind.member);
  while (read->Step()) entries.push_back({static_cast<int16_t>(read->Int(0)), std::string(read->Text(1))});
  // The catalogue keeps a reference to `kind`, so the RecordKind must outlive it; the labels are
  // copies of the row text.
  return std::shared_ptr<FieldCatalogue>(new FieldCatalogue(kind, std::move(entries)));
}

int16_t FieldCatalogue::FieldIdAt(int32_t position) const {
  if (position < 1 || position > count()) {
    automation::Raise(automation::vberr::kSubscriptOutOfRange, kErrorSource,
                      std::string(kind_.member) + " has field positions 1 to " + std::to_string(count()) +
                          ", not " + std::to_string(position));
  }
  // Positions count from 1 and the vector from 0, so position 1 reads entries_[0]; the check above
  // keeps the index in range.
  return entries_[static_cast<size_t>(position - 1)].field_id;
}

std::string FieldCatalogue::Label(int16_t field_id) const {
  for (const Entry& entry : entries_) {
    if (entry.field_id == field_id) return entry.label;
  }
  // A field left out of act_fields has no position but still gets a label here, from its
  // RecordKind.
  if (const FieldSpec* field = kind_.Find(field_id)) return std::string(field->label);
  RaiseInvalidCall(std::string(kind_.member) + " has no field " + std::to_string(field_id));
}

const automation::MemberTable<FieldCatalogue>& FieldCatalogue::Members() {
  static const automation::MemberTable<FieldCatalogue> table = [] {
    automation::MemberTable<FieldCatalogue> t;
    t.Property("Count", [](FieldCatalogue& self, const CallArgs&) { return Variant(self.count()); });
    t.Method("FieldIdAt", {"Position"}, [](FieldCatalogue& self, const CallArgs& a) {
      return Variant(self.FieldIdAt(a[0].ToLong()));
    });
    t.Method("Label", {"FieldId"}, [](FieldCatalogue& self, const CallArgs& a) {
      return Variant(self.Label(a[0].ToInteger()));
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::act
