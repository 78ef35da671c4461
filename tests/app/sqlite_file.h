// A small SQLite database file for command tests that read one through
// ODBC, and the ODBC set-up that lets the command reach it: a private
// odbcinst.ini naming the SQLite ODBC driver (Debian package
// libsqliteodbc), handed to the command through the environment.
//
// These tests link only the component, so SQLite's own library is loaded
// at run time rather than linked.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tw::testing {

class SqliteFile {
 public:
  explicit SqliteFile(const std::filesystem::path& file) {
    library_ = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
      ADD_FAILURE() << "SQLite's library cannot be loaded: " << dlerror();
      return;
    }
    open_ = reinterpret_cast<OpenFunction>(dlsym(library_, "sqlite3_open"));
    exec_ = reinterpret_cast<ExecFunction>(dlsym(library_, "sqlite3_exec"));
    close_ = reinterpret_cast<CloseFunction>(dlsym(library_, "sqlite3_close"));
    free_ = reinterpret_cast<FreeFunction>(dlsym(library_, "sqlite3_free"));
    if (!open_ || !exec_ || !close_ || !free_ || open_(file.c_str(), &database_) != 0) {
      ADD_FAILURE() << "cannot open " << file << " with SQLite";
    }
  }
  ~SqliteFile() {
    if (database_) close_(database_);
    if (library_) dlclose(library_);
  }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  void Execute(const std::string& sql) {
    if (!database_) return;
    char* message = nullptr;
    if (exec_(database_, sql.c_str(), nullptr, nullptr, &message) != 0) {
      ADD_FAILURE() << sql << ": " << (message ? message : "failed");
    }
    free_(message);
  }

  // The rows `sql` gives, each row's columns joined by "|" (NULL as empty).
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    if (!database_) return rows;
    auto collect = [](void* out, int count, char** values, char**) {
      std::string row;
      for (int i = 0; i < count; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "");
      static_cast<std::vector<std::string>*>(out)->push_back(row);
      return 0;
    };
    char* message = nullptr;
    if (exec_(database_, sql.c_str(), collect, &rows, &message) != 0) {
      ADD_FAILURE() << sql << ": " << (message ? message : "failed");
    }
    free_(message);
    return rows;
  }

 private:
  struct Database;
  using OpenFunction = int (*)(const char*, Database**);
  using ExecFunction = int (*)(Database*, const char*, int (*)(void*, int, char**, char**), void*, char**);
  using CloseFunction = int (*)(Database*);
  using FreeFunction = void (*)(void*);

  void* library_ = nullptr;
  Database* database_ = nullptr;
  OpenFunction open_ = nullptr;
  ExecFunction exec_ = nullptr;
  CloseFunction close_ = nullptr;
  FreeFunction free_ = nullptr;
};

// Writes odbcinst.ini (driver "SQLite3") and an empty odbc.ini into
// `folder` and points unixODBC at them through ODBCSYSINI and ODBCINI while
// the object lives, for this process and the commands it starts, so neither
// the machine's nor the user's ODBC files play a part.
class PrivateOdbcDrivers {
 public:
  explicit PrivateOdbcDrivers(const std::filesystem::path& folder) {
    const std::filesystem::path driver = SqliteOdbcDriver();
    if (driver.empty()) ADD_FAILURE() << "The SQLite ODBC driver is not installed (Debian package libsqliteodbc)";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini")
        << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << driver.string() << "\n";
    std::ofstream(folder / "odbc.ini").close();
    Set("ODBCSYSINI", folder.string(), saved_sysini_);
    Set("ODBCINI", (folder / "odbc.ini").string(), saved_ini_);
  }
  ~PrivateOdbcDrivers() {
    Restore("ODBCSYSINI", saved_sysini_);
    Restore("ODBCINI", saved_ini_);
  }
  PrivateOdbcDrivers(const PrivateOdbcDrivers&) = delete;
  PrivateOdbcDrivers& operator=(const PrivateOdbcDrivers&) = delete;

  // The installed SQLite 3 ODBC driver library; empty when there is none.
  static std::filesystem::path SqliteOdbcDriver() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
      const auto candidate = entry.path() / "odbc" / "libsqlite3odbc.so";
      if (std::filesystem::exists(candidate, error)) return candidate;
    }
    if (std::filesystem::exists("/usr/lib/odbc/libsqlite3odbc.so", error)) return "/usr/lib/odbc/libsqlite3odbc.so";
    return {};
  }

 private:
  static void Set(const char* name, const std::string& value, std::optional<std::string>& saved) {
    if (const char* old = std::getenv(name)) saved = old;
    setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::optional<std::string> saved_sysini_;
  std::optional<std::string> saved_ini_;
};

}  // namespace tw::testing
