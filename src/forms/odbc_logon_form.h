// frmODBCLogon, "Connection Details ACT!": where the user names the ACT!
// database and user, or composes an ODBC connection string. Confirming sets
// the thread's gDbName (and for ACT! gActUser and gActPassword); cancelling
// changes nothing. It tells its caller nothing else.
#pragma once

#include <string>

#include "automation/form.h"

namespace tw::forms {

class OdbcLogonForm : public automation::Form {
 public:
  OdbcLogonForm();

  // The handlers, by the names the form gives them.
  void GetDSNsAndDrivers();
  void cboDSNList_Click();
  void cmdBrowse_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void OnLoad() override { GetDSNsAndDrivers(); }
  void OnEvent(const automation::Control& control, automation::FormEvent event) override;
};

// A value as it goes into an ODBC connection string: unchanged, unless it
// holds ";", "{" or "}", which would let it add keys of its own; then in
// ODBC's brace form, "{...}" with every "}" doubled.
std::string ConnectionStringValue(const std::string& value);

// Shows the thread's one connection dialog modally; returns once it closed.
void ShowConnectionDialog();

}  // namespace tw::forms
