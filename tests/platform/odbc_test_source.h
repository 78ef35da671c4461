// A private ODBC set-up for tests that need a real data source.
//
// The SQLite ODBC driver (Debian package libsqliteodbc) serves as the
// driver. OdbcTestSource makes a temporary folder holding
//   odbcinst.ini  driver "SQLite3" -> the installed libsqlite3odbc.so
//   odbc.ini      one data source (DSN) whose Database is a fresh SQLite
//                 file in the same folder
// and points unixODBC at them with ODBCSYSINI (the folder) and ODBCINI
// (odbc.ini), so neither the machine's /etc/odbc*.ini nor the user's
// ~/.odbc.ini play a part. The previous values come back, and the folder
// goes, when the object is destroyed. The environment is the process's, so
// keep one source alive at a time.
//
// The ODBC installer library caches what it read from odbc.ini for the life
// of the process, so every source gets a data source name of its own unless
// the test names one; a name given twice in one process may still find the
// first source's database.
//
// Connect with DsnConnection() ("DSN=<name>;") or DriverConnection()
// ("Driver=SQLite3;Database=<file>;"); Execute runs a statement through the
// same driver, so tables are made the way the code under test reads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/excel/odbc_query.h"

namespace tw::testing {

class OdbcTestSource {
 public:
  explicit OdbcTestSource(std::string dsn = {}) : dsn_(std::move(dsn)) {
    std::random_device entropy;
    if (dsn_.empty()) dsn_ = "TagwrightTest" + std::to_string(entropy() % 1000000000);
    do {
      folder_ = std::filesystem::temp_directory_path() / ("tagwright-odbc-" + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(folder_));
    database_ = folder_ / "source.db";
    std::filesystem::path driver = DriverLibrary();
    if (driver.empty()) ADD_FAILURE() << "The SQLite ODBC driver is not installed (Debian package libsqliteodbc)";
    std::ofstream(folder_ / "odbcinst.ini")
        << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << driver.string() << "\n";
    std::ofstream(folder_ / "odbc.ini") << "[" << dsn_ << "]\nDriver=SQLite3\nDatabase=" << database_.string() << "\n";
    saved_sysini_ = Get("ODBCSYSINI");
    saved_ini_ = Get("ODBCINI");
    setenv("ODBCSYSINI", folder_.c_str(), 1);
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
  }

  ~OdbcTestSource() {
    Restore("ODBCSYSINI", saved_sysini_);
    Restore("ODBCINI", saved_ini_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  OdbcTestSource(const OdbcTestSource&) = delete;
  OdbcTestSource& operator=(const OdbcTestSource&) = delete;

  const std::string& dsn() const { return dsn_; }
  const std::filesystem::path& database() const { return database_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::string DsnConnection() const { return "DSN=" + dsn_ + ";"; }
  std::string DriverConnection() const { return "Driver=SQLite3;Database=" + database_.string() + ";"; }

  // Runs one SQL statement (CREATE TABLE, INSERT, ...) on the data source.
  void Execute(std::string_view sql) const { platform::excel::RunOdbcQuery(DriverConnection(), sql); }

  // The installed SQLite 3 ODBC driver library; empty when there is none.
  static std::filesystem::path DriverLibrary() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
      auto candidate = entry.path() / "odbc" / "libsqlite3odbc.so";
      if (std::filesystem::exists(candidate, error)) return candidate;
    }
    for (const char* candidate :
         {"/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so"}) {
      if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return {};
  }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::string dsn_;
  std::filesystem::path folder_;
  std::filesystem::path database_;
  std::optional<std::string> saved_sysini_;
  std::optional<std::string> saved_ini_;
};

}  // namespace tw::testing
