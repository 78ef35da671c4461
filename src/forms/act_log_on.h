// The ACT! user's log-on: the connection dialog (frmODBCLogon) where the
// user names themselves, then ACT!'s validation of what it collected. Once a
// validation succeeds on a thread, gActValidated stays true there.
#pragma once

#include "automation/variant.h"

namespace tw::forms {

// When the log-on shows the connection dialog before validating.
enum class LogOnDialog {
  kWhenNoUserKnown,  // the action class's Login: no validation yet and no gActUser
  kUntilValidated,   // Form1's Login: no validation yet, whatever gActUser holds
};

// True when the opened ACT! database `objDatabase` may be used: a
// single-user database at once, touching no user value; a multi-user one
// after the dialog (as `dialog` says) and ValidateUser with gActUser and
// gActPassword succeed. False when ACT! refuses the user.
bool LogOnActUser(automation::Variant& objDatabase, LogOnDialog dialog);

}  // namespace tw::forms
