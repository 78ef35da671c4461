// The action class's default interface as an automation client sees it:
// the methods in their published order, with the parameter names clients
// may use, called late-bound with arguments by reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/client_variables.h"
#include "actions/component_thread.h"
#include "automation/smart_tags.h"
#include "component_globals.h"
#include "platform/act/demo_database.h"

namespace tw::testing {
namespace {

using automation::Arguments;
using automation::ObjectRef;
using automation::Variant;
using Names = std::vector<std::string>;

// Order matters as much as spelling, since the tests compare whole vectors.
// ClientVariables::ByReference passes its values in this same order.
const Names kCommonList = {"VerbID", "ApplicationName", "oex", "Properties", "text", "XML", "dbName"};

class DefaultInterfaceTest : public ComponentThreadTest {};

TEST_F(DefaultInterfaceTest, MethodsInThePublishedOrder) {
  // Comparing the whole vector pins the position of each of the 19 methods, so inserting, moving
  // or renaming one fails here even if calls by name still work.
  const Names published{"InsertPivotTable",    "ExportRegCode",       "OpenExchange_Calendar", "GetSalesdata",
                        "Login",               "GetContactdata",      "ExportACTCode",         "GetNotesHistorydata",
                        "GetActivitydata",     "GetWebdata",          "GetContactActdata",     "GetSalesdataWord",
                        "GetCurrentActdata",   "GetProductPickList",  "AddNotesHistorydata",   "AddSalesdata",
                        "AddOutLookdata",      "AddOutLookWorddata",  "AddOutLookExceldata"};
  // The static member table can be asked without an object, so this check needs no apartment.
  EXPECT_EQ(actions::SmartTagActionMeridel::Members().Names(), published);
  // A client that only holds the object learns the same list from it.
  InApartment([&] {
    Globals().gDbName = "preset";
    EXPECT_EQ(NewAction()->MemberNames(), published);
  });
}

TEST_F(DefaultInterfaceTest, ParameterNamesClientsMayPassByName) {
  InApartment([&] {
    Globals().gDbName = "preset";
    const ObjectRef action = NewAction();
    // These 13 methods share the common list. With InsertPivotTable, Login and the four without
    // parameters below, all 19 published methods are covered.
    for (const char* method : {"GetSalesdata", "GetContactdata", "GetNotesHistorydata", "GetActivitydata", "GetWebdata",
                               "GetContactActdata", "GetSalesdataWord", "GetProductPickList", "AddNotesHistorydata",
                               "AddSalesdata", "AddOutLookdata", "AddOutLookWorddata", "AddOutLookExceldata"}) {
      EXPECT_EQ(action->ParameterNames(method), kCommonList) << method;
    }
    // The first six names match the common list, but dbName is absent and the query and pivot
    // field names take its place. Positional arguments after XML thus mean something else here.
    EXPECT_EQ(action->ParameterNames("InsertPivotTable"),
              (Names{"VerbID", "ApplicationName", "oex", "Properties", "text", "XML", "strSql", "strPagefield",
                     "strRowfield1", "strRowfield2", "strColfield", "strDatafield"}));
    EXPECT_EQ(action->ParameterNames("Login"), Names{"objDatabase"});
    for (const char* method : {"ExportRegCode", "OpenExchange_Calendar", "ExportACTCode", "GetCurrentActdata"}) {
      EXPECT_EQ(action->ParameterNames(method), Names{}) << method;
    }
    EXPECT_EQ(action->ParameterNames("addoutlookdata"), kCommonList) << "names are looked up without case";
  });
}

TEST_F(DefaultInterfaceTest, ALateBoundCallWithArgumentsByReference) {
  InApartment([&] {
    Globals().gDbName = "preset";
    const ObjectRef action = NewAction();
    ClientVariables client;
    // The arguments refer to the members of `client`, so any write by the method would show in the
    // checks of db_name and text below.
    const Variant result = client.Call(action, "AddOutLookdata");
    EXPECT_TRUE(result.IsString());
    EXPECT_EQ(result.ToString(), "");
    // Comparing the complete list of events shows that the call wrote one journal entry and did
    // nothing else that is recorded, such as showing a message box.
    EXPECT_EQ(EventKinds(), (Names{"journal_entry"}));
    EXPECT_EQ(client.db_name.ToString(), "DSN=Sales;") << "the method leaves the client's variables alone";
    EXPECT_EQ(client.text.ToString(), "Acme");
    EXPECT_EQ(Globals().gDbName, "preset") << "a client's dbName is not the thread's gDbName";
  });
}

TEST_F(DefaultInterfaceTest, NamedArgumentsFindTheirParameters) {
  InApartment([&] {
    Globals().gDbName = "preset";
    const ObjectRef action = NewAction();
    Variant db_name("DSN=Sales;");
    Arguments arguments;
    // The arguments are given in the reverse of the declared order. If the names were ignored,
    // "DSN=Sales;" would arrive as VerbID and 0 as dbName. Since db_name is passed by reference,
    // it has to outlive the call.
    arguments.NamedRef("dbName", db_name)
        .Named("XML", Variant(""))
        .Named("text", Variant("Acme"))
        .Named("Properties", Variant::Nothing())
        .Named("oex", Variant::Nothing())
        .Named("ApplicationName", Variant(""))
        .Named("VerbID", Variant(int32_t{0}));
    EXPECT_EQ(automation::Call(action, "AddOutLookdata", arguments).ToString(), "");
    EXPECT_EQ(transcript().OfKind("journal_entry").size(), 1u);
  });
}

// The dispatcher hands the thread's gDbName to the procedure as dbName:
// "Lookup ACT!" opens the database that gDbName names in the running ACT!.
TEST_F(DefaultInterfaceTest, AVerbPassesTheThreadsDatabaseNameAsDbName) {
  const auto database = home / "Database" / "Demo.dbf";
  // The database file must exist before the verb runs, because the lookup really opens it. It is
  // created on the test's own thread, which works because it is a file and not a per-thread value.
  platform::act::CreateDemoDatabase(database, platform::act::DemoUsers::kSingleUser);
  InApartment([&] {
    // Set before the action is made, so the constructor keeps this path and needs no database
    // list.
    Globals().gDbName = database.string();
    auto action = NewAction();
    // Verb 9 is "Lookup ACT!". No database is named in this call, so the path checked below can
    // only come from gDbName.
    action->InvokeVerb(9, "Word.Application.10", nullptr, nullptr, "Acme", "<brisklet>Acme</brisklet>");
    const auto opened = transcript().OfKind("act_open");
    // Guards the access to opened[0]. On failure it prints the kinds of events that did occur,
    // which shows how far the verb got.
    ASSERT_EQ(opened.size(), 1u) << ::testing::PrintToString(EventKinds());
    EXPECT_EQ(opened[0]->Find("database")->ToString(), database.string());
    EXPECT_EQ(Globals().gDbName, database.string());
  });
}

}  // namespace
}  // namespace tw::testing
