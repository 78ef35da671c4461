// OpenExchange_Calendar: opens the inbox of the configured mailbox, reads
// two fields of its first message, stores the closed connection's string in
// gDbName and shows Form1 modeless. It catches nothing: a failing step ends
// it with that step's error, before gDbName changes or Form1 shows.
#include "officelinks/exchange_inbox.h"

#include "component_settings.h"
#include "forms/detail_view_form.h"
#include "actions/procedures.h"
#include "component_globals.h"
#include "outside/ado.h"

namespace tw::officelinks {

namespace {

constexpr const char* kProvider = "Microsoft.JET.OLEDB.4.0";
constexpr const char* kInboxQuery = "Select * from inbox";
// The first row's fields that are read: the subject and the received time
// in the Exchange driver's column order.
constexpr int16_t kFirstFieldRead = 3;
constexpr int16_t kSecondFieldRead = 10;

// Reads a field's name and value, as the query checks that the inbox row
// has them; the values are not used.
void ReadField(const outside::AdoRecordset& recordset, int16_t position) {
  const outside::AdoField field = recordset.FieldAt(position);
  static_cast<void>(field.Name());
  static_cast<void>(field.Value());
}

}  // namespace

std::string ExchangeConnectionString(std::string_view mailbox_name) {
  std::string text = "Exchange 4.0;";
  text += "MAPILEVEL=Mailbox - ";
  text += mailbox_name;
  text += "|;";
  text += "PROFILE=MS Exchange Settings;";
  text += "TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;";
  return text;
}

void OpenExchange_Calendar() {
  const outside::AdoConnection connection = outside::AdoConnection::Create();
  {
    const outside::AdoRecordset recordset = outside::AdoRecordset::Create();
    connection.SetProvider(kProvider);
    connection.SetConnectionString(ExchangeConnectionString(ExchangeMailboxName()));
    connection.Open("", "", "", outside::ado::kNoOptions);
    recordset.Open(kInboxQuery, connection, outside::ado::kOpenStatic, outside::ado::kLockReadOnly,
                   outside::ado::kNoOptions);
    recordset.MoveFirst();
    ReadField(recordset, kFirstFieldRead);
    ReadField(recordset, kSecondFieldRead);
    recordset.Close();
  }  // the recordset is released before the connection closes
  connection.Close();
  Globals().gDbName = connection.ConnectionString();
  forms::ShowDetailViewModeless();
}

}  // namespace tw::officelinks
