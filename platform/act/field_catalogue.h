// A record set's `Fields`: its field positions, the field number at each
// position and each field's label, read from the database's act_fields
// table so a database can relabel, reorder or leave out fields. Positions
// are the table's rows in `position` order, counted from 1 (gaps close up).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/act/record_kinds.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

class FieldCatalogue : public automation::Automatable<FieldCatalogue> {
 public:
  struct Entry {
    int16_t field_id;
    std::string label;
  };

  static std::shared_ptr<FieldCatalogue> Load(Connection& connection, const RecordKind& kind);

  // Count: the number of positions.
  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  // FieldIdAt: the field number at a position (1..Count); raises 9 outside.
  int16_t FieldIdAt(int32_t position) const;
  // Label: the catalogue's label of a field number, else the field's own
  // label; raises 5 for a number the set does not have.
  std::string Label(int16_t field_id) const;

  static const automation::MemberTable<FieldCatalogue>& Members();
  std::string_view TypeName() const override { return "Fields"; }

 private:
  FieldCatalogue(const RecordKind& kind, std::vector<Entry> entries) : kind_(kind), entries_(std::move(entries)) {}

  const RecordKind& kind_;
  std::vector<Entry> entries_;
};

}  // namespace tw::platform::act
