/*
 * Keeps a cursor over rows that are read late and then served from memory. The narrowing calls
 * change scope_ or lookup_ and then call Narrowed, which drops what was loaded; the next call that
 * needs rows goes through EnsureLoaded, which runs the query and puts the cursor on the first row.
 * ids_ and rows_ run in parallel, one entry each per record, and cursor_ indexes both, with
 * cursor_ equal to the row count meaning past the last record. Members publishes the methods by
 * name to automation callers.
 */
#include "platform/act/record_set.h"

#include <algorithm>

#include "automation/error.h"
#include "platform/act/act_errors.h"
#include "platform/act/field_values.h"

namespace tw::platform::act {

using automation::CallArgs;
using automation::Variant;

// kind_ refers to the shared static description, so copying it is not needed. rows_ takes its
// width from kind_, which works because kind_ is declared, and so initialised, first.
RecordSet::RecordSet(std::shared_ptr<DatabaseSession> session, SetName set)
    : session_(std::move(session)), kind_(KindOf(set)), rows_(kind_.fields.size()) {}

// Turns a caller's field number into a position, raising for one the set lacks. The position
// serves for kind_.fields, for the columns of a select and for the values of a new record alike.
size_t RecordSet::FieldIndex(int16_t field_id) const {
  const int index = kind_.IndexOf(field_id);
  if (index < 0) RaiseInvalidCall(std::string(kind_.member) + " has no field " + std::to_string(field_id));
  return static_cast<size_t>(index);
}

// Must follow each change of scope_ or lookup_, or the old rows would go on being served. It also
// forgets the joined records, which belong to the previous selection. A record being added and the
// error state are left alone. No query runs here.
void RecordSet::Narrowed() {
  loaded_ = false;
  joined_ids_.clear();
  ids_.clear();
  rows_.Clear();
  cursor_ = 0;
}

int32_t RecordSet::Lookup(int16_t field_id, std::string_view text, int32_t mode) {
  // Resolved before anything changes, so an unknown field raises and leaves the previous lookup
  // and its rows in place.
  const size_t index = FieldIndex(field_id);
  lookup_.emplace(index, TextMatch(text, MatchModeOf(mode)));
  Narrowed();
  // With a lookup set, RecordCount has to load, so the search runs now and the caller gets the
  // number of matches.
  return RecordCount();
}

void RecordSet::SetContactScope(const Variant& contact_id) {
  if (kind_.contact_column.empty()) {
    RaiseInvalidCall(std::string(kind_.member) + " records belong to no contact: SetContactScope does not apply");
  }
  // A value that yields no record ID still makes the scope active, with no id in it. The set is
  // then empty, rather than falling back to the records of all contacts.
  scope_ = {true, RecordIdFrom(contact_id)};
  lookup_.reset();
  Narrowed();
}

void RecordSet::ClearContactScope() {
  // Returns quietly for the product list, where SetContactScope raises, and so leaves a list
  // chosen with setscope in force.
  if (kind_.contact_column.empty()) return;
  scope_ = {};
  lookup_.reset();
  Narrowed();
}

void RecordSet::SetScope(int32_t list_id) {
  if (kind_.list_column.empty()) {
    RaiseInvalidCall("setscope selects a list of the product list (ListTable), not of " + std::string(kind_.member));
  }
  scope_ = {true, list_id};
  lookup_.reset();
  Narrowed();
}

// Adds to rows_ and ids_ together, which keeps the two in step. The lookup is tested here on the
// typed value of the column, not in SQL, so a rejected row is read from the query but not stored.
bool RecordSet::AppendRow(const Statement& row, bool check_lookup) {
  if (check_lookup && lookup_) {
    const auto& [index, match] = *lookup_;
    if (!match.Matches(ReadColumn(row, static_cast<int>(index), kind_.fields[index].type))) return false;
  }
  rows_.Append(row);
  ids_.push_back(row.Int(kind_.IndexOf(kUniqueIdField)));
  return true;
}

// Passes over both scope and lookup, because a saved or visited record joins the set whether it
// fits them or not. False means that the table has no such record.
bool RecordSet::AppendById(int64_t id) {
  auto select = session_->records().Cached(kind_.select_one);
  select->Bind(1, id);
  return select->Step() && AppendRow(*select, false);
}

// Runs the query once per narrowing. loaded_ is set at the very end, so when a query throws, the
// next call starts again, and the two clears remove any rows left from the broken attempt.
void RecordSet::EnsureLoaded() {
  if (loaded_) return;
  Connection& connection = session_->records();
  ids_.clear();
  rows_.Clear();
  if (!scope_.active || scope_.id) {
    auto select = connection.Cached(scope_.active ? kind_.select_scoped : kind_.select_all);
    if (scope_.active) select->Bind(1, *scope_.id);
    while (select->Step()) AppendRow(*select, true);
  }
  // A joined record may also lie within the scope and match the lookup, so those already read are
  // skipped. The others go to the end, outside the set's order, and one that no longer exists is
  // dropped.
  for (int64_t id : joined_ids_) {
    if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) AppendById(id);
  }
  cursor_ = 0;
  loaded_ = true;
}

void RecordSet::MoveFirst() {
  EnsureLoaded();
  cursor_ = 0;
}

void RecordSet::MoveNext() {
  EnsureLoaded();
  // Stops one past the last row: with 3 records the cursor goes 0, 1, 2, 3 and stays at 3, where
  // IsEOF is true.
  if (cursor_ < row_count()) ++cursor_;
}

void RecordSet::MoveLast() {
  EnsureLoaded();
  // The cursor is unsigned, so an empty set needs its own case; 0 - 1 would wrap to a huge index.
  cursor_ = row_count() == 0 ? 0 : row_count() - 1;
}

