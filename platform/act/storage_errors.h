// What the ACT! stand-in tells its callers when SQLite cannot use the
// database file: which file, what is wrong with it and what to do. A
// database that exists is never met with advice to make a new one.
#pragma once

#include <string>
#include <string_view>

#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

// True when `error` is about the file (locked by another program, damaged,
// not readable or writable) rather than about the statement (a constraint
// or a trigger refusing a record).
bool IsStorageFailure(const SqliteError& error);

// A clause for a message, such as "the ACT! database P is locked by another
// program; try again when that program has finished with it"; for a failure
// that is not about the file, "the ACT! database P cannot be used (...)".
std::string DescribeStorageFailure(std::string_view shown_path, const SqliteError& error);

// Raises ACT!'s 440 with DescribeStorageFailure as its description.
[[noreturn]] void RaiseStorageError(std::string_view shown_path, const SqliteError& error);

}  // namespace tw::platform::act
