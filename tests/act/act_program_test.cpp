// GetCurrentActdata and GetContactActdata against the running ACT! program
// of the stand-in, steered through its app_state: the busy answer, missing
// views, a database that never opens, and the one program object a thread
// keeps.
#include "act/act_program.h"

#include <gtest/gtest.h>

#include "act/act_home.h"
#include "automation/member_table.h"
#include "component_globals.h"
#include "platform/act/act_application.h"
#include "platform/act/act_program.h"
#include "platform/act/act_schema.h"
#include "platform/act/act_stand_in.h"

namespace tw::act {
namespace {

using act_testing::Events;
using act_testing::FieldText;
using automation::MsgBoxResult;
using automation::ScriptedUserInterface;
using automation::Variant;
using platform::act::SetAppState;
using namespace std::chrono_literals;

// Compared whole in BusyBoxesShown, so a change to the prompt's wording fails the tests that
// expect a box.
constexpr const char* kBusyPrompt = "ACT! application is waiting";

// The common parameter list as the verb dispatcher hands it over.
struct Arguments {
  Variant VerbID{int32_t{9}}, ApplicationName{"Word.Application.10"}, oex, Properties, text, XML, dbName;
  // Declared last because members are initialized in declaration order and view is built from the
  // seven above. LookUp fills text and dbName afterwards and still passes view, so view has to
  // refer to these members rather than hold copies.
  actions::ProcedureArguments view{VerbID, ApplicationName, oex, Properties, text, XML, dbName};
};

// Runs GetContactActdata with only the text and the database filled in. The path parameter is just
// a carrier for the database value: one test passes a connection string through it.
std::string LookUp(const std::string& text, const std::filesystem::path& database) {
  Arguments arguments;
  arguments.text = text;
  arguments.dbName = database.string();
  const std::string result = GetContactActdata(arguments.view);
  EXPECT_EQ(arguments.text, Variant(text)) << "the tag's text is not changed";
  return result;
}

// The busy message boxes shown so far; each must be the Retry/Cancel box.
size_t BusyBoxesShown() {
  // Reads the calling thread's transcript, so it belongs inside an OnFreshThread body, where the
  // count starts at zero. A message box of another kind is counted too, but fails the checks
  // below.
  const auto boxes = Events("message_box");
  for (const auto* box : boxes) {
    EXPECT_EQ(FieldText(box, "prompt"), kBusyPrompt);
    EXPECT_EQ(FieldText(box, "buttons"), "Retry,Cancel");
    EXPECT_EQ(FieldText(box, "title"), "");
  }
  return boxes.size();
}

// A program that takes any database value and never reports it open, as
// ACT! might with a name it cannot use.
class NeverOpeningProgram : public automation::Automatable<NeverOpeningProgram> {
 public:
  // The table is built once, on first use. opendb accepts its argument and does nothing, and
  // isdbopen answers False every time, so a caller waiting for the database can leave only through
  // its timeout.
  static const automation::MemberTable<NeverOpeningProgram>& Members() {
    static const automation::MemberTable<NeverOpeningProgram> table = [] {
      automation::MemberTable<NeverOpeningProgram> t;
      t.Method("opendb", {"DatabaseName"}, [](NeverOpeningProgram&, const automation::CallArgs&) { return Variant(); });
      t.Property("isdbopen", [](NeverOpeningProgram&, const automation::CallArgs&) { return Variant(false); });
      return t;
    }();
    return table;
  }
  std::string_view TypeName() const override { return "Application"; }
};

// ActHome is constructed first, so the home folder and the registered classes exist before the
// demo database is made. The demo is a file shared by all threads of a test, which is why state
// set outside OnFreshThread reaches the calls inside it.
class ActProgramTest : public act_testing::ActHome {
 protected:
  // The database an empty opendb opens: the home's demo.
  ActProgramTest() : demo_(platform::act::DefaultDatabasePath(home())) {
    platform::act::CreateDemoDatabase(demo_, platform::act::DemoUsers::kSingleUser);
  }

