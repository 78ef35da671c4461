// ACT! database files that go wrong on purpose: another program holding
// the file's lock, and a table whose pages are damaged. For test programs
// that link the stand-ins.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/act/sqlite_connection.h"

namespace tw::testing {

// Overwrites the root page of `table`'s b-tree with bytes no page holds, so
// that reading the table fails with SQLite's "database disk image is
// malformed" while the rest of the file still reads.
inline void DamageTable(const std::filesystem::path& database, const std::string& table) {
  int64_t page_size = 0, root_page = 0;
  {
    platform::act::Connection connection(database, platform::act::Connection::Mode::kOpenExisting);
    auto size = connection.Cached("PRAGMA page_size");
    size->Step();
    page_size = size->Int(0);
    auto root = connection.Cached("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1");
    root->Bind(1, table);
    if (!root->Step()) throw std::runtime_error("no table " + table);
    root_page = root->Int(0);
  }
  std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp((root_page - 1) * page_size);
  file << std::string(static_cast<size_t>(page_size), '\xff');
}

// Another program's lock on an ACT! database for the life of the object.
class HeldLock {
 public:
  enum class Kind {
    kWrites,  // BEGIN IMMEDIATE: others may read but not write
    kAll,     // BEGIN EXCLUSIVE: others may neither read nor write
  };
  HeldLock(const std::filesystem::path& database, Kind kind)
      : connection_(database, platform::act::Connection::Mode::kOpenExisting) {
    connection_.Execute(kind == Kind::kAll ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
  }
  ~HeldLock() { connection_.Execute("ROLLBACK"); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  platform::act::Connection connection_;
};

// A shorter wait for another program's lock while the object lives, so a
// test of a lock that is never released ends quickly.
class ShortLockWait {
 public:
  ShortLockWait() : saved_(platform::act::LockWait()) { platform::act::SetLockWait(std::chrono::milliseconds(50)); }
  ~ShortLockWait() { platform::act::SetLockWait(saved_); }
  ShortLockWait(const ShortLockWait&) = delete;
  ShortLockWait& operator=(const ShortLockWait&) = delete;

 private:
  std::chrono::milliseconds saved_;
};

}  // namespace tw::testing
