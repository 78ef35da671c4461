// The five record sets of an ACT! database and their fields: which table
// holds a set, which column holds each field number, the field's type and
// its ACT! label. The field numbers are those the component passes; the
// default field catalogue of a new database lists the fields in the order
// given here (position 1 first).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform::act {

// How a field's value is kept and handed out: text as String, integers as
// Long, numbers as Double, dates as Date (kept in SQLite as ISO 8601 text,
// "2026-03-14" or "2026-03-14 09:30:00").
enum class FieldType : uint8_t { kText, kInteger, kDouble, kDate };

struct FieldSpec {
  int16_t id;
  std::string_view column;
  std::string_view label;
  FieldType type;
};

enum class SetName : uint8_t { kContact, kSales, kNoteHistory, kActivity, kListTable };

// Field 1 of every set is its record's unique ID (the table's record_id).
inline constexpr int16_t kUniqueIdField = 1;

struct RecordKind {
  SetName set;
  // The database member that hands the set out, also its name in act_fields.
  std::string_view member;
  std::string_view table;
  // The column that ties a record to a contact (SetContactScope,
  // AssociateWithContact); empty for the product list. The contact set
  // scopes on its own record_id.
  std::string_view contact_column;
  // The column that setscope narrows on; empty for all sets but ListTable.
  std::string_view list_column;
  // The order in which the set delivers its records.
  std::string_view order_by;
  std::vector<FieldSpec> fields;
  // Fields that Update fills with the current date and time when the new
  // record leaves them empty, as ACT! stamps the records it saves.
  std::vector<int16_t> stamped_when_saved;

  // The index into `fields` of a field number, or -1.
  int IndexOf(int16_t field_id) const {
    return field_id >= 0 && static_cast<size_t>(field_id) < index_by_id.size() ? index_by_id[field_id] : -1;
  }
  const FieldSpec* Find(int16_t field_id) const;

  // Statement texts, built once from the constants above.
  std::string select_all;      // every record, in order
  std::string select_scoped;   // ?1 = the scope value (contact or list)
  std::string select_one;      // ?1 = a record_id
  std::string count_all;
  std::string count_scoped;    // ?1 = the scope value
  std::string insert;          // every column but record_id, in field order
  std::string associate;       // ?1 = contact, ?2 = record_id; empty without a contact column
  // Index into `fields` by field number (-1: none), for numbers below 128.
  std::array<int8_t, 128> index_by_id{};
};

const RecordKind& KindOf(SetName set);
const std::array<SetName, 5>& AllSets();

// Sales field numbers the component fills and the stand-in reads back.
inline constexpr int16_t kSalesContactField = 25;
inline constexpr int16_t kSalesProductIdField = 28;
inline constexpr int16_t kSalesProductNameField = 26;
// The product list's item name, and the list an item belongs to.
inline constexpr int16_t kListItemNameField = 26;
// Contact fields the application object's view shows and searches.
inline constexpr int16_t kContactCompanyField = 25;
inline constexpr int16_t kContactNameField = 26;
// The activity column behind IsRecurring.
inline constexpr std::string_view kActivityRecurringColumn = "recurring";

}  // namespace tw::platform::act
