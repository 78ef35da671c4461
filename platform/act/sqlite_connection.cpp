/*
 * Opens a SQLite database, keeps its prepared statements by their text, and turns failing result
 * codes into SqliteError. A caller opens a Connection, may start a Transaction on it, takes a
 * statement from Cached, binds its parameters, steps and reads columns; the end of that use resets
 * the statement for the next one. The lock wait is shared by the whole process and is read once,
 * when a connection opens.
 */
#include "platform/act/sqlite_connection.h"

#include <sqlite3.h>

#include <atomic>

namespace tw::platform::act {

namespace {

// Long enough for another ACT! user's save to finish, short enough that a
// program that keeps the database locked is reported while the user waits.
std::atomic<int64_t> lock_wait_milliseconds{5000};

// The mask keeps the primary code: 266 (a failed read) becomes 10, SQLITE_IOERR. Call this
// straight after the failing call, since sqlite3_errmsg describes the connection's latest one.
[[noreturn]] void Throw(sqlite3* db, int result) {
  throw SqliteError(result & 0xff, db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
}

}  // namespace

std::chrono::milliseconds LockWait() { return std::chrono::milliseconds(lock_wait_milliseconds.load()); }
void SetLockWait(std::chrono::milliseconds wait) { lock_wait_milliseconds.store(wait.count()); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // Only the first statement in `sql` is compiled, as no tail pointer is taken. On failure SQLite
  // leaves statement_ null, so nothing is lost although the destructor does not run.
  const int result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (result != SQLITE_OK) Throw(db, result);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Check(int result) const {
  if (result != SQLITE_OK) Throw(db_, result);
}

Statement& Statement::BindNull(int index) {
  Check(sqlite3_bind_null(statement_, index));
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  Check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  Check(sqlite3_bind_double(statement_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may be gone before Step runs.
  Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // The statement's own error code; reset so the next use starts afresh.
  const std::string message = sqlite3_errmsg(db_);
  // The message was copied first because a later call on the connection may replace the text
  // sqlite3_errmsg points to.
  sqlite3_reset(statement_);
  throw SqliteError(result & 0xff, message);
}

void Statement::Reset() {
  // The result repeats the last step's error, which Step has already thrown, so it is ignored.
  // Resetting keeps the bindings, hence the separate call to clear them.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(statement_, column); }
int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::Double(int column) const { return sqlite3_column_double(statement_, column); }

std::string_view Statement::Text(int column) const {
  // The text is fetched before its length because fetching may convert the value. The view points
  // into SQLite's memory and ends with the next Step or Reset. NULL gives an empty view, so use
  // ColumnType, before this call, to tell it from "".
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (!text) return {};
  return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

Connection::Connection(const std::filesystem::path& path, Mode mode) {
  // A connection belongs to one thread, so SQLite need not lock it on every
  // call (reading a column would otherwise take and release a mutex).
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == Mode::kCreate ? SQLITE_OPEN_CREATE : 0);
  const int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It holds the message, so that is
    // copied first, and it must be closed here because a throwing constructor runs no destructor.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(result & 0xff, message);
  }
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, static_cast<int>(lock_wait_milliseconds.load()));
}

Connection::~Connection() {
  // Finalizes the statements while the connection is still open; otherwise sqlite3_close_v2 would
  // put off the close until the last of them is gone.
  statements_.clear();
  sqlite3_close_v2(db_);
}

void Connection::Execute(std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  char* message = nullptr;
  const int result = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
  if (result != SQLITE_OK) {
    // SQLite allocated the message, so it is copied and then freed before the throw.
    const std::string what = message ? message : sqlite3_errstr(result);
    sqlite3_free(message);
    throw SqliteError(result & 0xff, what);
  }
}

// Uses of the same text share one Statement, so they must not overlap: the end of either resets
// both. The map holds pointers, which keeps a Statement in place as others are added, and a text
// that fails to compile adds no entry.
Connection::StatementUse Connection::Cached(std::string_view sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    found = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
  }
  return StatementUse(*found->second);
}

int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::Changes() const { return sqlite3_changes(db_); }

// SQLite does not nest BEGIN, so a second Transaction on the same connection throws here.
Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.Execute("BEGIN"); }

// The exception stops here because one leaving a destructor would end the program.
Transaction::~Transaction() {
  if (!open_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (const SqliteError&) {
    // Nothing to undo when SQLite already rolled back.
  }
}

// open_ is cleared only after COMMIT succeeds. If it fails, for example with SQLITE_BUSY, the
// destructor still rolls back.
void Transaction::Commit() {
  connection_.Execute("COMMIT");
  open_ = false;
}

}  // namespace tw::platform::act
