/*
 * Turns each typed ACT! method into one or two late-bound calls by member name on the object the
 * wrapper holds, and converts the answered Variant to the C++ type. Plain inputs go through Get,
 * whose list holds copies; parameters taken as Variant& go through an Arguments list with Ref, so
 * the callee works on the caller's own variable. Members that answer objects are wrapped again,
 * which leads from a database to its record sets and from the application to its views. Nothing is
 * cached: every query asks ACT! again.
 */
#include "outside/act.h"

#include "automation/error.h"
#include "automation/registry.h"

namespace tw::outside {

namespace {

// A member that may answer an object or nothing at all.
ObjectRef ObjectOrNothing(const Variant& value) { return value.IsObject() ? value.ObjectValue() : nullptr; }

}  // namespace

// Arguments are positional, so the chain must append field, text and mode in just this order. Get
// would not do here, because its initializer list would pass a copy of `text` instead of the
// variable itself.
void ActRecordSet::Lookup(int16_t field, Variant& text, int16_t mode) const {
  automation::Arguments arguments;
  arguments.Value(field).Ref(text).Value(mode);
  Call("Lookup", arguments);
}
void ActRecordSet::SetContactScope(Variant& contact_id) const {
  automation::Arguments arguments;
  arguments.Ref(contact_id);
  Call("SetContactScope", arguments);
}
void ActRecordSet::ClearContactScope() const { Get("clearcontactscope"); }
void ActRecordSet::SetScope(int16_t scope) const { Get("setscope", {scope}); }
void ActRecordSet::MoveFirst() const { Get("MoveFirst"); }
void ActRecordSet::MoveNext() const { Get("MoveNext"); }
void ActRecordSet::MoveLast() const { Get("MoveLast"); }
bool ActRecordSet::IsEOF() const { return Get("IsEOF").ToBoolean(); }
int32_t ActRecordSet::RecordCount() const { return Get("RecordCount").ToLong(); }
int32_t ActRecordSet::Position() const { return Get("Position").ToLong(); }
Variant ActRecordSet::Data(int16_t field) const { return Get("Data", {field}); }
// Data serves both directions: with the field alone it reads, with a second argument it writes.
// The write is therefore a method call through Get, not a property put through Set.
void ActRecordSet::SetData(int16_t field, const Variant& value) const { Get("Data", {field, value}); }
// Takes two calls, first for the Fields object and then for its Count, so a loop should keep the
// result instead of asking on each pass.
int32_t ActRecordSet::FieldCount() const { return automation::Call(GetObject("Fields"), "Count").ToLong(); }
// The position travels by reference, so `position` may differ after the call; a loop should not
// use its only counter here without allowing for that.
Variant ActRecordSet::FieldIdAt(Variant& position) const {
  automation::Arguments arguments;
  arguments.Ref(position);
  return automation::Call(GetObject("Fields"), "FieldIdAt", arguments);
}
// Expects a field id such as FieldIdAt answers, not a position in Fields.
std::string ActRecordSet::FieldLabel(const Variant& field_id) const {
  return automation::Call(GetObject("Fields"), "Label", {field_id}).ToString();
}
bool ActRecordSet::IsRecurring() const { return Get("IsRecurring").ToBoolean(); }
void ActRecordSet::Add() const { Get("Add"); }
std::string ActRecordSet::Update() const { return Get("Update").ToString(); }
// Takes the record as text, the same form in which Update returns one.
void ActRecordSet::Goto(const std::string& record) const { Get("Goto", {record}); }
bool ActRecordSet::Error() const { return Get("Error").ToBoolean(); }
std::string ActRecordSet::LastError() const { return Get("LastError").ToString(); }
void ActRecordSet::AssociateWithContact(const Variant& contact_id) const { Get("AssociateWithContact", {contact_id}); }

ActDatabase ActDatabase::Create() { return ActDatabase(automation::CreateObject("ACTOLE.DATABASE")); }
// Tests for Nothing only. No interface is checked, unlike RequireInterface, so an object of
// another kind is noticed no earlier than its first member call.
ActDatabase ActDatabase::FromObject(const ObjectRef& object) {
  if (!object) automation::Raise(automation::vberr::kObjectNotSet, "Tagwright");
  return ActDatabase(object);
}
void ActDatabase::Open(Variant& name) const {
  automation::Arguments arguments;
  arguments.Ref(name);
  Call("Open", arguments);
}
bool ActDatabase::IsOpen() const { return Get("IsOpen").ToBoolean(); }
void ActDatabase::Close() const { Get("Close"); }
bool ActDatabase::IsMultiUser() const { return Get("IsMultiUser").ToBoolean(); }
// Both values go by reference, user before password.
void ActDatabase::ValidateUser(Variant& user, Variant& password) const {
  automation::Arguments arguments;
  arguments.Ref(user).Ref(password);
  Call("ValidateUser", arguments);
}
bool ActDatabase::Error() const { return Get("Error").ToBoolean(); }
// This and the four getters below fetch the set anew on each call and keep no copy. Hold the
// returned wrapper in a variable while scoping, moving and reading, so that all steps address the
// same object.
ActRecordSet ActDatabase::Contact() const { return ActRecordSet(GetObject("Contact")); }
ActRecordSet ActDatabase::Sales() const { return ActRecordSet(GetObject("Sales")); }
ActRecordSet ActDatabase::NoteHistory() const { return ActRecordSet(GetObject("NOTEHISTORY")); }
ActRecordSet ActDatabase::Activity() const { return ActRecordSet(GetObject("Activity")); }
ActRecordSet ActDatabase::ListTable() const { return ActRecordSet(GetObject("ListTable")); }

std::string ActView::GetField(int16_t field) const { return Get("GetField", {field}).ToString(); }
void ActView::LookupFieldEx(int16_t field, Variant& text, int16_t mode) const {
  automation::Arguments arguments;
  arguments.Value(field).Ref(text).Value(mode);
  Call("LookupFieldEx", arguments);
}

int32_t ActViews::GetLastError() const { return Get("GetLastError").ToLong(); }
// Uses Get with ObjectOrNothing in place of GetObject, so an answer that is not an object becomes
// an empty view. Callers must test IsNothing() before using it.
ActView ActViews::GetView(int16_t view) const { return ActView(ObjectOrNothing(Get("GetView", {view}))); }
ActViews ActViews::ObjViews() const { return ActViews(GetObject("objViews")); }
// May return an empty view too, under the same rule as GetView.
ActView ActViews::CreateEx(int16_t view, const std::string& kind, int16_t mode) const {
  return ActView(ObjectOrNothing(Get("CreateEx", {view, kind, mode})));
}

ActApplication ActApplication::Create() { return ActApplication(automation::CreateObject("ACTOLE.APPOBJECT")); }
void ActApplication::OpenDb(Variant& database) const {
  automation::Arguments arguments;
  arguments.Ref(database);
  Call("opendb", arguments);
}
bool ActApplication::IsDbOpen() const { return Get("isdbopen").ToBoolean(); }
ActViews ActApplication::Views() const { return ActViews(GetObject("Views")); }

}  // namespace tw::outside
