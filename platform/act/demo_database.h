// The demo ACT! database: a few dozen contacts (companies with "&", "'" and
// accented letters, two contacts at one company, web addresses), a product
// list holding one name twice, sales over several years, notes/history of
// every type code and activities of every type, priority and cleared
// state, recurring ones among them. The data is demo_seed.sql.inc, built
// into the library.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw::platform::act {

enum class DemoUsers {
  kSingleUser,  // nobody logs on
  kMultiUser,   // the users named in SCHEMA.md must log on
};

// Creates the demo database as a new file at `path` (folders included).
// Raises 440 when the file exists or cannot be written.
void CreateDemoDatabase(const std::filesystem::path& path, DemoUsers users);

// The demo data as SQL, for people who want to look at it or load it.
std::string_view DemoSeedSql();

}  // namespace tw::platform::act