bool RecordSet::IsEOF() { return !has_current(); }

int32_t RecordSet::RecordCount() {
  // A lookup is decided row by row in memory, and a joined record may or may not be among those
  // SQL would count, so either one calls for a full load.
  if (!loaded_ && !lookup_ && joined_ids_.empty()) {
    // Counting needs no rows: the report skeleton counts every sale first.
    if (scope_.active && !scope_.id) return 0;
    auto count = session_->records().Cached(scope_.active ? kind_.count_scoped : kind_.count_all);
    if (scope_.active) count->Bind(1, *scope_.id);
    count->Step();
    return static_cast<int32_t>(count->Int(0));
  }
  EnsureLoaded();
  return static_cast<int32_t>(row_count());
}

int32_t RecordSet::Position() { return has_current() ? static_cast<int32_t>(cursor_ + 1) : 0; }

Variant RecordSet::Data(int16_t field_id) {
  // Checked before the current record, so a wrong field number raises even on an empty set.
  const size_t index = FieldIndex(field_id);
  if (!has_current()) return Variant();
  return Value(cursor_, index);
}

bool RecordSet::IsRecurring() {
  // The set is tested first, so asking this of another kind of set loads nothing.
  if (kind_.set != SetName::kActivity || !has_current()) return false;
  // Found once by column name and kept for all record sets. In the Activity table it is position
  // 15, field number 36.
  static const size_t recurring = [] {
    const RecordKind& activity = KindOf(SetName::kActivity);
    for (size_t i = 0; i < activity.fields.size(); ++i) {
      if (activity.fields[i].column == kActivityRecurringColumn) return i;
    }
    return size_t{0};
  }();
  return rows_.IsNonZeroNumber(cursor_, recurring);
}

std::shared_ptr<FieldCatalogue> RecordSet::Fields() {
  // Loaded on first use and kept; later narrowings do not touch it, so callers share one catalogue
  // per record set.
  if (!fields_) fields_ = FieldCatalogue::Load(session_->records(), kind_);
  return fields_;
}

const automation::MemberTable<RecordSet>& RecordSet::Members() {
  static const automation::MemberTable<RecordSet> table = [] {
    automation::MemberTable<RecordSet> t;
    // Wraps an action without a result into a handler that returns an empty Variant, as the table
    // expects a value from each call.
    auto nothing = [](auto action) {
      return [action](RecordSet& self, const CallArgs& a) {
        action(self, a);
        return Variant();
      };
    };
    t.Method(
        "Lookup", {"FieldId", "SearchText", "Mode"},
        [](RecordSet& self, const CallArgs& a) {
          // A Mode that is left out counts as 1.
          return Variant(self.Lookup(a[0].ToInteger(), a[1].ToString(), a.Or(2, int32_t{1}).ToLong()));
        },
        2);
    t.Method("SetContactScope", {"ContactId"},
             nothing([](RecordSet& self, const CallArgs& a) { self.SetContactScope(a[0]); }));
    t.Method("clearcontactscope", {}, nothing([](RecordSet& self, const CallArgs&) { self.ClearContactScope(); }));
    t.Method("setscope", {"Scope"},
             nothing([](RecordSet& self, const CallArgs& a) { self.SetScope(a[0].ToLong()); }));
    t.Method("MoveFirst", {}, nothing([](RecordSet& self, const CallArgs&) { self.MoveFirst(); }));
    t.Method("MoveNext", {}, nothing([](RecordSet& self, const CallArgs&) { self.MoveNext(); }));
    t.Method("MoveLast", {}, nothing([](RecordSet& self, const CallArgs&) { self.MoveLast(); }));
    t.Property("IsEOF", [](RecordSet& self, const CallArgs&) { return Variant(self.IsEOF()); });
    t.Property("RecordCount", [](RecordSet& self, const CallArgs&) { return Variant(self.RecordCount()); });
    t.Property("Position", [](RecordSet& self, const CallArgs&) { return Variant(self.Position()); });
    // Data(field) reads; Data(field, value) and Data(field) = value fill the
    // record being added.
    t.IndexedProperty(
        "Data", {"FieldId", "Value"},
        [](RecordSet& self, const CallArgs& a) {
          // The presence of the second argument decides between reading the current record and
          // filling the new one.
          if (!a.Has(1)) return self.Data(a[0].ToInteger());
          self.SetData(a[0].ToInteger(), a[1]);
          return Variant();
        },
        [](RecordSet& self, const CallArgs& a, const Variant& value) { self.SetData(a[0].ToInteger(), value); }, 1);
    t.Property("Fields", [](RecordSet& self, const CallArgs&) { return Variant(automation::ObjectRef(self.Fields())); });
    t.Property("IsRecurring", [](RecordSet& self, const CallArgs&) { return Variant(self.IsRecurring()); });
    t.Method("Add", {}, nothing([](RecordSet& self, const CallArgs&) { self.Add(); }));
    t.Method("Update", {}, [](RecordSet& self, const CallArgs&) { return Variant(self.Update()); });
    t.Method("Goto", {"RecordId"}, nothing([](RecordSet& self, const CallArgs& a) { self.Goto(a[0]); }));
    t.Property("Error", [](RecordSet& self, const CallArgs&) { return Variant(self.error()); });
    t.Property("LastError", [](RecordSet& self, const CallArgs&) { return Variant(self.last_error()); });
    t.Method("AssociateWithContact", {"ContactId"},
             nothing([](RecordSet& self, const CallArgs& a) { self.AssociateWithContact(a[0]); }));
    return t;
  }();
  return table;
}

}  // namespace tw::platform::act
