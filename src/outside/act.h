// ACT!, as the component drives it: the database object with its record
// sets, and the running ACT! program with its views. Every member the
// component calls on ACT! is named once, here.
#pragma once

#include <cstdint>
#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

// A record set of the database: contacts, sales, notes/history, activities
// or the product list.
class ActRecordSet : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  // Narrows the set to the records whose field matches `text` in `mode`.
  void Lookup(int16_t field, Variant& text, int16_t mode) const;
  void SetContactScope(Variant& contact_id) const;
  void ClearContactScope() const;
  void SetScope(int16_t scope) const;
  void MoveFirst() const;
  void MoveNext() const;
  void MoveLast() const;
  bool IsEOF() const;
  int32_t RecordCount() const;
  int32_t Position() const;
  Variant Data(int16_t field) const;
  void SetData(int16_t field, const Variant& value) const;
  int32_t FieldCount() const;                 // Fields.Count
  Variant FieldIdAt(Variant& position) const;  // Fields.FieldIdAt
  std::string FieldLabel(const Variant& field_id) const;  // Fields.Label
  bool IsRecurring() const;
  void Add() const;
  std::string Update() const;  // the new record's identity, as text
  void Goto(const std::string& record) const;
  bool Error() const;
  std::string LastError() const;
  void AssociateWithContact(const Variant& contact_id) const;
};

class ActDatabase : public OutsideObject {
 public:
  // A new database object ("ACTOLE.DATABASE"); raises 429 when ACT! is absent.
  static ActDatabase Create();
  // A database object a caller handed over (91 when Nothing).
  static ActDatabase FromObject(const ObjectRef& object);
  void Open(Variant& name) const;
  bool IsOpen() const;
  void Close() const;
  bool IsMultiUser() const;
  void ValidateUser(Variant& user, Variant& password) const;
  bool Error() const;
  ActRecordSet Contact() const;
  ActRecordSet Sales() const;
  ActRecordSet NoteHistory() const;
  ActRecordSet Activity() const;
  ActRecordSet ListTable() const;

 private:
  using OutsideObject::OutsideObject;
};

// A view of the running ACT! program.
class ActView : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  std::string GetField(int16_t field) const;
  void LookupFieldEx(int16_t field, Variant& text, int16_t mode) const;
};

class ActViews : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  inline static constexpr int32_t kBusy = 172;
  int32_t GetLastError() const;
  ActView GetView(int16_t view) const;  // Nothing when ACT! gives no view
  ActViews ObjViews() const;
  ActView CreateEx(int16_t view, const std::string& kind, int16_t mode) const;
};

class ActApplication : public OutsideObject {
 public:
  // The running ACT! program ("ACTOLE.APPOBJECT").
  static ActApplication Create();
  using OutsideObject::OutsideObject;
  void OpenDb(Variant& database) const;
  bool IsDbOpen() const;
  ActViews Views() const;
};

}  // namespace tw::outside
