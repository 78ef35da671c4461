/*
 * Checks that a name leads to a usable ACT! database, opens it with SQLite and guards later access
 * to the connection. Open tests the name first, then the file on disk, then the rows of
 * act_database, and raises at the first test that fails, so a session starts with an open
 * connection and a matching schema version. Callers then reach SQLite through connection(), or
 * through records(), which adds the log-on rule on top of it.
 */
#include "platform/act/database_session.h"

#include <sqlite3.h>

#include <cctype>

#include "automation/connection_secrets.h"
#include "platform/act/act_errors.h"
#include "platform/act/act_schema.h"
#include "platform/act/storage_errors.h"

namespace tw::platform::act {

namespace {

constexpr std::string_view kCreateHint = "; create one with tagwright init --demo";

// A connection string starts with a key ("DSN", "Driver", "Provider") and
// "=": letters, digits, blanks and "_" only, so a path never reads as one.
bool IsConnectionString(std::string_view name) {
  // Only the part before the first "=" is judged: "DSN=Sales" counts as a connection string, while
  // "C:/data/a=b.dbf" does not, because ":" and "/" fail the test below.
  const size_t equals = name.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  for (char c : name.substr(0, equals)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '_') return false;
  }
  return true;
}

[[noreturn]] void RaiseNotActDatabase(const std::string& shown_path) {
  RaiseDatabaseError(shown_path + " is not an ACT! database" + std::string(kCreateHint));
}

}  // namespace

DatabaseSession::DatabaseSession(std::filesystem::path path, std::unique_ptr<Connection> connection,
                                 bool multi_user)
    : path_(std::move(path)), connection_(std::move(connection)), multi_user_(multi_user) {}

std::shared_ptr<DatabaseSession> DatabaseSession::Open(std::string_view name) {
  if (name.empty()) {
    RaiseDatabaseError("No ACT! database was named: ACT! needs the path of a database file (.dbf)" +
                       std::string(kCreateHint));
  }
  // The messages below show this masked text instead of `name`, since a connection string may
  // carry a password.
  const std::string shown = automation::MaskConnectionSecrets(name);
  if (IsConnectionString(name)) {
    RaiseDatabaseError("ACT! needs a database file (.dbf), not the connection string \"" + shown +
                       "\"; choose an ACT! database in the connection dialog or create one with "
                       "tagwright init --demo");
  }
  const std::filesystem::path path(name);
  std::error_code error;
  // The error_code overloads do not throw, so trouble examining the path ends in one of the
  // messages here and not in a filesystem exception.
  if (!std::filesystem::exists(path, error)) {
    RaiseDatabaseError("The ACT! database " + shown + " was not found" + std::string(kCreateHint));
  }
  if (!std::filesystem::is_regular_file(path, error)) RaiseNotActDatabase(shown);
  std::unique_ptr<Connection> connection;
  std::string format, version, multi_user;
  try {
    connection = std::make_unique<Connection>(path, Connection::Mode::kOpenExisting);
    auto read = connection->Cached("SELECT key, value FROM act_database");
    while (read->Step()) {
      // Rows may come in any order and other keys are ignored. A missing multi_user row leaves its
      // string empty, which makes the database single-user.
      const std::string_view key = read->Text(0);
      if (key == "format") format = read->Text(1);
      if (key == "schema_version") version = read->Text(1);
      if (key == "multi_user") multi_user = read->Text(1);
    }
  } catch (const SqliteError& error) {
    // Not SQLite at all, or SQLite without the marker table; anything else
    // (a lock, damage, no permission) is about a file that may well be an
    // ACT! database, and is said as such.
    if (error.code() == SQLITE_NOTADB || error.code() == SQLITE_ERROR) RaiseNotActDatabase(shown);
    RaiseStorageError(shown, error);
  }
  if (format != kFormatMarker) RaiseNotActDatabase(shown);
  // Versions are compared as text, so the stored value must be spelled exactly as std::to_string
  // writes it.
  if (version != std::to_string(kSchemaVersion)) {
    RaiseDatabaseError("The ACT! database " + shown + " has layout version " + version +
                       ", this ACT! reads version " + std::to_string(kSchemaVersion));
  }
  // SQLite keeps this setting per connection, not in the file, so it has to be set on each open.
  connection->Execute("PRAGMA foreign_keys = ON");
  return std::shared_ptr<DatabaseSession>(new DatabaseSession(path, std::move(connection), multi_user == "1"));
}

Connection& DatabaseSession::connection() {
  if (!connection_) RaiseDatabaseError("The ACT! database " + path_.string() + " is closed");
  return *connection_;
}

Connection& DatabaseSession::records() {
  // Asking connection() first means a closed database is reported as closed, even when nobody has
  // logged on.
  Connection& open = connection();
  if (multi_user_ && !validated_) {
    RaiseDatabaseError("The ACT! database " + path_.string() +
                       " is shared by several users: log on with ValidateUser before reading records");
  }
  return open;
}

}  // namespace tw::platform::act
