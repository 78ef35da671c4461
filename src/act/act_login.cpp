#include "act/act_login.h"

#include "actions/procedures.h"
#include "automation/apartment.h"
#include "component_globals.h"
#include "forms/odbc_logon_form.h"

namespace tw::act {

namespace {

using automation::Variant;

enum class DialogRule { kWhenNoUserKnown, kUntilValidated };

bool LoginWith(Variant& objDatabase, DialogRule rule) {
  const outside::ActDatabase database = outside::ActDatabase::FromObject(objDatabase.ToObject());
  if (!database.IsMultiUser()) return true;
  ComponentGlobals& globals = Globals();
  const bool show_dialog = rule == DialogRule::kUntilValidated ? !globals.gActValidated
                                                                : !globals.gActValidated && globals.gActUser.empty();
  if (show_dialog) forms::ShowConnectionDialog();
  // The globals themselves go by reference.
  Variant user(globals.gActUser);
  Variant password(globals.gActPassword);
  database.ValidateUser(user, password);
  globals.gActUser = user.ToString();
  globals.gActPassword = password.ToString();
  if (database.Error()) return false;
  globals.gActValidated = true;
  return true;
}

}  // namespace

bool Login(Variant& objDatabase) { return LoginWith(objDatabase, DialogRule::kWhenNoUserKnown); }

bool Form1Login(Variant& objDatabase) { return LoginWith(objDatabase, DialogRule::kUntilValidated); }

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
