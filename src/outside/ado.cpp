/*
 * Drives ADO by member name: a connection is opened first, its underlying object is handed to the
 * recordset's Open, and fields of the current row are then picked by position. Values are read
 * when asked for and not stored in the wrappers.
 */
#include "outside/ado.h"

#include "automation/registry.h"

namespace tw::outside {

std::string AdoField::Name() const { return Get("Name").ToString(); }
Variant AdoField::Value() const { return Get("Value"); }

AdoConnection AdoConnection::Create() { return AdoConnection(automation::CreateObject("ADODB.Connection")); }
void AdoConnection::SetProvider(const std::string& provider) const { Set("Provider", provider); }
void AdoConnection::SetConnectionString(const std::string& connection_string) const {
  Set("ConnectionString", connection_string);
}
std::string AdoConnection::ConnectionString() const { return Get("ConnectionString").ToString(); }
// The four arguments are positional; pass ado::kNoOptions (-1) for `options` when there are none
// to give.
void AdoConnection::Open(const std::string& connection_string, const std::string& user_id,
                         const std::string& password, int32_t options) const {
  Get("Open", {connection_string, user_id, password, options});
}
void AdoConnection::Close() const { Get("Close"); }

AdoRecordset AdoRecordset::Create() { return AdoRecordset(automation::CreateObject("ADODB.Recordset")); }
// ADO needs the late-bound object itself, so the connection is unwrapped with object().
void AdoRecordset::Open(const std::string& source, const AdoConnection& connection, int32_t cursor_type,
                        int32_t lock_type, int32_t options) const {
  Get("Open", {source, connection.object(), cursor_type, lock_type, options});
}
void AdoRecordset::MoveFirst() const { Get("MoveFirst"); }
AdoField AdoRecordset::FieldAt(int16_t position) const {
  return AdoField(automation::CallObject(GetObject("Fields"), "Item", {position}));
}
void AdoRecordset::Close() const { Get("Close"); }

}  // namespace tw::outside
