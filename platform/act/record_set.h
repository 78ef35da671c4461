// One record set of an open ACT! database (Contact, Sales, NOTEHISTORY,
// Activity, ListTable): a cursor over the set's current records.
//
// The current records are the set's records within its scope (a contact's
// records after SetContactScope, a list's items after setscope) that match
// its lookup (the last Lookup; see text_match.h for the modes), in the
// set's order (record_kinds.cpp), plus the records saved or gone to since
// the last narrowing, which join the current records as ACT! adds a new
// record to its current lookup. A Lookup narrows within the scope and
// replaces the previous lookup; a new scope (or clearing it) starts afresh,
// without a lookup. Every narrowing moves to the first record. The records are read in one query when first needed and served
// from memory, so walking a scoped set costs one indexed query.
//
// New records: Add starts one, Data(field, value) fills it, Update saves it
// and returns its unique ID as text, Goto(that ID) makes it current. What
// ACT! refuses without raising (a value that does not fit its field, a save
// that SQLite refuses: a constraint, a trigger's RAISE, a read-only file, a
// Goto to no record, an association with no contact) sets Error and
// LastError and saves nothing; a record with a refused value is not saved.
//
// Reading a field with no current record (past the last, or an empty set)
// gives Empty, as does an empty field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/act/act_object.h"
#include "platform/act/database_session.h"
#include "platform/act/field_catalogue.h"
#include "platform/act/record_kinds.h"
#include "platform/act/stored_rows.h"
#include "platform/act/text_match.h"

namespace tw::platform::act {

class RecordSet : public ActObject<RecordSet> {
 public:
  RecordSet(std::shared_ptr<DatabaseSession> session, SetName set);

  // Narrowing. Each raises 5 for a field the set does not have, or for a
  // scope this set does not take (setscope is the product list's only;
  // the product list belongs to no contact).
  int32_t Lookup(int16_t field_id, std::string_view text, int32_t mode);
  void SetContactScope(const automation::Variant& contact_id);
  void ClearContactScope();
  void SetScope(int32_t list_id);

  // Moves: MoveNext and MoveLast never raise, past the last record they
  // stay there.
  void MoveFirst();
  void MoveNext();
  void MoveLast();
  bool IsEOF();
  int32_t RecordCount();
  // The current record's number from 1; 0 when there is none.
  int32_t Position();

  automation::Variant Data(int16_t field_id);
  // True for an activity whose Recurring field is set; false elsewhere.
  bool IsRecurring();
  std::shared_ptr<FieldCatalogue> Fields();

  void Add();
  // Raises 5 when no record is being added or the field is not the set's.
  void SetData(int16_t field_id, const automation::Variant& value);
  std::string Update();
  void Goto(const automation::Variant& record_id);
  // Ties the current record to a contact (Sales, NOTEHISTORY, Activity).
  void AssociateWithContact(const automation::Variant& contact_id);
  bool error() const { return error_; }
  const std::string& last_error() const { return last_error_; }

  std::string database_path() const { return session_->path().string(); }

  static const automation::MemberTable<RecordSet>& Members();
  std::string_view TypeName() const override { return kind_.member; }

 private:
  struct Scope {
    bool active = false;
    std::optional<int64_t> id;  // nullopt while active: a scope nothing is in
  };
  struct NewRecord {
    std::vector<automation::Variant> values;
    std::vector<bool> given;
    std::string refusal;  // the first value that did not fit
  };

  size_t FieldIndex(int16_t field_id) const;
  void Narrowed();
  void EnsureLoaded();
  // Appends the statement's current row; false when the lookup rejects it.
  bool AppendRow(const Statement& row, bool check_lookup);
  bool AppendById(int64_t id);
  size_t row_count() const { return ids_.size(); }
  bool has_current() {
    EnsureLoaded();
    return cursor_ < row_count();
  }
  automation::Variant Value(size_t row, size_t field_index) const {
    return rows_.Value(row, field_index, kind_.fields[field_index].type);
  }
  void Fail(std::string reason);
  // Why a save was refused: a trigger's or constraint's own words, or what
  // is wrong with the database file.
  std::string Reason(const SqliteError& error) const;
  void Succeed() { error_ = false; }
  void FillSavedRecord(NewRecord& record);
  void RecordAdded(int64_t id, const NewRecord& record) const;

  std::shared_ptr<DatabaseSession> session_;
  const RecordKind& kind_;
  Scope scope_;
  std::optional<std::pair<size_t, TextMatch>> lookup_;  // field index and search
  std::vector<int64_t> joined_ids_;

  bool loaded_ = false;
  std::vector<int64_t> ids_;
  StoredRows rows_;  // one row per id
  size_t cursor_ = 0;

  std::optional<NewRecord> new_record_;
  bool error_ = false;
  std::string last_error_;
  std::shared_ptr<FieldCatalogue> fields_;
};

}  // namespace tw::platform::act
