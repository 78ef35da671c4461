// The way into the ACT! contact database: the opening sequence every
// procedure repeats, and the two Login variants that validate the ACT! user
// once per thread for a database several users share.
#pragma once

#include <optional>

#include "automation/variant.h"
#include "outside/act.h"

namespace tw::act {

// The action class's Login: true when the opened database `objDatabase` may
// be used. For a multi-user database it shows the connection dialog when no
// user is known yet on the thread, then validates gActUser/gActPassword.
bool Login(automation::Variant& objDatabase);

// Form1's Login: the same, but shows the dialog whenever no validation has
// succeeded on the thread yet.
bool Form1Login(automation::Variant& objDatabase);

// Creates ACT!'s database object, opens `dbName` and logs in. After a failed
// validation it shows "Failed user validation process!!!" and returns
// nullopt; the caller's procedure then ends with its empty result.
std::optional<outside::ActDatabase> OpenContactDatabase(automation::Variant& dbName);

}  // namespace tw::act
