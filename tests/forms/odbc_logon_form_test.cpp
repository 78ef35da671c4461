// The connection dialog as a person (or a script) meets it.
#include "forms/odbc_logon_form.h"

#include <gtest/gtest.h>

#include <thread>

#include "automation/apartment.h"
#include "automation/member_table.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "component_globals.h"
#include "outside/data_sources.h"

namespace tw::forms {
namespace {

using automation::FormAction;
using automation::FormStep;
using automation::ScriptedUserInterface;

// Each test runs on a thread of its own: the dialog and the values it sets
// exist once per thread.
template <class Body>
void OnFreshThread(Body body) {
  // The body and the interface are captured by reference, which holds because join() waits for the
  // thread before this function returns. An ASSERT that fails inside a body leaves only that body,
  // so code after OnFreshThread still runs.
  std::thread([&] {
    auto ui = std::make_shared<ScriptedUserInterface>();
    automation::Apartment::Current().SetUserInterface(ui);
    body(*ui);
  }).join();
}

FormStep Type(std::string control, std::string value) { return {FormAction::kType, std::move(control), -1, std::move(value)}; }
FormStep Click(std::string control) { return {FormAction::kClick, std::move(control), -1, ""}; }

// The cast is unchecked, so it is valid only while frmODBCLogon holds an OdbcLogonForm. Call it on
// the thread that showed the dialog; another thread has a form of its own.
OdbcLogonForm& TheDialog() { return static_cast<OdbcLogonForm&>(*Globals().frmODBCLogon); }

TEST(ConnectionDialog, OpensInTheActModeWithEmptyBoxes) {
  OnFreshThread([](ScriptedUserInterface& ui) {
    // Input is queued before the dialog is shown, because ShowConnectionDialog returns only once
    // the dialog has been dealt with. The controls can still be read after that.
    ui.QueueFormInput("frmODBCLogon", {Click("cmdCancel")});
    ShowConnectionDialog();
    const OdbcLogonForm& form = TheDialog();
    EXPECT_EQ(form.caption(), "Connection Details ACT!");
    EXPECT_EQ(form.control("cboDrivers").text, "ACT");
    EXPECT_FALSE(form.control("cboDrivers").enabled);
    EXPECT_EQ(form.control("cboDrivers").items,
              (std::vector<std::string>{"ACT", "Line50 Accountant", "Line50 Accountant Plus", "Line50 FC "}));
    EXPECT_FALSE(form.control("cboDSNList").visible);
    EXPECT_FALSE(form.control("txtServer").visible);
    // Only the fixed entry is expected because no enumerator is registered while this test runs;
    // the last test shows what a registered one adds.
    EXPECT_EQ(form.control("cboDSNList").items, std::vector<std::string>{"(None)"});
    for (const char* box : {"txtUID", "txtPWD", "txtDatabase"}) EXPECT_EQ(form.control(box).text, "");
  });
  OnFreshThread([](ScriptedUserInterface&) {
    // This form is loaded but not shown, so no input has to be queued and the initial focus can be
    // read before anything moves it.
    OdbcLogonForm form;
    form.Load();
    ASSERT_NE(form.focus(), nullptr);
    EXPECT_EQ(form.focus()->name, "txtUID");
  });
}

TEST(ConnectionDialog, OkInTheActModeStoresDatabaseUserAndPassword) {
  OnFreshThread([](ScriptedUserInterface& ui) {
    // Nothing is typed into txtPWD, which is why the stored password is expected to be empty.
    ui.QueueFormInput("frmODBCLogon",
                      {Type("txtDatabase", "C:\\Act\\Sales.dbf"), Type("txtUID", "clerk"), Click("cmdOK")});
    ShowConnectionDialog();
    EXPECT_EQ(Globals().gDbName, "C:\\Act\\Sales.dbf");
    EXPECT_EQ(Globals().gActUser, "clerk");
    EXPECT_EQ(Globals().gActPassword, "");
    // The password box is never recorded.
    auto forms = automation::Apartment::Current().transcript().OfKind("form");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->Find("txtPWD")->ToString(), "(hidden)");
  });
}

TEST(ConnectionDialog, CancelChangesNothingAndReopeningStartsAfresh) {
  OnFreshThread([](ScriptedUserInterface& ui) {
    // A value that no box contains tells "left alone" apart from "overwritten with an empty box".
    Globals().gDbName = "before";
    // One input list is queued for each opening, and they are used in order: the first opening
    // cancels, the second accepts at once.
    ui.QueueFormInput("frmODBCLogon", {Type("txtDatabase", "x.dbf"), Type("txtPWD", "secret"), Click("cmdCancel")});
    ui.QueueFormInput("frmODBCLogon", {Click("cmdOK")});
    ShowConnectionDialog();
    EXPECT_EQ(Globals().gDbName, "before");
    EXPECT_EQ(Globals().gActPassword, "");
    ShowConnectionDialog();  // OK at once: empty boxes, each driver once
    // A second opening that added to the old list instead of rebuilding it would show 8 entries
    // here.
    EXPECT_EQ(TheDialog().control("cboDrivers").items.size(), 4u);
    // The empty result shows that OK did store this time, replacing "before", and that "x.dbf"
    // from the cancelled opening was not kept.
    EXPECT_EQ(Globals().gDbName, "");
  });
}

TEST(ConnectionDialog, BrowseFillsTheDatabaseBoxUnlessCancelled) {
  OnFreshThread([](ScriptedUserInterface& ui) {
    // The two answers go to the two cmdBrowse clicks in order. The second must leave the path from
    // the first in the box.
    ui.QueueFile("/data/Sales.dbf");
    ui.QueueFile("");
    ui.QueueFormInput("frmODBCLogon", {Click("cmdBrowse"), Click("cmdBrowse"), Click("cmdOK")});
    ShowConnectionDialog();
    EXPECT_EQ(Globals().gDbName, "/data/Sales.dbf");
    auto dialogs = automation::Apartment::Current().transcript().OfKind("open_file");
    // Two recorded dialogs prove that the second click really asked again; otherwise the unchanged
    // path would prove nothing. The ASSERT also guards the indexing below.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->Find("title")->ToString(), "Specify ACT! Database");
    EXPECT_EQ(dialogs[0]->Find("filter")->ToString(), "ACT! Database (*.dbf) | *.dbf");
  });
}

// The ODBC modes cannot be reached from the initial state by a person; the
// handlers are driven directly with the states the click would set.
TEST(ConnectionDialog, OkComposesConnectionStringsInTheOdbcModes) {
  OnFreshThread([](ScriptedUserInterface&) {
    OdbcLogonForm form;
    // In the first row no data source is chosen, so the string names driver and server; the empty
    // password still gives "PWD=;" while the empty database adds no key. In the second row the
    // data source takes the place of the driver, although one is selected. In the third, "p}w{d"
    // becomes "{p}}w{d}": the closing brace is doubled and the opening one stays single.
    struct Case {
      std::string dsn, driver, server, user, password, database, expected;
    } cases[] = {
        {"", "Line50 FC ", "Srv1", "clerk", "", "", "Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=;"},
        {"Sales DSN", "Line50 Accountant", "", "u", "p", "db1", "DSN=Sales DSN;UID=u;PWD=p;Database=db1;"},
        // Values that would add keys of their own go in braces.
        {"", "Line50 FC ", "S", "a;PWD=x", "p}w{d", "", "Driver=Line50 FC ;Server=S;UID={a;PWD=x};PWD={p}}w{d};"},
    };
    for (const Case& c : cases) {
      // Cleared so that a string left by the previous case cannot pass for this one's result.
      Globals().gDbName.clear();
      form.Load();  // every opening starts from the design
      auto& dsn = form.control("cboDSNList");
      dsn.AddItem("Sales DSN");
      // The selection is dropped first because an empty c.dsn matches neither "(None)" nor "Sales
      // DSN", so the loop then leaves nothing selected.
      dsn.SelectIndex(-1);
      for (size_t i = 0; i < dsn.items.size(); ++i) {
        if (dsn.items[i] == c.dsn) dsn.SelectIndex(static_cast<int>(i));
      }
      // Selecting in code gets past the disabled state the box has after Load. Matching by text
      // needs the exact item, including the trailing space of "Line50 FC ".
      auto& drivers = form.control("cboDrivers");
      for (size_t i = 0; i < drivers.items.size(); ++i) {
        if (drivers.items[i] == c.driver) drivers.SelectIndex(static_cast<int>(i));
      }
      form.control("txtServer").text = c.server;
      form.control("txtUID").text = c.user;
      form.control("txtPWD").text = c.password;
      form.control("txtDatabase").text = c.database;
      form.cmdOK_Click();
      EXPECT_EQ(Globals().gDbName, c.expected);
      EXPECT_EQ(Globals().gActUser, "");  // only the ACT mode stores the user
    }
  });
}

TEST(ConnectionDialog, ChoosingADataSourceWhileTheDriverIsActStillGivesTheActResult) {
  OnFreshThread([](ScriptedUserInterface&) {
    OdbcLogonForm form;
    form.Load();
    form.control("cboDSNList").AddItem("Other");
    // Index 1 is "Other", since "(None)" holds index 0.
    form.control("cboDSNList").SelectIndex(1);
    form.cboDSNList_Click();
    EXPECT_FALSE(form.control("cboDrivers").enabled);
    form.control("txtDatabase").text = "a.dbf";
    form.cmdOK_Click();
    // The bare path, without any "DSN=Other", shows that the selected driver decides the form of
    // the result, not the data source.
    EXPECT_EQ(Globals().gDbName, "a.dbf");
  });
}

// Stands in for the data source enumerator. It hands its names back through the argument and
// returns True, and gives them in reverse order so that a sorted list can only be the form's work.
class FakeEnumerator : public automation::Automatable<FakeEnumerator> {
 public:
  std::string_view TypeName() const override { return "FakeEnumerator"; }
  static const automation::MemberTable<FakeEnumerator>& Members() {
    static const automation::MemberTable<FakeEnumerator> table = [] {
      automation::MemberTable<FakeEnumerator> t;
      t.Method("ListDataSources", {"Names"}, [](FakeEnumerator&, const automation::CallArgs& a) {
        auto names = automation::SafeArray::Vector(2);
        names.at(0) = automation::Variant("Zeta");
        names.at(1) = automation::Variant("Alpha");
        a[0] = automation::MakeArray(std::move(names));
        return automation::Variant(true);
      });
      return t;
    }();
    return table;
  }
};

TEST(ConnectionDialog, ListsTheDataSourcesTheEnumeratorReportsSorted) {
  // Registered under the enumerator's class id, with a ProgID that exists only for this test and
  // serves to remove it again. This must happen before Load, which fills the list.
  automation::ClassRegistry::Instance().Register(
      {"Test.Enumerator", outside::kDataSourceEnumeratorClassId, "", [] { return std::make_shared<FakeEnumerator>(); }});
  OnFreshThread([](ScriptedUserInterface&) {
    OdbcLogonForm form;
    form.Load();
    EXPECT_EQ(form.control("cboDSNList").items, (std::vector<std::string>{"(None)", "Alpha", "Zeta"}));
  });
  // The registry outlives the test, so leaving the class there would put Alpha and Zeta into lists
  // that other tests expect to hold only "(None)".
  automation::ClassRegistry::Instance().Unregister("Test.Enumerator");
}

}  // namespace
}  // namespace tw::forms
