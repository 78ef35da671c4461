// The running ACT! program: one application object per thread, asked which
// contact it shows (GetCurrentActdata) or told to show the contacts a tag
// names (GetContactActdata, the verb "Lookup ACT!").
#pragma once

#include <chrono>
#include <string>

#include "actions/procedure_arguments.h"

namespace tw::act {

// Field 26 of the contact ACT! shows in its view 1, or "" when the user
// cancels the busy message.
std::string GetCurrentActdata();

// Makes ACT! show the contacts whose field 25 matches the tag's text.
std::string GetContactActdata(actions::ProcedureArguments& arguments);

// How long to wait for ACT! to report the database open before giving up
// with an error. ACT! opens a database within seconds; the bound keeps a
// database that never opens from hanging the host.
std::chrono::milliseconds ActOpenTimeout();
void SetActOpenTimeout(std::chrono::milliseconds timeout);  // per thread; for hosts and tests

}  // namespace tw::act
