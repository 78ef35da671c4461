// New records of a record set: Add, Data with a value, Update, Goto, and
// AssociateWithContact.
#include <algorithm>

#include "automation/apartment.h"
#include "automation/clock.h"
#include "platform/act/act_errors.h"
#include "platform/act/field_values.h"
#include "platform/act/record_set.h"
#include "platform/act/storage_errors.h"

namespace tw::platform::act {

using automation::Variant;

namespace {

// "Sales ID (field 1)", for messages.
std::string FieldName(const FieldSpec& field) {
  return std::string(field.label) + " (field " + std::to_string(field.id) + ")";
}

}  // namespace

// A storage failure is described together with the database path; any other error keeps SQLite's
// own message, which is where a trigger's or constraint's text arrives.
std::string RecordSet::Reason(const SqliteError& error) const {
  return IsStorageFailure(error) ? DescribeStorageFailure(database_path(), error) : std::string(error.what());
}

// Records a refusal without raising, so callers must return by themselves afterwards. Succeed
// clears the flag but not the text, so LastError still gives the latest refusal after a later
// success.
void RecordSet::Fail(std::string reason) {
  error_ = true;
  last_error_ = std::move(reason);
}

// Starts over when a record is already being added: its values and any refusal are discarded. Both
// vectors get one entry per field, so a field's position indexes them directly.
void RecordSet::Add() {
  session_->records();  // raises where no records may be read either
  new_record_.emplace();
  new_record_->values.resize(kind_.fields.size());
  new_record_->given.resize(kind_.fields.size());
  Succeed();
}

// Separates two kinds of trouble: an unknown field or a missing Add raises, while a value that
// does not fit sets Error and is remembered in the new record.
void RecordSet::SetData(int16_t field_id, const Variant& value) {
  const size_t index = FieldIndex(field_id);
  if (!new_record_) {
    RaiseInvalidCall("Data with a value fills a new " + std::string(kind_.member) + " record: call Add first");
  }
  const FieldSpec& field = kind_.fields[index];
  std::optional<std::string> refusal;
  Variant converted;
  if (field_id == kUniqueIdField) {
    refusal = FieldName(field) + " is given by ACT! when the record is saved";
  } else if (auto reason = ConvertForField(value, field.type, converted)) {
    refusal = FieldName(field) + ": " + *reason;
  }
  if (refusal) {
    // The first refusal stays until the record ends. A good value given later, even for the same
    // field, clears Error but not this, so Update still refuses; a fresh Add is the way out.
    if (new_record_->refusal.empty()) new_record_->refusal = *refusal;
    Fail(*refusal);
    return;
  }
  // Reached with an accepted value alone, so values holds data already converted to the field's
  // type. given marks what the caller set, apart from what FillSavedRecord adds.
  new_record_->values[index] = std::move(converted);
  new_record_->given[index] = true;
  Succeed();
}

// Completes a record just before the insert. It changes values but not given, so the transcript
// shows what the caller passed and not these additions.
void RecordSet::FillSavedRecord(NewRecord& record) {
  for (int16_t field_id : kind_.stamped_when_saved) {
    const size_t index = FieldIndex(field_id);
    // Tests for an empty value, not for given, so a field the caller explicitly set to empty is
    // stamped as well.
    if (record.values[index].IsEmpty()) record.values[index] = Variant::Date(automation::VbNow());
  }
  if (kind_.set != SetName::kSales) return;
  // A sale shows its product's name, as ACT! fills it from the product list.
  const size_t name = FieldIndex(kSalesProductNameField);
  const Variant& product = record.values[FieldIndex(kSalesProductIdField)];
  // A name from the caller wins over the product list. With field 28 set to 7 and field 26 empty,
  // the query reads the name of list entry 7.
  if (!record.values[name].IsEmpty() || product.IsEmpty()) return;
  auto select = session_->records().Cached("SELECT name FROM list_entries WHERE record_id = ?1");
  select->Bind(1, static_cast<int64_t>(product.ToLong()));
  // An unknown product ID leaves the name empty and does not stop the save.
  if (select->Step()) record.values[name] = ReadColumn(*select, 0, FieldType::kText);
}

// Writes one transcript event per saved record, with the given fields in table order. A sale given
// contact 12 and product 7 reads "25=12; 28=7".
void RecordSet::RecordAdded(int64_t id, const NewRecord& record) const {
  std::string fields;
  for (size_t i = 0; i < kind_.fields.size(); ++i) {
    if (!record.given[i]) continue;
    if (!fields.empty()) fields += "; ";
    fields += std::to_string(kind_.fields[i].id) + "=" + record.values[i].ToString();
  }
  auto& event = automation::Apartment::Current().transcript().Add("act_record_added");
  event.fields.emplace_back("set", Variant(kind_.member));
  event.fields.emplace_back("id", Variant(std::to_string(id)));
  event.fields.emplace_back("fields", Variant(fields));
}

std::string RecordSet::Update() {
  // Comes first, so if the session raises here, the record being added is still there.
  Connection& connection = session_->records();
  if (!new_record_) {
    Fail("There is no new " + std::string(kind_.member) + " record to save: call Add first");
    return "";
  }
  // Taken out before the checks, so the record is gone after a failed save as well as a successful
  // one; a further try needs Add and all its values again.
  NewRecord record = std::move(*new_record_);
  new_record_.reset();
  if (!record.refusal.empty()) {
    Fail(record.refusal + "; the record was not saved");
    return "";
  }
  int64_t id = 0;
  try {
    // Inside the try because its product query can fail in SQLite too, and is then reported like a
    // failed insert.
    FillSavedRecord(record);
    auto insert = connection.Cached(kind_.insert);
    int parameter = 0;
    for (size_t i = 0; i < kind_.fields.size(); ++i) {
      // Walks the fields as MakeKind did when numbering the insert's parameters, skipping the
      // unique ID. For ListTable, list_id binds to 1 and description to 4. Fields not given are
      // bound as well, with their empty values.
      if (kind_.fields[i].id != kUniqueIdField) BindField(*insert, ++parameter, record.values[i]);
    }
    insert->Step();
    // Read straight after the insert, since another insert on the same connection would change it.
    id = connection.LastInsertId();
  } catch (const SqliteError& error) {
    Fail("ACT! could not save the " + std::string(kind_.member) + " record: " + Reason(error));
    return "";
  }
  // Noted in either case, so a later load includes the record even if it lies outside the scope or
  // lookup. If rows are already in memory, it is appended to them now. The cursor is not moved;
  // Goto does that.
  joined_ids_.push_back(id);
  if (loaded_) AppendById(id);
  RecordAdded(id, record);
  Succeed();
  return std::to_string(id);
}

void RecordSet::Goto(const Variant& record_id) {
  const std::optional<int64_t> id = RecordIdFrom(record_id);
  // Must come before the search: loading fills ids_ and sets the cursor to 0, which would undo a
  // move made earlier.
  EnsureLoaded();
  if (!id) {
    Fail("\"" + DescribeValue(record_id) + "\" is no " + std::string(kind_.member) + " record ID");
    return;
  }
  // Searches from the end, where a record just saved has been appended.
  auto found = std::find(ids_.rbegin(), ids_.rend(), *id);
  if (found == ids_.rend()) {
    if (!AppendById(*id)) {
      Fail("There is no " + std::string(kind_.member) + " record " + std::to_string(*id));
      return;
    }
    joined_ids_.push_back(*id);
    // Appending may have moved the storage of ids_, which makes the old iterator invalid, so it is
    // taken anew; the new record is the last one.
    found = ids_.rbegin();
  }
  // Converts the reverse position into an index. With 5 ids, the last one gives 5 - 1 = 4 and the
  // first gives 1 - 1 = 0. A failed Goto returns earlier and leaves the cursor where it was.
  cursor_ = static_cast<size_t>(ids_.rend() - found) - 1;
  Succeed();
}

// Raises for a set that has no associate statement. A missing current record, an unknown contact
// or a refused update sets Error instead, and the loaded row stays as it was.
void RecordSet::AssociateWithContact(const Variant& contact_id) {
  if (kind_.associate.empty()) {
    RaiseInvalidCall(std::string(kind_.member) + " records cannot be associated with a contact");
  }
  Connection& connection = session_->records();
  if (!has_current()) {
    Fail("There is no current " + std::string(kind_.member) + " record to associate with a contact");
    return;
  }
  const std::optional<int64_t> contact = RecordIdFrom(contact_id);
  bool exists = false;
  // A value that is no record ID skips the query and gets the same message as an ID without a
  // contact.
  if (contact) {
    auto select = connection.Cached("SELECT 1 FROM contacts WHERE record_id = ?1");
    select->Bind(1, *contact);
    exists = select->Step();
  }
  if (!exists) {
    Fail("There is no contact with unique ID \"" + DescribeValue(contact_id) + "\"");
    return;
  }
  const int64_t id = ids_[cursor_];
  try {
    auto update = connection.Cached(kind_.associate);
    update->Bind(1, *contact).Bind(2, id).Step();
  } catch (const SqliteError& error) {
    Fail("ACT! could not associate the " + std::string(kind_.member) + " record: " + Reason(error));
    return;
  }
  // Brings the row in memory into line with the table without a reload. The record stays current
  // even when the scope is another contact: in a set scoped to contact 3, a record tied to 9
  // remains until the next narrowing.
  for (size_t i = 0; i < kind_.fields.size(); ++i) {
    if (kind_.fields[i].column == kind_.contact_column) {
      rows_.SetInteger(cursor_, i, *contact);
    }
  }
  auto& event = automation::Apartment::Current().transcript().Add("act_associate");
  event.fields.emplace_back("set", Variant(kind_.member));
  event.fields.emplace_back("id", Variant(std::to_string(id)));
  event.fields.emplace_back("contact", Variant(std::to_string(*contact)));
  Succeed();
}

}  // namespace tw::platform::act
