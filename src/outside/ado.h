// ADO, as the component drives it: a connection through a provider and a
// read-only recordset over it. Every ADO member the component calls is
// named once, here.
#pragma once

#include <cstdint>
#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

namespace ado {
inline constexpr int32_t kNoOptions = -1;  // ADO's "no options given" for Open
inline constexpr int32_t kOpenStatic = 3;          // adOpenStatic
inline constexpr int32_t kLockReadOnly = 1;        // adLockReadOnly
}  // namespace ado

class AdoField : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  std::string Name() const;
  Variant Value() const;
};

class AdoConnection : public OutsideObject {
 public:
  // A new connection ("ADODB.Connection"); raises 429 when ADO is absent.
  static AdoConnection Create();
  void SetProvider(const std::string& provider) const;
  void SetConnectionString(const std::string& connection_string) const;
  std::string ConnectionString() const;
  void Open(const std::string& connection_string, const std::string& user_id, const std::string& password,
            int32_t options) const;
  void Close() const;

 private:
  using OutsideObject::OutsideObject;
};

class AdoRecordset : public OutsideObject {
 public:
  // A new recordset ("ADODB.Recordset"); raises 429 when ADO is absent.
  static AdoRecordset Create();
  void Open(const std::string& source, const AdoConnection& connection, int32_t cursor_type, int32_t lock_type,
            int32_t options) const;
  void MoveFirst() const;
  // Fields.Item(position), positions counting from 0.
  AdoField FieldAt(int16_t position) const;
  void Close() const;

 private:
  using OutsideObject::OutsideObject;
};

}  // namespace tw::outside
