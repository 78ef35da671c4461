/*
 * Builds the demo database from SQL that the two #include lines below compile into the library as
 * constants.
 */
#include "platform/act/demo_database.h"

#include "platform/act/act_schema.h"

namespace tw::platform::act {

namespace {

constexpr std::string_view kDemoSeed =
#include "platform/act/demo_seed.sql.inc"
    ;

constexpr std::string_view kDemoUsers =
#include "platform/act/demo_users.sql.inc"
    ;

}  // namespace

std::string_view DemoSeedSql() { return kDemoSeed; }

void CreateDemoDatabase(const std::filesystem::path& path, DemoUsers users) {
  // The users' seed marks the database multi-user itself.
  CreateDatabase(path, false, [users](Connection& connection) {
    connection.Execute(kDemoSeed);
    // Runs on the same connection after the main seed, so it can build on rows already there.
    if (users == DemoUsers::kMultiUser) connection.Execute(kDemoUsers);
  });
}

}  // namespace tw::platform::act
