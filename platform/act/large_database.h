// Large ACT! databases for measuring the reports: many contacts, each with
// many sales, notes/history items and activities, generated in one
// transaction with prepared statements (about a second for the default).
#pragma once

#include <cstdint>
#include <filesystem>

namespace tw::platform::act {

struct LargeDatabaseShape {
  int32_t contacts = 2000;
  int32_t sales = 50000;
  int32_t notes = 50000;
  int32_t activities = 50000;
  int32_t products = 200;
};

// Creates a single-user database at `path` (a new file). Companies repeat
// (about four contacts each) and their names share prefixes, so lookups
// select groups; records are spread evenly over the contacts. The same
// shape and seed give the same data. Raises 440 as CreateDatabase does.
void CreateLargeDatabase(const std::filesystem::path& path, const LargeDatabaseShape& shape, uint32_t seed = 1);

}  // namespace tw::platform::act
