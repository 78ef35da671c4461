/*
 * Creates database files with their tables, marker rows, field catalogue and starting state, and
 * adds users to existing files. CreateDatabase runs CreateSchema and then the caller's fill_in in
 * one transaction, and removes the file when either throws. AddUser works on a finished file
 * through a connection of its own. SQLite failures in both reach the caller as error 440.
 */
#include "platform/act/act_schema.h"

#include "platform/act/act_errors.h"
#include "platform/act/password_hash.h"
#include "platform/act/record_kinds.h"

namespace tw::platform::act {

namespace {

// Each INTEGER PRIMARY KEY is SQLite's own row number, so an insert that leaves it out gets one
// assigned. The indexes on contact_id, a date and record_id let one contact's rows be read in date
// order, with record_id settling equal dates. SQLite enforces the REFERENCES clauses only on
// connections that have foreign keys switched on.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE act_database (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE act_fields (
  record_set TEXT NOT NULL, position INTEGER NOT NULL, field_id INTEGER NOT NULL, label TEXT NOT NULL,
  PRIMARY KEY (record_set, position));
CREATE TABLE users (
  user_id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE, password_hash TEXT NOT NULL);
CREATE TABLE app_state (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE contacts (
  record_id INTEGER PRIMARY KEY, company TEXT, contact TEXT, title TEXT,
  address1 TEXT, address2 TEXT, address3 TEXT, city TEXT, state TEXT, zip TEXT, country TEXT,
  phone TEXT, fax TEXT, email TEXT, web_site TEXT, id_status TEXT, salutation TEXT,
  create_date TEXT, edit_date TEXT);
CREATE INDEX contacts_by_company ON contacts (company);
CREATE TABLE lists (list_id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE list_entries (
  record_id INTEGER PRIMARY KEY, list_id INTEGER NOT NULL REFERENCES lists (list_id),
  name TEXT, unit_price REAL, description TEXT);
CREATE INDEX list_entries_by_list ON list_entries (list_id, record_id);
CREATE TABLE sales (
  record_id INTEGER PRIMARY KEY, contact_id INTEGER REFERENCES contacts (record_id),
  product_id INTEGER REFERENCES list_entries (record_id),
  create_date TEXT, edit_date TEXT, quote_date TEXT, sale_date TEXT, probability INTEGER, sale_type TEXT,
  product TEXT, units INTEGER, unit_price REAL, amount REAL, close_date TEXT, status TEXT, details TEXT);
CREATE INDEX sales_by_contact ON sales (contact_id, sale_date, record_id);
CREATE TABLE notes (
  record_id INTEGER PRIMARY KEY, contact_id INTEGER REFERENCES contacts (record_id),
  note_date TEXT, note_time TEXT, create_date TEXT, note_type INTEGER, regarding TEXT, attachment TEXT,
  details TEXT, record_manager TEXT);
CREATE INDEX notes_by_contact ON notes (contact_id, note_date, record_id);
CREATE TABLE activities (
  record_id INTEGER PRIMARY KEY, contact_id INTEGER REFERENCES contacts (record_id),
  activity_date TEXT, activity_time TEXT, duration TEXT, activity_type INTEGER, priority INTEGER,
  regarding TEXT, scheduled_with TEXT, scheduled_for TEXT, scheduled_by TEXT, lead_time TEXT,
  alarm INTEGER, timeless INTEGER, private INTEGER, recurring INTEGER, recur_frequency TEXT, recur_until TEXT,
  create_date TEXT, edit_date TEXT, cleared INTEGER, end_date TEXT, result TEXT, location TEXT, details TEXT,
  resources TEXT, attendees TEXT, activity_group TEXT, cleared_date TEXT, record_manager TEXT);
CREATE INDEX activities_by_contact ON activities (contact_id, activity_date, record_id);
)sql";

// The application object's state, with the values a new database starts with.
constexpr std::pair<std::string_view, std::string_view> kDefaultAppState[] = {
    {"shown_contact_id", ""}, {"busy", "0"}, {"isdbopen_after_calls", "1"},
    {"view_available", "1"},  {"list_view_available", "1"},
};

}  // namespace

std::string_view SchemaSql() { return kSchema; }

// The CREATE statements have no IF NOT EXISTS, so a second run on the same file fails at the first
// table. No transaction is started here; the caller's transaction is what makes the steps succeed
// or fail together.
void CreateSchema(Connection& connection, bool multi_user) {
  connection.Execute(kSchema);
  auto put_info = [&](std::string_view key, std::string_view value) {
    auto insert = connection.Cached("INSERT INTO act_database (key, value) VALUES (?1, ?2)");
    insert->Bind(1, key).Bind(2, value).Step();
  };
  put_info("format", kFormatMarker);
  put_info("schema_version", std::to_string(kSchemaVersion));
  put_info("multi_user", multi_user ? "1" : "0");
  for (SetName set : AllSets()) {
    const RecordKind& kind = KindOf(set);
    // Positions start again for each set and are raised before use, so a set's first field is
    // stored at position 1.
    int64_t position = 0;
    for (const FieldSpec& field : kind.fields) {
      auto insert = connection.Cached(
          "INSERT INTO act_fields (record_set, position, field_id, label) VALUES (?1, ?2, ?3, ?4)");
      insert->Bind(1, kind.member).Bind(2, ++position).Bind(3, int64_t{field.id}).Bind(4, field.label).Step();
    }
  }
  // The empty shown_contact_id is no number, so View::GetField reads it as 0, meaning that no
  // contact has been chosen yet.
  for (const auto& [key, value] : kDefaultAppState) {
    auto insert = connection.Cached("INSERT INTO app_state (key, value) VALUES (?1, ?2)");
    insert->Bind(1, key).Bind(2, value).Step();
  }
  // Every list_entries row has to name a list, so a new file already holds list 1 for products to
  // refer to.
  connection.Execute("INSERT INTO lists (list_id, name) VALUES (1, 'Product/Service')");
}

void CreateDatabase(const std::filesystem::path& path, bool multi_user) {
  CreateDatabase(path, multi_user, [](Connection&) {});
}

void CreateDatabase(const std::filesystem::path& path, bool multi_user,
                    const std::function<void(Connection&)>& fill_in) {
  std::error_code ignored;
  // This check must stay outside the try block: the handler below removes the file at path, and
  // would delete the existing database if the error were raised inside. A path that cannot be
  // examined counts as absent here, and the creation that follows reports the trouble.
  if (std::filesystem::exists(path, ignored)) {
    RaiseDatabaseError("Cannot create the ACT! database " + path.string() + ": the file already exists");
  }
  try {
    // A bare name such as sales.dbf has no parent path and needs no folder. Folders made here stay
    // when a later step fails; only the file is removed.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    Connection connection(path, Connection::Mode::kCreate);
    // Declared after the connection, so it is destroyed first, while the connection still exists.
    // SQLite does not nest BEGIN, so fill_in must not start a transaction itself.
    Transaction transaction(connection);
    CreateSchema(connection, multi_user);
    fill_in(connection);
    transaction.Commit();
  } catch (const std::exception& error) {
    // The connection has already been destroyed by the time the handler runs, which matters on
    // Windows, where an open file usually cannot be deleted. The error_code form keeps a failed
    // removal from hiding the first error.
    std::filesystem::remove(path, ignored);
    RaiseDatabaseError("Cannot create the ACT! database " + path.string() + ": " + error.what());
  }
}

void AddUser(const std::filesystem::path& database, std::string_view name, std::string_view password) {
  if (name.empty()) RaiseDatabaseError("An ACT! user needs a name");
  // Hashed before the file is opened, so the connection is not held during the iterated work.
  const std::string hash = HashPassword(password);
  try {
    Connection connection(database, Connection::Mode::kOpenExisting);
    auto insert = connection.Cached("INSERT INTO users (name, password_hash) VALUES (?1, ?2)");
    // The UNIQUE NOCASE name column does the check for a taken name: adding "anna" beside "Anna"
    // fails here and becomes the 440 below.
    insert->Bind(1, name).Bind(2, hash).Step();
  } catch (const SqliteError& error) {
    RaiseDatabaseError("Cannot add the user " + std::string(name) + " to " + database.string() + ": " +
                       error.what());
  }
}

}  // namespace tw::platform::act
