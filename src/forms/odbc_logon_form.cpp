/*
 * Collects a database, a user and a password and leaves them in the globals for the caller.
 * Loading fills the two lists, with failures swallowed step by step so that the form still opens;
 * OK then composes an ODBC connection string from the boxes. When the driver is "ACT", that string
 * gives way to the bare database name, and the user and password are stored on their own for
 * ACT!'s validation.
 */
#include "forms/odbc_logon_form.h"

#include <functional>

#include "automation/apartment.h"
#include "automation/error.h"
#include "component_globals.h"
#include "outside/data_sources.h"

namespace tw::forms {

namespace {

using automation::Control;
using automation::ControlKind;
using automation::MakeControl;

constexpr const char* kNoDataSource = "(None)";
// Compared with the text of the driver box in cmdOK_Click, so it must stay identical to the "ACT"
// entry that GetDSNsAndDrivers adds.
constexpr const char* kActDriver = "ACT";

// The label of a row of the frame; labels stand left of their boxes.
Control RowLabel(int index, std::string caption, int box_top, int tab_index) {
  // A label sits 30 units below the top of its box: the UID box at 600 has its label at 630.
  return MakeControl(ControlKind::kLabel, "lblStep3", std::move(caption), 135, box_top + 30, 960, 255, tab_index, index);
}

// The rows stand in the frame "Connection Values"; their positions are
// measured from it.
Control InFrame(Control control) {
  control.container = "fraStep3";
  return control;
}

// Opening the form must go on when a step fails: each runs on its own.
void IgnoringFailure(const std::function<void()>& step) {
  // Catches AutomationError alone; any other exception still leaves the load. What a step did
  // before failing stays done, such as names already added to a list.
  try {
    step();
  } catch (const automation::AutomationError&) {
  }
}

}  // namespace

OdbcLogonForm::OdbcLogonForm() : Form("frmODBCLogon", "Connection Details ACT!", 4620, 3564) {
  Add(MakeControl(ControlKind::kFrame, "fraStep3", "Connection Values", 120, 120, 4230, 2415, 14));

  Control dsn_label = RowLabel(1, "&DSN:", 240, 0);
  dsn_label.visible = false;
  Add(InFrame(dsn_label));
  Control dsn_list = MakeControl(ControlKind::kComboBox, "cboDSNList", "", 1125, 240, 3000, 315, 1);
  dsn_list.sorted = true;
  dsn_list.visible = false;
  Add(InFrame(dsn_list));

  Add(InFrame(RowLabel(2, "&UID:", 600, 2)));
  Add(InFrame(MakeControl(ControlKind::kTextBox, "txtUID", "", 1125, 600, 3015, 300, 3)));

  Add(InFrame(RowLabel(3, "&Password:", 930, 4)));
  Control password = MakeControl(ControlKind::kTextBox, "txtPWD", "", 1125, 930, 3015, 300, 5);
  password.password_char = "*";
  Add(InFrame(password));

  Add(InFrame(RowLabel(4, "Data&base:", 1260, 6)));
  Add(InFrame(MakeControl(ControlKind::kTextBox, "txtDatabase", "", 1125, 1260, 2652, 300, 7)));
  Add(InFrame(MakeControl(ControlKind::kCommandButton, "cmdBrowse", "...", 3840, 1320, 252, 252, 15)));

  Add(InFrame(RowLabel(5, "Dri&ver:", 1590, 8)));
  Control drivers = MakeControl(ControlKind::kComboBox, "cboDrivers", "", 1125, 1590, 3015, 315, 9);
  drivers.sorted = true;
  drivers.enabled = false;
  Add(InFrame(drivers));

  Control server_label = RowLabel(6, "&Server:", 1935, 10);
  server_label.visible = false;
  Add(InFrame(server_label));
  Control server = MakeControl(ControlKind::kTextBox, "txtServer", "", 1125, 1935, 3015, 330, 11);
  server.visible = false;
  server.enabled = false;
  Add(InFrame(server));

  Control ok = MakeControl(ControlKind::kCommandButton, "cmdOK", "&OK", 915, 2655, 1440, 450, 12);
  ok.is_default = true;
  Add(ok);
  Control cancel = MakeControl(ControlKind::kCommandButton, "cmdCancel", "Cancel", 2520, 2655, 1440, 450, 13);
  cancel.is_cancel = true;
  Add(cancel);

  Control dialog = MakeControl(ControlKind::kCommonDialog, "CommonDialog1", "", 0, 0, 0, 0, 16);
  dialog.visible = false;
  Add(dialog);
}

void OdbcLogonForm::GetDSNsAndDrivers() {
  Control& dsn_list = control("cboDSNList");
  // Added in a step of its own, so the list has this entry even when the data sources cannot be
  // listed.
  IgnoringFailure([&] { dsn_list.AddItem(kNoDataSource); });
  IgnoringFailure([&] {
    const auto names = outside::DataSourceEnumerator::Create().ListDataSources();
    if (names) {
      for (const std::string& name : *names) dsn_list.AddItem(name);
    }
  });
  Control& drivers = control("cboDrivers");
  IgnoringFailure([&] {
    for (const char* driver : {"Line50 Accountant", "Line50 Accountant Plus", "Line50 FC ", "ACT"}) {
      drivers.AddItem(driver);
    }
  });
  // The list is sorted, so position 0 is "ACT" although it was added last. The box starts
  // disabled, so this is the choice cmdOK_Click reads unless something enables the box.
  IgnoringFailure([&] { drivers.SelectIndex(0); });
  IgnoringFailure([&] { SetFocus("txtUID"); });
}

void OdbcLogonForm::cboDSNList_Click() {
  IgnoringFailure([&] {
    // With a data source chosen, driver and server have no place in the string, so both boxes are
    // disabled; "(None)" enables them again.
    const bool none = control("cboDSNList").text == kNoDataSource;
    control("txtServer").enabled = none;
    control("cboDrivers").enabled = none;
  });
}

void OdbcLogonForm::cmdBrowse_Click() {
  automation::OpenFileRequest request;
  request.title = "Specify ACT! Database";
  request.flags = 0x209004;
  request.filter = "ACT! Database (*.dbf) | *.dbf";
  const std::string file = automation::Apartment::Current().ui().ChooseOpenFile(request);
  if (!file.empty()) control("txtDatabase").text = file;
}

void OdbcLogonForm::cmdOK_Click() {
  // These are references into the controls, not copies, so they are used up before Unload.
  const Control& dsn_list = control("cboDSNList");
  const std::string& user = control("txtUID").text;
  const std::string& password = control("txtPWD").text;
  const std::string& database = control("txtDatabase").text;
  const std::string& driver = control("cboDrivers").text;
  std::string source;
  std::string connection;
  // Index 0 is taken to be "(None)", which sorts ahead of names that begin with a letter, and a
  // negative index means nothing is selected; both lead to the driver and server form.
  if (static_cast<int16_t>(dsn_list.list_index) > 0) {
    source = "DSN=" + ConnectionStringValue(dsn_list.text) + ";";
  } else {
    connection = "Driver=" + ConnectionStringValue(driver) + ";" + "Server=" +
                 ConnectionStringValue(control("txtServer").text) + ";";
  }
  connection += "UID=" + ConnectionStringValue(user) + ";" + "PWD=" + ConnectionStringValue(password) + ";";
  // An empty database is left out, while the other keys are written even without a value, as in
  // "Server=;".
  if (!database.empty()) connection += "Database=" + ConnectionStringValue(database) + ";";

  ComponentGlobals& globals = Globals();
  globals.gDbName = source + connection;
  if (driver == kActDriver) {
    globals.gDbName = database;
    globals.gActUser = user;
    globals.gActPassword = password;
  }
  Unload();
}

void OdbcLogonForm::cmdCancel_Click() { Unload(); }

void OdbcLogonForm::OnEvent(const Control& control, automation::FormEvent event) {
  if (event != automation::FormEvent::kClick) return;
  if (control.name == "cboDSNList") cboDSNList_Click();
  else if (control.name == "cmdBrowse") cmdBrowse_Click();
  else if (control.name == "cmdOK") cmdOK_Click();
  else if (control.name == "cmdCancel") cmdCancel_Click();
}

// For example, "a;b}c" becomes "{a;b}}c}", while "sales" and an empty value come back as they are.
std::string ConnectionStringValue(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  std::string braced = "{";
  for (char c : value) {
    braced += c;
    if (c == '}') braced += '}';
  }
  return braced + "}";
}

void ShowConnectionDialog() {
  ComponentGlobals& globals = Globals();
  // Made on first use and kept in the globals; the handlers unload the form, but the object stays
  // for the next call.
  if (!globals.frmODBCLogon) globals.frmODBCLogon = std::make_shared<OdbcLogonForm>();
  automation::Apartment::Current().ui().ShowModal(*globals.frmODBCLogon);
}

}  // namespace tw::forms
