/*
 * Separates failures of the database file from failures of a statement by SQLite's primary result
 * code, and words them for the user. RaiseStorageError takes its sentence from
 * DescribeStorageFailure and hands it to RaiseDatabaseError. Both switches name the same nine
 * codes, so a code added to one belongs in the other too.
 */
#include "platform/act/storage_errors.h"

#include <sqlite3.h>

#include "platform/act/act_errors.h"

namespace tw::platform::act {

bool IsStorageFailure(const SqliteError& error) {
  // The cases are primary codes, which is what sqlite_connection.cpp leaves after its mask.
  // SQLITE_CONSTRAINT, for one, falls to the default and is not a storage failure.
  switch (error.code()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return true;
    default:
      return false;
  }
}

std::string DescribeStorageFailure(std::string_view shown_path, const SqliteError& error) {
  const std::string database = "the ACT! database " + std::string(shown_path);
  const std::string cause = std::string(" (") + error.what() + ")";
  switch (error.code()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return database + " is locked by another program; try again when that program has finished with it";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return database + " is damaged" + cause + "; restore it from a backup copy";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return database + " cannot be read or written" + cause +
             "; check that the file and its folder may be written and that the disk has room";
    default:
      return database + " cannot be used" + cause;
  }
}

void RaiseStorageError(std::string_view shown_path, const SqliteError& error) {
  std::string description = DescribeStorageFailure(shown_path, error);
  // The description starts with "the ACT! database" in every case, so index 0 exists and this
  // makes the clause a sentence.
  description[0] = 'T';
  RaiseDatabaseError(std::move(description));
}

}  // namespace tw::platform::act
