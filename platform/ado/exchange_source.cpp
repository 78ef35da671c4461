/*
 * Turns an Exchange connection string into an ExchangeSource and writes the string that an open
 * connection reports. The text is split twice: first the outer string, to find Extended
 * Properties, then that value, to find the driver's own keys. ParseExchangeSource raises a JET
 * error when the driver or message store is not named as needed. The reported string is quoted so
 * that splitting it again gives back the same driver properties.
 */
#include "platform/ado/exchange_source.h"

#include "automation/connection_secrets.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

constexpr std::string_view kDriverName = "Exchange 4.0";
constexpr std::string_view kMailboxStorePrefix = "Mailbox - ";

std::string TrimmedCopy(std::string_view text) { return std::string(Trimmed(text)); }

// Folds only A to Z, so the result does not depend on the locale.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Accepts both forms: a full string with the driver's part under Extended Properties, or the
// driver's part alone, which is then returned whole.
std::string DriverProperties(std::string_view connection_string) {
  const std::vector<ConnectionPiece> pieces = SplitConnectionString(connection_string);
  if (const std::string* extended = FindConnectionValue(pieces, "Extended Properties")) return *extended;
  return std::string(connection_string);
}

std::vector<std::string> FolderPath(std::string_view text) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t separator = text.find('\\', start);
    const std::string folder = TrimmedCopy(
        text.substr(start, separator == std::string_view::npos ? std::string_view::npos : separator - start));
    if (!folder.empty()) folders.push_back(folder);
    if (separator == std::string_view::npos) break;
    start = separator + 1;
  }
  return folders;
}

// A value as a connection string carries it: in double quotes (a quote
// inside doubled) when it holds ";", a quote or outer blanks, or `always`.
std::string QuotedWhereNeeded(std::string_view value, bool always = false) {
  // These are the values SplitConnectionString would otherwise change: it ends a bare value at
  // ";", trims outer blanks and takes a leading quote of either kind as an opening one.
  const bool needed = always || value.find_first_of(";\"'") != std::string_view::npos ||
                      (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
  if (!needed) return std::string(value);
  std::string quoted = "\"";
  // Doubling the quotes turns a"b;c into "a""b;c".
  for (char c : value) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace

// Splits "Exchange 4.0;MAPILEVEL=Mailbox - X|;PROFILE='a;b'" into a piece with no key and the
// value "Exchange 4.0", then MAPILEVEL with "Mailbox - X|" and PROFILE with "a;b". Order and
// duplicates are kept.
std::vector<ConnectionPiece> SplitConnectionString(std::string_view text) {
  std::vector<ConnectionPiece> pieces;
  size_t i = 0;
  while (i < text.size()) {
    // The key, up to "=" or ";".
    std::string key;
    while (i < text.size() && text[i] != '=' && text[i] != ';') key += text[i++];
    // Text without "=" becomes a value with an empty key. Blank pieces, as from ";;", are dropped.
    if (i >= text.size() || text[i] == ';') {
      ++i;
      const std::string value = TrimmedCopy(key);
      if (!value.empty()) pieces.push_back({"", value});
      continue;
    }
    ++i;  // "="
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string value;
    // A quoted value loses its outer quotes but keeps its blanks and any ";". Whatever follows the
    // closing quote up to the next ";" is skipped, and a quote that is never closed runs to the
    // end of the text.
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      const char quote = text[i++];
      while (i < text.size()) {
        // Two quotes in a row stand for one; a single one ends the value.
        if (text[i] == quote) {
          if (i + 1 < text.size() && text[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      while (i < text.size() && text[i] != ';') ++i;
    } else {
      while (i < text.size() && text[i] != ';') value += text[i++];
      value = TrimmedCopy(value);
    }
    // At the end of the text this moves i one past the size, which the loop condition allows for.
    ++i;  // ";"
    pieces.push_back({TrimmedCopy(key), value});
  }
  return pieces;
}

// The first piece with the key wins. The pointer leads into `pieces` and is good only while that
// vector lives unchanged; null means the key is absent, while a key with no value gives an empty
// string.
const std::string* FindConnectionValue(const std::vector<ConnectionPiece>& pieces, std::string_view key) {
  for (const ConnectionPiece& piece : pieces) {
    if (!piece.key.empty() && SameAscii(piece.key, key)) return &piece.value;
  }
  return nullptr;
}

ExchangeSource ParseExchangeSource(std::string_view connection_string) {
  ExchangeSource source;
  source.driver_properties = DriverProperties(connection_string);
  const std::vector<ConnectionPiece> pieces = SplitConnectionString(source.driver_properties);
  // The driver name must come first and stand without a key, so "Driver=Exchange 4.0" is refused.
  if (pieces.empty() || !pieces.front().key.empty() || !SameAscii(pieces.front().value, kDriverName)) {
    RaiseJet("Could not find installable ISAM. This JET provider reads Exchange mail folders only: its connection "
             "string starts with \"Exchange 4.0;\" followed by MAPILEVEL=Mailbox - <name>|;");
  }
  const std::string* level = FindConnectionValue(pieces, "MAPILEVEL");
  if (!level || level->empty()) {
    RaiseJet("The Exchange connection string names no message store: add MAPILEVEL=Mailbox - <name>|;");
  }
  // The bar parts the store from the folder path: "Mailbox - X|Inbox\Work" gives the store
  // "Mailbox - X", the owner "X" and the folders "Inbox" and "Work". Nothing after the bar leaves
  // the path empty.
  const size_t bar = level->find('|');
  if (bar == std::string::npos) {
    RaiseJet("MAPILEVEL=" + automation::MaskConnectionSecrets(*level) + " has no \"|\" after the message store's name (MAPILEVEL=Mailbox - <name>|;)");
  }
  source.store = TrimmedCopy(std::string_view(*level).substr(0, bar));
  // The prefix is matched with regard to case. A store without it is taken whole as the owner.
  source.mailbox_owner = source.store.rfind(kMailboxStorePrefix, 0) == 0
                             ? TrimmedCopy(std::string_view(source.store).substr(kMailboxStorePrefix.size()))
                             : source.store;
  source.folder_path = FolderPath(std::string_view(*level).substr(bar + 1));
  // A missing TABLETYPE is accepted, but a given one must be exactly "0".
  if (const std::string* type = FindConnectionValue(pieces, "TABLETYPE"); type && *type != "0") {
    RaiseJet("TABLETYPE=" + *type + " is not offered: this Exchange driver reads mail folders (TABLETYPE=0) only");
  }
  if (const std::string* profile = FindConnectionValue(pieces, "PROFILE")) source.profile = *profile;
  if (const std::string* database = FindConnectionValue(pieces, "DATABASE")) source.database = *database;
  return source;
}

// The driver properties are always quoted because they hold ";" between their own keys. Unquoted,
// SplitConnectionString would end the value at "Exchange 4.0".
std::string ReportedConnectionString(const ExchangeSource& source) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + QuotedWhereNeeded(source.database) +
         ";Mode=Share Deny None;Extended Properties=" + QuotedWhereNeeded(source.driver_properties, true);
}

}  // namespace tw::platform::ado
