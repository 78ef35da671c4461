/*
 * Drives the ACT! program object through late-bound calls: create it, open a database, then ask
 * its views for the contact shown or for a lookup. The tests steer the program from outside by
 * writing state values next to the database path, and calls on objects already handed out follow
 * the new values. What the program did is read back from the apartment's transcript, which the
 * fixture clears before each test, so event counts start from zero. Views, lookups and the shown
 * contact share one state: a lookup made in one view changes what another view answers.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "platform/act/act_application.h"
#include "platform/act/act_fixture.h"
#include "platform/act/act_program.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Variant;
using tw::testing::ErrorRaisedBy;

class ActApplicationTest : public ActFixture {
 protected:
  // The base class is built first, so the scratch folder and the registration exist by the time
  // the demo file is made. Making the file does not open it.
  ActApplicationTest() : path_(MakeDemo()) {}

  // What the component does on its first use of ACT!: create, opendb.
  ObjectRef Start(Variant database) const {
    // The database is taken by value because Ref needs a named variable that lives through the
    // call.
    ObjectRef app = automation::CreateObject(kApplicationProgId);
    automation::Arguments arguments;
    arguments.Ref(database);
    Call(app, "opendb", arguments);
    return app;
  }
  ObjectRef Started() const { return Start(Variant(path_.string())); }
  static ObjectRef Views(const ObjectRef& app) { return CallObject(app, "Views"); }
  // Returned as a Variant and not as an object, so that a test can tell Nothing from a view before
  // it calls ToObject.
  static Variant GetView(const ObjectRef& views) { return Call(views, "GetView", {Variant(int16_t{1})}); }
  static Variant CreateEx(const ObjectRef& views, const char* kind) {
    return Call(views, "CreateEx", {Variant(int16_t{1}), Variant(kind), Variant(int16_t{2})});
  }

  std::filesystem::path path_;
};

// With the state at 3 the polls answer false, false, true, and stay true from then on. A state of
// 0 stands for a database that never finishes opening.
TEST_F(ActApplicationTest, IsDbOpenTurnsTrueAtTheCallTheStateNames) {
  for (const int calls : {1, 3}) {
    SCOPED_TRACE(calls);
    SetAppState(path_, kIsDbOpenAfterCallsKey, std::to_string(calls));
    ObjectRef app = Started();
    for (int call = 1; call < calls; ++call) EXPECT_EQ(Call(app, "isdbopen"), Variant(false)) << call;
    EXPECT_EQ(Call(app, "isdbopen"), Variant(true));
    EXPECT_EQ(Call(app, "isdbopen"), Variant(true));
  }
  SetAppState(path_, kIsDbOpenAfterCallsKey, "0");
  ObjectRef hung = Started();
  // ASSERT stops at the first wrong answer, where EXPECT could report the same failure fifty
  // times.
  for (int call = 0; call < 50; ++call) ASSERT_EQ(Call(hung, "isdbopen"), Variant(false));
  EXPECT_EQ(Call(automation::CreateObject(kApplicationProgId), "isdbopen"), Variant(false)) << "before opendb";
}

// The first program object is dropped at once, so the name of the last database has to be kept
// somewhere outside it for the later one to find.
TEST_F(ActApplicationTest, OpendbRecordsTheDatabaseAndAnEmptyValueOpensTheLastOne) {
  Started();
  const auto opened = transcript().OfKind("act_open");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(*opened[0]->Find("database"), Variant(path_.string()));
  EXPECT_EQ(*opened[0]->Find("object"), Variant("ACTOLE.APPOBJECT"));

  // A later program, asked for "the current database", opens the same one.
  ObjectRef later = Start(Variant());
  EXPECT_EQ(*transcript().OfKind("act_open").back()->Find("database"), Variant(path_.string()));
  EXPECT_EQ(Call(GetView(Views(later)).ToObject(), "GetField", {Field(26)}), Variant("Alice Walker"));
}

// The fixture's own demo file exists but was never opened, so it does not count as the last
// database. The first call fails because the default path holds no file; once a database is
// created there, the same call succeeds.
TEST_F(ActApplicationTest, AnEmptyOpendbWithNothingOpenedBeforeOpensTheHomesDemo) {
  const automation::AutomationError missing = ErrorRaisedBy([&] { Start(Variant("")); });
  EXPECT_NE(missing.description().find(DefaultDatabasePath(home()).string()), std::string::npos)
      << missing.description();
  EXPECT_NE(missing.description().find("tagwright init --demo"), std::string::npos);

  CreateDemoDatabase(DefaultDatabasePath(home()), DemoUsers::kSingleUser);
  Start(Variant(""));
  EXPECT_EQ(*transcript().OfKind("act_open").back()->Find("database"),
            Variant(DefaultDatabasePath(home()).string()));
}

TEST_F(ActApplicationTest, OpendbRefusesAConnectionStringWithoutShowingItsPassword) {
  const auto error = ErrorRaisedBy([&] { Start(Variant("DSN=Act;UID=me;PWD=topsecret")); });
  EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
  EXPECT_EQ(error.description().find("topsecret"), std::string::npos);
  // A refused name leaves no act_open event, so the transcript cannot carry the password either.
  EXPECT_TRUE(transcript().OfKind("act_open").empty());
}

TEST_F(ActApplicationTest, BusyProgramAnswers172WhileTheStateSaysSo) {
  ObjectRef views = Views(Started());
  EXPECT_EQ(Call(views, "GetLastError"), Variant(int32_t{0}));
  SetAppState(path_, kBusyKey, "1");
  EXPECT_EQ(Call(views, "GetLastError"), Variant(int32_t{172})) << "state is read at every call";
  SetAppState(path_, kBusyKey, "0");
  EXPECT_EQ(Call(views, "GetLastError"), Variant(int32_t{0}));
}

TEST_F(ActApplicationTest, ViewsGiveTheShownContactAndObjViewsHasAViewWhenGetViewHasNone) {
  ObjectRef views = Views(Started());
  EXPECT_EQ(Call(GetView(views).ToObject(), "GetField", {Field(26)}), Variant("Alice Walker"));
  SetAppState(path_, kShownContactKey, "3");
  // Contact 3 is Jürgen Müller: field 25 gives his company and field 26 his name.
  EXPECT_EQ(Call(GetView(views).ToObject(), "GetField", {Field(25)}), Variant("Müller & Söhne GmbH"));

  SetAppState(path_, kViewAvailableKey, "0");
  // Turning the view off affects GetView on the views object; the list from objViews still hands
  // out a view of the same contact.
  EXPECT_TRUE(GetView(views).IsNothing());
  ObjectRef list = CallObject(views, "objViews");
  ObjectRef view = Call(list, "GetView", {Variant(int16_t{1})}).ToObject();
  EXPECT_EQ(Call(view, "GetField", {Field(26)}), Variant("Jürgen Müller"));

  SetAppState(path_, kShownContactKey, "");
  // The view was fetched while contact 3 was shown, yet it answers for the state as it is now.
  // Without a contact a known field gives an empty value, while an unknown field number still
  // raises.
  EXPECT_EQ(Call(view, "GetField", {Field(26)}), Variant()) << "no contact shown";
  EXPECT_EQ(ErrorRaisedBy([&] { Call(view, "GetField", {Field(99)}); }).number(),
            automation::vberr::kInvalidProcedureCall);
}

TEST_F(ActApplicationTest, CreateExMakesListAndContactViews) {
  ObjectRef views = Views(Started());
  EXPECT_TRUE(CreateEx(views, "CL").IsObject() && !CreateEx(views, "CL").IsNothing());
  // The key governs the list view "CL" alone: "CV" still comes back as an object, and a kind that
  // is neither raises instead of giving Nothing.
  SetAppState(path_, kListViewAvailableKey, "0");
  EXPECT_TRUE(CreateEx(views, "CL").IsNothing());
  EXPECT_FALSE(CreateEx(views, "CV").IsNothing());
  EXPECT_EQ(ErrorRaisedBy([&] { CreateEx(views, "XX"); }).number(), automation::vberr::kInvalidProcedureCall);
}

TEST_F(ActApplicationTest, LookupFieldExShowsTheMatchingContactsAndIsRecorded) {
  ObjectRef views = Views(Started());
  ObjectRef list_view = CreateEx(views, "CL").ToObject();
  Variant text("ACME");
  automation::Arguments arguments;
  // The text goes by reference and the other two by value; the later lookups pass all three by
  // value and work alike.
  arguments.Value(Field(25)).Ref(text).Value(Variant(int16_t{2}));
  EXPECT_EQ(Call(list_view, "LookupFieldEx", arguments), Variant(int32_t{3}));

  const auto lookups = transcript().OfKind("act_lookup");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(*lookups[0]->Find("view"), Variant("CL"));
  EXPECT_EQ(*lookups[0]->Find("field"), Variant(int32_t{25}));
  EXPECT_EQ(*lookups[0]->Find("text"), Variant("ACME"));
  EXPECT_EQ(*lookups[0]->Find("matches"), Variant(int32_t{3}));
  EXPECT_EQ(*lookups[0]->Find("contacts"), Variant("Alice Walker; Bob Fenwick; George Harris"));

  // "söhne" finds "Müller & Söhne GmbH", so the match ignores letter case and may begin inside the
  // field.
  Call(list_view, "LookupFieldEx", {Field(25), Variant("söhne"), Variant(int16_t{2})});
  EXPECT_EQ(Call(GetView(views).ToObject(), "GetField", {Field(26)}), Variant("Jürgen Müller")) << "the first is shown";
  EXPECT_EQ(Call(list_view, "LookupFieldEx", {Field(25), Variant("nobody"), Variant(int16_t{2})}), Variant(int32_t{0}));
  EXPECT_EQ(Call(GetView(views).ToObject(), "GetField", {Field(26)}), Variant("Jürgen Müller"))
      << "no match leaves the shown contact";
  // A lookup without matches is recorded too, with an empty contact list.
  EXPECT_EQ(*transcript().OfKind("act_lookup").back()->Find("contacts"), Variant(""));
}

}  // namespace
}  // namespace tw::platform::act
