// A thin owner of one SQLite connection and its prepared statements. Every
// value reaches SQLite as a bound parameter; statement texts are constants
// of this folder. Failures throw SqliteError carrying SQLite's message.
// A connection and its statements belong to the thread that opened them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw::platform::act {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // SQLite's primary result code (SQLITE_NOTADB, SQLITE_CONSTRAINT, ...).
  int code() const { return code_; }

 private:
  int code_;
};

// How long a statement waits for another program's lock on the database
// before it fails with SQLITE_BUSY: 5 s unless set. Connections opened
// afterwards take the new wait.
std::chrono::milliseconds LockWait();
void SetLockWait(std::chrono::milliseconds wait);

// One prepared statement. Parameters are numbered from 1, columns from 0.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& BindNull(int index);
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view text);
  // Advances to the next row: true while there is one.
  bool Step();
  // Makes the statement ready to run again, with no parameter bound.
  void Reset();

  // The storage class of a column of the current row (SQLITE_INTEGER, ...).
  int ColumnType(int column) const;
  int64_t Int(int column) const;
  double Double(int column) const;
  std::string_view Text(int column) const;

 private:
  void Check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Connection {
 public:
  // Opens a file that must exist (read and write); kCreate also makes it.
  enum class Mode { kOpenExisting, kCreate };
  Connection(const std::filesystem::path& path, Mode mode);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs statements that take no parameters (schema scripts).
  void Execute(std::string_view sql);
  // A statement prepared once for this connection, ready to bind. It is
  // reset when the returned use ends, so no read stays open (an open read
  // would hold SQLite's lock against other users' writes).
  class StatementUse {
   public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() const { return &statement_; }
    Statement& operator*() const { return statement_; }

   private:
    Statement& statement_;
  };
  StatementUse Cached(std::string_view sql);

  int64_t LastInsertId() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

// BEGIN on construction; COMMIT by Commit(), ROLLBACK when left uncommitted.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace tw::platform::act
