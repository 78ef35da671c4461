// The ADO stand-in: "ADODB.Connection" and "ADODB.Recordset" with the JET
// provider ("Microsoft.Jet.OLEDB.4.0") and its Exchange driver, reading
// local Maildir folders as an Exchange mailbox's tables.
//
// Choices where the stand-in speaks for ADO, JET and Exchange:
// - The provider is JET only; the driver Exchange only (exchange_source.h).
// - The mailbox "Mailbox - <name>" is the folder <home>/Mail/<name>; each
//   mail folder in it is a Maildir (mail_store.h). The MAPI profile is
//   accepted whatever its name; DATABASE is never written to.
// - The one query is SELECT * FROM <folder> (select_statement.h); its rows
//   and columns are the Exchange driver's (inbox_table.h), read with a
//   bounded mail reader (mail_message.h). Recordsets are static snapshots,
//   read-only.
// - An open connection reports ADO's expanded connection string and keeps
//   it after Close (ReportedConnectionString in exchange_source.h).
// - Errors carry ADO's numbers (3021, 3265, 3704, 3705, 3706, 3709, 3001)
//   or the provider's HRESULTs (-2147467259, -2147217865, -2147217900);
//   see ado_errors.h.
//
// Transcript events (kind {fields}):
//   ado_connect {mailbox, profile, folder}: a connection opened; `mailbox`
//     is the message store as MAPILEVEL names it ("Mailbox - Pat Smith"),
//     `profile` the MAPI profile, `folder` the mailbox's folder on disk.
//     User names and passwords are never recorded.
//   ado_query {source, folder, rows}: a recordset opened; `source` is the
//     query as given, `folder` the Maildir read, `rows` the number of rows.
#pragma once

#include "platform/stand_in_settings.h"

namespace tw::platform::ado {

inline constexpr const char* kConnectionProgId = "ADODB.Connection";
inline constexpr const char* kRecordsetProgId = "ADODB.Recordset";

// Registers both ProgIDs; connections find their mailboxes under
// settings.home.
void Register(const StandInSettings& settings);

}  // namespace tw::platform::ado
