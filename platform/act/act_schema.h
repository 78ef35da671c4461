// The layout of an ACT! stand-in database file (SQLite) and its creation.
// SCHEMA.md beside this file describes every table for people who load
// their own data.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

// The marker row that tells an ACT! stand-in file from any other SQLite
// file: act_database holds key "format" with this value.
inline constexpr std::string_view kFormatMarker = "Tagwright ACT! stand-in";
inline constexpr int kSchemaVersion = 1;

// The tables and indexes (CREATE statements, no data).
std::string_view SchemaSql();

// Creates the tables, the marker rows, the default field catalogues and the
// default application state in an empty SQLite file.
void CreateSchema(Connection& connection, bool multi_user);

// Creates a new, empty ACT! database file: no records, the default field
// catalogues. Raises (440) when the file already exists or cannot be made.
void CreateDatabase(const std::filesystem::path& path, bool multi_user);

// The same, then `fill_in` adds records in the same transaction; a failure
// anywhere leaves no file behind.
void CreateDatabase(const std::filesystem::path& path, bool multi_user,
                    const std::function<void(Connection&)>& fill_in);

// Adds a user who may log on to the database, keeping only a salted hash
// of the password. Raises (440) for a name that is taken or empty.
void AddUser(const std::filesystem::path& database, std::string_view name, std::string_view password);

}  // namespace tw::platform::act
