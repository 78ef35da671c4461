/*
 * Holds the running program's database session and reads and writes the app_state table through
 * it. StateNumber builds on State, and these and SetState reach the table through database(), so
 * they raise 440 until Open has succeeded.
 */
#include "platform/act/act_program.h"

#include <sqlite3.h>

#include <charconv>

#include "platform/act/act_errors.h"

namespace tw::platform::act {

namespace {

void WriteState(Connection& connection, std::string_view key, std::string_view value) {
  auto upsert = connection.Cached(
      "INSERT INTO app_state (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  upsert->Bind(1, key).Bind(2, value).Step();
}

}  // namespace

// The session is replaced only once the new one is open, so a failed call keeps the previous
// database.
void ActProgram::Open(std::string_view name) { session_ = DatabaseSession::Open(name); }

Connection& ActProgram::database() {
  if (!session_) RaiseDatabaseError("ACT! has no database open: call opendb first");
  return session_->connection();
}

const std::filesystem::path& ActProgram::database_path() const {
  static const std::filesystem::path none;
  return session_ ? session_->path() : none;
}

std::string ActProgram::State(std::string_view key, std::string_view fallback) {
  auto select = database().Cached("SELECT value FROM app_state WHERE key = ?1");
  select->Bind(1, key);
  // A missing row and a NULL value both give the fallback; an empty text is returned as it is.
  if (!select->Step() || select->ColumnType(0) == SQLITE_NULL) return std::string(fallback);
  return std::string(select->Text(0));
}

int64_t ActProgram::StateNumber(std::string_view key, int64_t fallback) {
  const std::string text = State(key, "");
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number in range: "12" gives 12, while "12x", " 12" and "+12" give the
  // fallback.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
  return number;
}

void ActProgram::SetState(std::string_view key, std::string_view value) {
  try {
    WriteState(database(), key, value);
  } catch (const SqliteError& error) {
    // SetAppState gets here without ActObject::Invoke, so the SQLite failure is turned into 440 on
    // the spot.
    RaiseDatabaseError("ACT! could not keep its state in " + database_path().string() + ": " + error.what());
  }
}

void SetAppState(const std::filesystem::path& database, std::string_view key, std::string_view value) {
  ActProgram program;
  program.Open(database.string());
  program.SetState(key, value);
}

}  // namespace tw::platform::act
