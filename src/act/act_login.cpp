/*
 * Opens the contact database first, then runs user validation on that same object wrapped as a
 * Variant; a failed validation is reported here and yields nullopt instead of a database.
 */
#include "act/act_login.h"

#include "automation/apartment.h"
#include "forms/act_log_on.h"

namespace tw::act {

using automation::Variant;

bool Login(Variant& objDatabase) { return forms::LogOnActUser(objDatabase, forms::LogOnDialog::kWhenNoUserKnown); }

std::optional<outside::ActDatabase> OpenContactDatabase(Variant& dbName) {
  outside::ActDatabase database = outside::ActDatabase::Create();
  database.Open(dbName);
  Variant handle(database.object());
  if (!Login(handle)) {
    automation::ShowErrorMessage("Failed user validation process!!!");
    return std::nullopt;
  }
  return database;
}

}  // namespace tw::act
