/*
 * Lets callers look contacts up and read fields of the contact shown. Views makes View objects
 * itself or through the ViewList that objViews gives, and they share one ActProgram. The contact
 * shown is kept in that program's database, not in a view: LookupFieldEx writes its ID and
 * GetField reads it back, so a lookup in one view changes what the others show.
 */
#include "platform/act/act_views.h"

#include "automation/apartment.h"
#include "platform/act/act_errors.h"
#include "platform/act/field_values.h"
#include "platform/act/record_kinds.h"
#include "platform/act/text_match.h"

namespace tw::platform::act {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace {

// The index found here serves both as the place in the kind's fields and as the result column, so
// select_one and select_all must list their columns in field order.
size_t ContactFieldIndex(int16_t field_id) {
  const int index = KindOf(SetName::kContact).IndexOf(field_id);
  if (index < 0) RaiseInvalidCall("A contact has no field " + std::to_string(field_id));
  return static_cast<size_t>(index);
}

Variant NewView(const std::shared_ptr<ActProgram>& program, std::string kind) {
  return Variant(ObjectRef(std::make_shared<View>(program, std::move(kind))));
}

}  // namespace

Variant View::GetField(int16_t field_id) {
  const size_t index = ContactFieldIndex(field_id);
  // Missing or non-numeric state becomes 0. When no contact has the ID, as after a deletion, the
  // query finds no row and the answer is Empty.
  const int64_t shown = program_->StateNumber(kShownContactKey, 0);
  auto select = program_->database().Cached(KindOf(SetName::kContact).select_one);
  select->Bind(1, shown);
  if (!select->Step()) return Variant();
  return ReadColumn(*select, static_cast<int>(index), KindOf(SetName::kContact).fields[index].type);
}

int32_t View::LookupFieldEx(int16_t field_id, std::string_view text, int32_t mode) {
  const RecordKind& contacts = KindOf(SetName::kContact);
  // An unknown field number raises here, before the contact shown is changed or an event is
  // recorded.
  const size_t index = ContactFieldIndex(field_id);
  const TextMatch match(text, MatchModeOf(mode));
  const int id_column = contacts.IndexOf(kUniqueIdField);
  const int name_column = contacts.IndexOf(kContactNameField);
  int32_t matches = 0;
  int64_t first = 0;
  std::string names;
  {
    // The enclosing block ends this scan before SetState writes through the same connection.
    auto select = program_->database().Cached(contacts.select_all);
    while (select->Step()) {
      // The value tested is read just as GetField reads it, so a search sees what a caller would
      // get.
      if (!match.Matches(ReadColumn(*select, static_cast<int>(index), contacts.fields[index].type))) continue;
      // True only for the first hit: with matches on IDs 4 and then 9, first stays 4 and matches
      // ends at 2.
      if (matches++ == 0) first = select->Int(id_column);
      if (!names.empty()) names += "; ";
      names += select->Text(name_column);
    }
  }
  // A lookup without matches leaves the contact shown as it was, but is still recorded below with
  // a count of 0.
  if (matches > 0) program_->SetState(kShownContactKey, std::to_string(first));
  auto& event = automation::Apartment::Current().transcript().Add("act_lookup");
  event.fields.emplace_back("view", Variant(kind_));
  event.fields.emplace_back("field", Variant(int32_t{field_id}));
  event.fields.emplace_back("text", Variant(text));
  event.fields.emplace_back("matches", Variant(matches));
  event.fields.emplace_back("contacts", Variant(names));
  return matches;
}

const automation::MemberTable<View>& View::Members() {
  static const automation::MemberTable<View> table = [] {
    automation::MemberTable<View> t;
    t.Method("GetField", {"FieldId"}, [](View& self, const CallArgs& a) { return self.GetField(a[0].ToInteger()); });
    t.Method(
        "LookupFieldEx", {"FieldId", "SearchText", "Mode"},
        [](View& self, const CallArgs& a) {
          // Mode may be left out: the first 2 is its argument position, the second the mode then
          // used, "contains".
          return Variant(self.LookupFieldEx(a[0].ToInteger(), a[1].ToString(), a.Or(2, int32_t{2}).ToLong()));
        },
        2);
    return t;
  }();
  return table;
}

Variant ViewList::GetView(int32_t number) {
  // Called only for the 440 it raises while no database is open, whatever the number.
  program_->database();
  return number == 1 ? NewView(program_, "CV") : Variant::Nothing();
}

const automation::MemberTable<ViewList>& ViewList::Members() {
  static const automation::MemberTable<ViewList> table = [] {
    automation::MemberTable<ViewList> t;
    t.Method("GetView", {"ViewNumber"}, [](ViewList& self, const CallArgs& a) { return self.GetView(a[0].ToLong()); });
    return t;
  }();
  return table;
}

// Any number other than 0 counts as busy, not just "1"; text that is no number counts as not busy.
int32_t Views::GetLastError() { return program_->StateNumber(kBusyKey, 0) != 0 ? kActBusyCode : 0; }

Variant Views::GetView(int32_t number) {
  // The number is tested first, so GetView(2) gives Nothing even without a database, while
  // GetView(1) then raises 440.
  if (number != 1 || program_->StateNumber(kViewAvailableKey, 1) == 0) return Variant::Nothing();
  return NewView(program_, "CV");
}

Variant Views::CreateEx(std::string_view kind) {
  if (kind == "CV") {
    // This kind reads no state, so the open database is checked explicitly; for "CL" StateNumber
    // does that.
    program_->database();
    return NewView(program_, "CV");
  }
  if (kind == "CL") {
    if (program_->StateNumber(kListViewAvailableKey, 1) == 0) return Variant::Nothing();
    return NewView(program_, "CL");
  }
  // Kinds are compared exactly, so "cl" ends here too. The call never returns, hence no return
  // statement after it.
  RaiseInvalidCall("ACT! has no view kind \"" + std::string(kind) + "\": CreateEx makes \"CV\" or \"CL\" views");
}

const automation::MemberTable<Views>& Views::Members() {
  static const automation::MemberTable<Views> table = [] {
    automation::MemberTable<Views> t;
    t.Method("GetLastError", {}, [](Views& self, const CallArgs&) { return Variant(self.GetLastError()); });
    t.Method("GetView", {"ViewNumber"}, [](Views& self, const CallArgs& a) { return self.GetView(a[0].ToLong()); });
    t.Property("objViews", [](Views& self, const CallArgs&) {
      // Each read of objViews makes a new list, but all of them work on the same program.
      return Variant(ObjectRef(std::make_shared<ViewList>(self.program_)));
    });
    // The first and last numbers (the window and the creation flags) change
    // nothing in this ACT!; they are taken as given.
    t.Method(
        "CreateEx", {"Parent", "ViewKind", "Flags"},
        [](Views& self, const CallArgs& a) { return self.CreateEx(a[1].ToString()); }, 2);
    return t;
  }();
  return table;
}

}  // namespace tw::platform::act
