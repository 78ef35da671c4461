// The connection strings of the JET provider's Exchange driver:
//   "Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith|;PROFILE=MS Exchange Settings;
//    TABLETYPE=0;DATABASE=C:\WINDOWS\TEMP\;"
// MAPILEVEL names the message store before "|" ("Mailbox - " and the
// owner's display name) and, after it, a folder path with "\" between the
// folders ("Inbox\Projects"), empty for the store's top. TABLETYPE 0 means
// mail folders. DATABASE is where JET would keep its link file; the
// stand-in writes nothing there. PROFILE is the MAPI profile; the stand-in
// has one profile, so any name logs on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::platform::ado {

// One "key=value" piece of a connection string; a piece without "=" has an
// empty key and the piece as value.
struct ConnectionPiece {
  std::string key;    // trimmed
  std::string value;  // trimmed, unquoted
};

// Splits at ";" outside quotes. A value may be quoted with '"' or '\'';
// inside, the quote doubled stands for itself. Empty pieces are dropped.
std::vector<ConnectionPiece> SplitConnectionString(std::string_view text);

// The value of `key` (ignoring ASCII case), or nullptr.
const std::string* FindConnectionValue(const std::vector<ConnectionPiece>& pieces, std::string_view key);

struct ExchangeSource {
  std::string driver_properties;         // the driver's text as given ("Exchange 4.0;MAPILEVEL=...")
  std::string store;                     // "Mailbox - Pat Smith"
  std::string mailbox_owner;             // "Pat Smith"; the store name for other stores
  std::vector<std::string> folder_path;  // the folders after "|"
  std::string profile;
  std::string database;
};

// Reads the driver's properties from a connection string: the driver's text
// itself, or the form an open connection reports (ADO's keys with the
// driver's text in "Extended Properties"). Raises the JET provider's
// E_FAIL with a description saying what is wrong: "Could not find
// installable ISAM." for a text that is not "Exchange 4.0", a missing
// MAPILEVEL or "|", and a TABLETYPE other than 0.
ExchangeSource ParseExchangeSource(std::string_view connection_string);

// What an open connection reports as its connection string, and keeps after
// closing: ADO's expanded form with the driver's text unchanged in
// "Extended Properties". ParseExchangeSource reads it back.
std::string ReportedConnectionString(const ExchangeSource& source);

}  // namespace tw::platform::ado