  std::filesystem::path demo_;
};

TEST_F(ActProgramTest, CurrentActdataIsTheContactTheProgramShows) {
  OnFreshThread([&](ScriptedUserInterface&) {
    EXPECT_EQ(GetCurrentActdata(), "Alice Walker");
    // The program object is kept between the two calls, yet the answer moves from Alice Walker to
    // Siobhan O'Hara: the shown contact is looked up on each call, not remembered from the first.
    SetAppState(demo_, platform::act::kShownContactKey, "4");
    EXPECT_EQ(GetCurrentActdata(), "Siobhan O'Hara");
    const auto opened = Events("act_open");
    // Two calls, one open: the second reuses the thread's program. ASSERT_EQ guards the index
    // below, but on failure it leaves only the lambda, not the test.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(FieldText(opened[0], "object"), "ACTOLE.APPOBJECT");
    EXPECT_EQ(FieldText(opened[0], "database"), demo_.string()) << "an empty opendb opens ACT!'s own database";
    EXPECT_TRUE(Events("message_box").empty());
  });
}

TEST_F(ActProgramTest, CurrentActdataAsksWhileTheProgramIsBusyOrHasNoView) {
  // Each answer is used up by one box, so the length of answers is also the expected number of
  // boxes. A busy program takes two Retry answers before the name comes back, a missing view only
  // one; Cancel at any box gives an empty string.
  struct Case {
    const char* name;
    bool busy;
    bool view_available;
    std::vector<MsgBoxResult> answers;
    std::string expected;
  } cases[] = {
      {"busy, cancelled at once", true, true, {MsgBoxResult::kCancel}, ""},
      {"busy, retried then cancelled", true, true, {MsgBoxResult::kRetry, MsgBoxResult::kCancel}, ""},
      {"busy, retried twice", true, true, {MsgBoxResult::kRetry, MsgBoxResult::kRetry}, "Alice Walker"},
      {"no view, retried: taken through objViews", false, false, {MsgBoxResult::kRetry}, "Alice Walker"},
      {"no view, cancelled", false, false, {MsgBoxResult::kCancel}, ""},
      {"busy without a view", true, false, {MsgBoxResult::kRetry, MsgBoxResult::kRetry}, "Alice Walker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys are written for each case because the state stays with the demo database; a case
    // would otherwise inherit the settings of the one before.
    SetAppState(demo_, platform::act::kBusyKey, c.busy ? "1" : "0");
    SetAppState(demo_, platform::act::kViewAvailableKey, c.view_available ? "1" : "0");
    // A new thread per case gives an empty transcript and no program kept from the previous case,
    // so the box count belongs to this case alone.
    OnFreshThread([&](ScriptedUserInterface& ui) {
      for (MsgBoxResult answer : c.answers) ui.QueueAnswer(answer);
      EXPECT_EQ(GetCurrentActdata(), c.expected);
      EXPECT_EQ(BusyBoxesShown(), c.answers.size());
      // Catches a procedure that asks fewer times than the case has answers.
      EXPECT_TRUE(ui.AllInputUsed());
    });
  }
}

TEST_F(ActProgramTest, ContactActdataMakesTheProgramShowTheTextAsTyped) {
  OnFreshThread([&](ScriptedUserInterface&) {
    // The result is empty whether or not anything matches: "Link" finds nothing, "o'hara" finds a
    // contact. What the lookup did therefore has to be read from the act_lookup events.
    EXPECT_EQ(LookUp("Link", demo_), "");
    EXPECT_EQ(LookUp("o'hara", demo_), "");
    const auto lookups = Events("act_lookup");
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(FieldText(lookups[0], "text"), "Link") << "no exception for the built-in terms";
    EXPECT_EQ(FieldText(lookups[0], "view"), "CL");
    EXPECT_EQ(FieldText(lookups[0], "field"), "25");
    EXPECT_EQ(FieldText(lookups[0], "matches"), "0");
    EXPECT_EQ(FieldText(lookups[1], "contacts"), "Siobhan O'Hara");
    EXPECT_EQ(GetCurrentActdata(), "Siobhan O'Hara") << "the program now shows what was found";
  });
}

TEST_F(ActProgramTest, ContactActdataOpensTheNamedDatabaseForItsFirstAttachment) {
  const std::filesystem::path other = MakeDemo(platform::act::DemoUsers::kSingleUser, "Other.dbf");
  OnFreshThread([&](ScriptedUserInterface&) {
    LookUp("acme", other);
    ASSERT_EQ(Events("act_open").size(), 1u);
    EXPECT_EQ(FieldText(Events("act_open")[0], "database"), other.string());
  });
  // ACT! remembers it as the database it last opened.
  OnFreshThread([&](ScriptedUserInterface&) {
    // This thread has no program object yet and names no database. Getting Other.dbf and not demo_
    // shows that the choice outlives the thread that made it.
    GetCurrentActdata();
    EXPECT_EQ(FieldText(Events("act_open")[0], "database"), other.string());
  });
}

TEST_F(ActProgramTest, ContactActdataAsksWhileTheProgramIsBusyOrHasNoListView) {
  struct Case {
    const char* name;
    bool busy;
    bool list_view_available;
    std::vector<MsgBoxResult> answers;
    const char* view_used;  // nullptr: the procedure ended before the lookup
  } cases[] = {
      {"busy, cancelled at once", true, true, {MsgBoxResult::kCancel}, nullptr},
      {"busy, retried then cancelled", true, true, {MsgBoxResult::kRetry, MsgBoxResult::kCancel}, nullptr},
      {"busy, retried twice", true, true, {MsgBoxResult::kRetry, MsgBoxResult::kRetry}, "CL"},
      {"no list view, retried: a contact view instead", false, false, {MsgBoxResult::kRetry}, "CV"},
      {"no list view, cancelled", false, false, {MsgBoxResult::kCancel}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAppState(demo_, platform::act::kBusyKey, c.busy ? "1" : "0");
    SetAppState(demo_, platform::act::kListViewAvailableKey, c.list_view_available ? "1" : "0");
    OnFreshThread([&](ScriptedUserInterface& ui) {
      for (MsgBoxResult answer : c.answers) ui.QueueAnswer(answer);
      EXPECT_EQ(LookUp("Acme", demo_), "");
      EXPECT_EQ(BusyBoxesShown(), c.answers.size());
      EXPECT_TRUE(ui.AllInputUsed());
      const auto lookups = Events("act_lookup");
      // A cancelled case must leave no lookup event at all, while the others leave exactly one.
      // The check also guards the index into lookups.
      ASSERT_EQ(lookups.size(), c.view_used ? 1u : 0u);
      if (c.view_used) {
        EXPECT_EQ(FieldText(lookups[0], "view"), c.view_used);
        // "Acme" matches the same three contacts through the list view and through the contact
        // view that replaces it.
        EXPECT_EQ(FieldText(lookups[0], "matches"), "3");
      }
    });
  }
}

TEST_F(ActProgramTest, LaterCallsKeepTheFirstProgramAndItsDatabaseWhateverGDbNameSays) {
  const std::filesystem::path empty_database = home() / "Empty.dbf";
  platform::act::CreateDatabase(empty_database, false);
  // Wraps the registered factory, so it has to run before the first thread asks for a program.
  const auto programs_made = CountCreations(platform::act::kApplicationProgId);
  OnFreshThread([&](ScriptedUserInterface&) {
    EXPECT_EQ(GetCurrentActdata(), "Alice Walker");
    // Taken after the first call, which is the one that creates the program, and inside the body,
    // because these globals belong to the thread.
    const automation::ObjectRef program = Globals().gActApp;
    const automation::ObjectRef views = Globals().gActViews;
    // Both the global and the argument of the next lookup now name the other database. Neither may
    // cause a second open: the lookup still finds the 3 contacts of the demo.
    Globals().gDbName = empty_database.string();
    LookUp("Acme", empty_database);
    EXPECT_EQ(GetCurrentActdata(), "Alice Walker");
    EXPECT_EQ(Globals().gActApp, program);
    EXPECT_EQ(Globals().gActViews, views);
    EXPECT_EQ(Events("act_open").size(), 1u) << "opendb only once per thread";
    ASSERT_EQ(Events("act_lookup").size(), 1u);
    EXPECT_EQ(FieldText(Events("act_lookup")[0], "matches"), "3") << "looked up in the first database";
  });
  EXPECT_EQ(programs_made->load(), 1);
  OnFreshThread([&](ScriptedUserInterface&) { GetCurrentActdata(); });
  EXPECT_EQ(programs_made->load(), 2) << "one program object per thread";
}

TEST_F(ActProgramTest, DatabaseThatNeverOpensEndsWithAnErrorAndTheNextCallStartsAfresh) {
  // With "0" the database is not reported open in time, so both calls below time out; "3", set
  // later, lets the third succeed.
  SetAppState(demo_, platform::act::kIsDbOpenAfterCallsKey, "0");
  const auto programs_made = CountCreations(platform::act::kApplicationProgId);
  OnFreshThread([&](ScriptedUserInterface&) {
    // Set inside the body because the timeout belongs to the thread. It replaces the 15 second
    // default for all three calls, so the two failures take a fraction of a second.
    SetActOpenTimeout(50ms);
    const automation::AutomationError error = testing::ErrorRaisedBy([&] { LookUp("Acme", demo_); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_NE(error.description().find(demo_.string()), std::string::npos) << error.description();
    // A failed open must not leave its program behind, or the next call would take it for the
    // thread's working one and skip opendb.
    EXPECT_EQ(Globals().gActApp, nullptr);

    // No database is named here, so the error has no path to quote and uses a different wording.
    const automation::AutomationError unnamed = testing::ErrorRaisedBy([] { GetCurrentActdata(); });
    EXPECT_EQ(unnamed.number(), automation::vberr::kAutomationError);
    EXPECT_NE(unnamed.description().find("did not open its current database"), std::string::npos)
        << unnamed.description();

    SetAppState(demo_, platform::act::kIsDbOpenAfterCallsKey, "3");
    EXPECT_EQ(GetCurrentActdata(), "Alice Walker");
    // Two attempts that timed out and one that succeeded, each with its own opendb and, as checked
    // below, its own program object.
    EXPECT_EQ(Events("act_open").size(), 3u);
  });
  EXPECT_EQ(programs_made->load(), 3);
}

TEST_F(ActProgramTest, TimeoutErrorNeverShowsThePasswordOfAConnectionString) {
  std::optional<automation::ClassInfo> program = automation::ClassRegistry::Instance().Find(
      platform::act::kApplicationProgId);
  ASSERT_TRUE(program.has_value());
  // Only the factory is exchanged; the rest of the class information is registered again as found.
  // The fixture's constructor registers the usual classes anew for the next test.
  program->factory = [] { return std::make_shared<NeverOpeningProgram>(); };
  automation::ClassRegistry::Instance().Register(std::move(*program));
  OnFreshThread([&](ScriptedUserInterface&) {
    SetActOpenTimeout(20ms);
    // NeverOpeningProgram accepts this value without trying to open it, so the call gets as far as
    // the timeout error, whose description quotes the database.
    const automation::AutomationError error =
        testing::ErrorRaisedBy([&] { LookUp("Acme", "DSN=Act;UID=clerk;PWD=topsecret;"); });
    // The DSN and the user stay readable and only the PWD value becomes ***. The second check
    // covers the rest of the description, where the password could appear outside the quoted
    // string.
    EXPECT_NE(error.description().find("\"DSN=Act;UID=clerk;PWD=***;\""), std::string::npos) << error.description();
    EXPECT_EQ(error.description().find("topsecret"), std::string::npos) << error.description();
  });
}

TEST_F(ActProgramTest, OpenTimeoutIsKeptPerThread) {
  OnFreshThread([](ScriptedUserInterface&) { SetActOpenTimeout(5ms); });
  // The first thread has ended by now, since OnFreshThread joins it. Its 5 ms must not carry over:
  // a new thread starts from the 15 second default.
  OnFreshThread([](ScriptedUserInterface&) { EXPECT_EQ(ActOpenTimeout(), 15s); });
}

TEST_F(ActProgramTest, ErrorOfAProgramThatCannotOpenItsDatabasePasses) {
  OnFreshThread([&](ScriptedUserInterface&) {
    const std::filesystem::path missing = home() / "Gone.dbf";
    // Gone.dbf is never created, so opening it fails. The error reaches the caller as an exception
    // naming the file, without a message box: the Retry/Cancel question is for a busy program or a
    // missing view.
    const automation::AutomationError error = testing::ErrorRaisedBy([&] { LookUp("Acme", missing); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_NE(error.description().find("Gone.dbf"), std::string::npos) << error.description();
    EXPECT_TRUE(Events("message_box").empty());
  });
}

}  // namespace
}  // namespace tw::act
