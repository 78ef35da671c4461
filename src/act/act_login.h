// The way into the ACT! contact database: the opening sequence every
// procedure repeats, and the action class's Login, which validates the ACT!
// user once per thread for a database several users share (Form1 logs on
// its own way: forms/act_log_on.h).
#pragma once

#include <optional>

#include "automation/variant.h"
#include "outside/act.h"

namespace tw::act {

// The action class's Login: true when the opened database `objDatabase` may
// be used. For a multi-user database it shows the connection dialog when no
// user is known yet on the thread, then validates gActUser/gActPassword.
bool Login(automation::Variant& objDatabase);

// Creates ACT!'s database object, opens `dbName` and logs in. After a failed
// validation it shows "Failed user validation process!!!" and returns
// nullopt; the caller's procedure then ends with its empty result.
std::optional<outside::ActDatabase> OpenContactDatabase(automation::Variant& dbName);

}  // namespace tw::act
