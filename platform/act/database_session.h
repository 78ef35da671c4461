// An open ACT! database, shared by the database object that opened it and
// the record sets it handed out: the SQLite connection, whether users must
// log on, and whether one did. Closing it ends every set's access.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

class DatabaseSession {
 public:
  // Opens the database that `name` names, which must be the path of an ACT!
  // stand-in file. Raises 440 with a description that says what was wrong
  // and what to do: no name, a connection string (its password masked), a
  // missing file, or a file that is not an ACT! database.
  static std::shared_ptr<DatabaseSession> Open(std::string_view name);

  const std::filesystem::path& path() const { return path_; }
  bool is_open() const { return connection_ != nullptr; }
  // True when users must log on (ValidateUser) before reading records.
  bool multi_user() const { return multi_user_; }
  bool validated() const { return validated_; }
  void MarkValidated() { validated_ = true; }
  // Closes the connection; the sets handed out then raise on every access.
  void Close() { connection_.reset(); }

  // The connection; raises 440 when the database has been closed.
  Connection& connection();
  // The connection for reading or writing records; raises 440 also while a
  // multi-user database has no validated user.
  Connection& records();

 private:
  DatabaseSession(std::filesystem::path path, std::unique_ptr<Connection> connection, bool multi_user);

  std::filesystem::path path_;
  std::unique_ptr<Connection> connection_;
  bool multi_user_;
  bool validated_ = false;
};

}  // namespace tw::platform::act
