/*
 * Decides whether an opened ACT! database may be used, asking for a user when it is multi-user.
 * The dialog returns nothing; its values arrive through the globals, so after a cancel validation
 * runs with what they already hold.
 */
#include "forms/act_log_on.h"

#include "component_globals.h"
#include "forms/odbc_logon_form.h"
#include "outside/act.h"

namespace tw::forms {

using automation::Variant;

bool LogOnActUser(Variant& objDatabase, LogOnDialog dialog) {
  const outside::ActDatabase database = outside::ActDatabase::FromObject(objDatabase.ToObject());
  if (!database.IsMultiUser()) return true;
  ComponentGlobals& globals = Globals();
  const bool show_dialog = dialog == LogOnDialog::kUntilValidated ? !globals.gActValidated
                                                                  : !globals.gActValidated && globals.gActUser.empty();
  if (show_dialog) ShowConnectionDialog();
  // The globals themselves go by reference.
  Variant user(globals.gActUser);
  Variant password(globals.gActPassword);
  database.ValidateUser(user, password);
  // Copied back before the error check, so whatever ValidateUser left reaches the globals after a
  // refusal too.
  globals.gActUser = user.ToString();
  globals.gActPassword = password.ToString();
  if (database.Error()) return false;
  globals.gActValidated = true;
  return true;
}

}  // namespace tw::forms
