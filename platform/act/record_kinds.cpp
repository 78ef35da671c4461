/*
 * Describes the five record sets as data and derives their SQL texts from it. MakeKinds holds the
 * field tables and passes each to MakeKind, which fills one RecordKind: first the index from field
 * number to position, then the statement texts. KindOf builds the array on its first call and from
 * then on hands out references into it. The order of a field table matters beyond display, because
 * a field's position is also its column in the select texts and fixes its parameter number in the
 * insert text.
 */
#include "platform/act/record_kinds.h"

namespace tw::platform::act {

namespace {

constexpr FieldType kText = FieldType::kText;
constexpr FieldType kInteger = FieldType::kInteger;
constexpr FieldType kDouble = FieldType::kDouble;
constexpr FieldType kDate = FieldType::kDate;

// Joins the column names in field order. The select texts take the list with record_id, so that
// column i of a result is fields[i]. The insert text takes it without, because SQLite assigns that
// key itself.
std::string ColumnList(const RecordKind& kind, bool with_unique_id) {
  std::string list;
  for (const FieldSpec& field : kind.fields) {
    if (!with_unique_id && field.id == kUniqueIdField) continue;
    if (!list.empty()) list += ", ";
    list += field.column;
  }
  return list;
}

// The views passed in are kept as views, not copied, so they must outlive the RecordKind; the
// string literals in MakeKinds do. Names go into the SQL by concatenation, which works because
// they are constants here, while values that vary are left as ?1, ?2 for binding.
RecordKind MakeKind(SetName set, std::string_view member, std::string_view table, std::string_view contact_column,
                    std::string_view list_column, std::string_view order_by, std::vector<FieldSpec> fields,
                    std::vector<int16_t> stamped_when_saved) {
  RecordKind kind;
  kind.set = set;
  kind.member = member;
  kind.table = table;
  kind.contact_column = contact_column;
  kind.list_column = list_column;
  kind.order_by = order_by;
  kind.fields = std::move(fields);
  kind.stamped_when_saved = std::move(stamped_when_saved);
  // The array starts out zero-filled, and 0 is a valid position, so without this fill an unknown
  // number would be taken for the first field.
  kind.index_by_id.fill(-1);
  // Needs field numbers from 0 to 127, since the array is indexed without a check, and positions
  // that fit int8_t. For Sales, number 28 is third in the table, so index_by_id[28] becomes 2.
  for (size_t i = 0; i < kind.fields.size(); ++i) kind.index_by_id[kind.fields[i].id] = static_cast<int8_t>(i);
  const std::string table_name(kind.table);
  // A set is scoped by one column: the contact column if it has one, otherwise the list column.
  // Contact gives record_id, Sales gives contact_id and ListTable gives list_id.
  const std::string scope(kind.contact_column.empty() ? kind.list_column : kind.contact_column);
  const std::string select = "SELECT " + ColumnList(kind, true) + " FROM " + table_name;
  const std::string order = " ORDER BY " + std::string(kind.order_by);
  kind.select_all = select + order;
  // For ListTable this gives "SELECT record_id, list_id, name, unit_price, description FROM
  // list_entries WHERE list_id = ?1 ORDER BY record_id".
  kind.select_scoped = select + " WHERE " + scope + " = ?1" + order;
  kind.select_one = select + " WHERE record_id = ?1";
  kind.count_all = "SELECT COUNT(*) FROM " + table_name;
  // Uses the same condition as select_scoped, so that a count made without loading agrees with the
  // rows a load would deliver.
  kind.count_scoped = kind.count_all + " WHERE " + scope + " = ?1";
  std::string parameters;
  int number = 0;
  // Numbers the parameters from 1 over the same fields, in the same order, as ColumnList without
  // the unique ID. ListTable has four such fields and gets "?1, ?2, ?3, ?4". Code that binds an
  // insert must skip the unique ID in the same way, or values land in the wrong columns.
  for (const FieldSpec& field : kind.fields) {
    if (field.id == kUniqueIdField) continue;
    parameters += number == 0 ? "?" : ", ?";
    parameters += std::to_string(++number);
  }
  kind.insert = "INSERT INTO " + table_name + " (" + ColumnList(kind, false) + ") VALUES (" + parameters + ")";
  // Tests for the column name, not merely for a non-empty one: the contact set scopes on
  // record_id, and an UPDATE there would have to change the record's own key. Sales, NOTEHISTORY
  // and Activity get the statement; Contact and ListTable keep an empty text, which
  // AssociateWithContact takes as a refusal.
  if (kind.contact_column == "contact_id") {
    kind.associate = "UPDATE " + table_name + " SET contact_id = ?1 WHERE record_id = ?2";
  }
  return kind;
}

// The entries must stand in the order of the SetName values, because KindOf uses the enum value as
// the array index. Field numbers have meaning within one set alone: 25 is the company of a
// contact, the contact ID of a sale and the type of a note.
std::array<RecordKind, 5> MakeKinds() {
  // The last argument of each entry lists the fields stamped on saving, and these too are numbers
  // of that set. {2, 3} means create and edit date for Contact and Sales, but create date and the
  // note's own date for NOTEHISTORY. Activity lists 2 alone, since its field 3 is the date of the
  // activity; ListTable stamps nothing.
  return {
      MakeKind(SetName::kContact, "Contact", "contacts", "record_id", "", "record_id",
              {{1, "record_id", "Unique ID", kInteger},
               {25, "company", "Company", kText},
               {26, "contact", "Contact", kText},
               {38, "title", "Title", kText},
               {27, "address1", "Address 1", kText},
               {28, "address2", "Address 2", kText},
               {29, "address3", "Address 3", kText},
               {30, "city", "City", kText},
               {31, "state", "State", kText},
               {32, "zip", "Zip", kText},
               {33, "country", "Country", kText},
               {35, "phone", "Phone", kText},
               {37, "fax", "Fax", kText},
               {40, "email", "E-mail", kText},
               {94, "web_site", "Web Site", kText},
               {34, "id_status", "ID/Status", kText},
               {39, "salutation", "Salutation", kText},
               {2, "create_date", "Create Date", kDate},
               {3, "edit_date", "Edit Date", kDate}},
              {2, 3}),
      MakeKind(SetName::kSales, "Sales", "sales", "contact_id", "", "sale_date, record_id",
              {{1, "record_id", "Sales ID", kInteger},
               {25, "contact_id", "Contact ID", kInteger},
               {28, "product_id", "Product ID", kInteger},
               {2, "create_date", "Create Date", kDate},
               {3, "edit_date", "Edit Date", kDate},
               {4, "quote_date", "Quote Date", kDate},
               {31, "sale_date", "Sale Date", kDate},
               {30, "probability", "Probability", kInteger},
               {29, "sale_type", "Type", kText},
               {26, "product", "Product", kText},
               {32, "units", "Units", kInteger},
               {33, "unit_price", "Unit Price", kDouble},
               {34, "amount", "Amount", kDouble},
               {35, "close_date", "Close Date", kDate},
               {27, "status", "Status", kText},
               {36, "details", "Details", kText}},
              {2, 3}),
      MakeKind(SetName::kNoteHistory, "NOTEHISTORY", "notes", "contact_id", "", "note_date, record_id",
              {{1, "record_id", "Note ID", kInteger},
               {3, "note_date", "Date", kDate},
               {4, "note_time", "Time", kText},
               {2, "create_date", "Create Date", kDate},
               {25, "note_type", "Type", kInteger},
               {26, "regarding", "Regarding", kText},
               {28, "attachment", "Attachment", kText},
               {27, "details", "Details", kText},
               {29, "contact_id", "Contact", kInteger},
               {30, "record_manager", "Record Manager", kText}},
              {2, 3}),
      MakeKind(SetName::kActivity, "Activity", "activities", "contact_id", "", "activity_date, record_id",
              {{1, "record_id", "Activity ID", kInteger},
               {3, "activity_date", "Date", kDate},
               {4, "activity_time", "Time", kText},
               {5, "duration", "Duration", kText},
               {25, "activity_type", "Type", kInteger},
               {26, "priority", "Priority", kInteger},
               {27, "regarding", "Regarding", kText},
               {28, "contact_id", "Contact ID", kInteger},
               {29, "scheduled_with", "Scheduled With", kText},
               {30, "scheduled_for", "Scheduled For", kText},
               {31, "scheduled_by", "Scheduled By", kText},
               {32, "lead_time", "Lead Time", kText},
               {33, "alarm", "Alarm", kInteger},
               {34, "timeless", "Timeless", kInteger},
               {35, "private", "Private", kInteger},
               {36, "recurring", "Recurring", kInteger},
               {37, "recur_frequency", "Frequency", kText},
               {38, "recur_until", "Recur Until", kDate},
               {2, "create_date", "Create Date", kDate},
               {39, "edit_date", "Edit Date", kDate},
               {41, "cleared", "Cleared", kInteger},
               {49, "end_date", "End Date", kDate},
               {43, "result", "Result", kText},
               {44, "location", "Location", kText},
               {45, "details", "Details", kText},
               {46, "resources", "Resources", kText},
               {47, "attendees", "Attendees", kText},
               {48, "activity_group", "Group", kText},
               {42, "cleared_date", "Cleared Date", kDate},
               {50, "record_manager", "Record Manager", kText}},
              {2}),
      MakeKind(SetName::kListTable, "ListTable", "list_entries", "", "list_id", "record_id",
              {{1, "record_id", "Item ID", kInteger},
               {25, "list_id", "List", kInteger},
               {26, "name", "Item", kText},
               {27, "unit_price", "Unit Price", kDouble},
               {28, "description", "Description", kText}},
              {}),
  };
}

}  // namespace

// Gives nullptr for a number the set does not have. The pointer leads into the kind's own vector,
// so it is good for as long as the kind is.
const FieldSpec* RecordKind::Find(int16_t field_id) const {
  const int index = IndexOf(field_id);
  return index < 0 ? nullptr : &fields[static_cast<size_t>(index)];
}

const RecordKind& KindOf(SetName set) {
  // Built on the first call; C++ makes that initialisation happen once even when threads race for
  // it. Callers may keep the reference, as RecordSet does in kind_.
  static const std::array<RecordKind, 5> kinds = MakeKinds();
  return kinds[static_cast<size_t>(set)];
}

const std::array<SetName, 5>& AllSets() {
  // Lists the sets in enum order, the same order as the entries of MakeKinds. A new set needs an
  // entry in both, and the array sizes changed.
  static constexpr std::array<SetName, 5> sets = {SetName::kContact, SetName::kSales, SetName::kNoteHistory,
                                                  SetName::kActivity, SetName::kListTable};
  return sets;
}

}  // namespace tw::platform::act
