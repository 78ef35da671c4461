/*
 * Adds, fills, saves and re-associates records through late-bound calls, then checks the answers
 * of the set itself and often those of a second database object opened on the same file. A save
 * runs in a fixed order: Add, Data with a value for the fields wanted, Update, which returns the
 * new id as text, and Goto with that id, which makes the saved record current. Refused values and
 * saves are reported through Error and LastError, while misuse such as an unknown field number
 * raises an automation error. The tests use a demo database and a fixed clock, so saved dates can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include "automation/clock.h"
#include "automation/error.h"
#include "automation/vb_dates.h"
#include "platform/act/act_fixture.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using tw::testing::ErrorRaisedBy;

// Members are initialised in declaration order: the clock is fixed before the demo database is
// made, and path_ is set before database_ is opened from it. Reordering them would open a database
// from an unset path.
class ActRecordEditTest : public ActFixture {
 protected:
  ActRecordEditTest() : path_(MakeDemo()), database_(OpenDatabase(path_)) {}

  ObjectRef Set(std::string_view member) const { return SetOf(database_, member); }
  // Data writes when given a value after the field and reads when given the field alone. A refused
  // value does not raise here, so callers look at Error afterwards.
  static void Put(const ObjectRef& set, int16_t field, Variant value) { Call(set, "Data", {Field(field), value}); }
  // Update, then Goto with its result taken as text, as the component does.
  static std::string Save(const ObjectRef& set) {
    Variant id(Call(set, "Update").ToString());
    automation::Arguments arguments;
    // The id goes by reference, so the variant has to outlive the Goto call.
    arguments.Ref(id);
    Call(set, "Goto", arguments);
    return id.ToString();
  }
  // Opens a new database object for the count, so it reflects what the file holds and not what a
  // set already has in memory.
  int32_t CountIn(const std::filesystem::path& path, std::string_view member) const {
    return Call(SetOf(OpenDatabase(path), member), "RecordCount").ToLong();
  }

  // Every time stamp in a test is therefore 14 March 2026, 10:30:00, and VbNow gives the same
  // value whenever it is asked.
  automation::ScopedClockOverride clock_{automation::MakeDate(2026, 3, 14, 10, 30, 0)};
  std::filesystem::path path_;
  ObjectRef database_;
};

TEST_F(ActRecordEditTest, AddedNoteIsSavedDatedAndFoundAgainByItsContact) {
  ObjectRef contacts = Set("Contact");
  // Mode 1 matches the beginning of the field and ignores case, also for the ü. The lookup leaves
  // the set on its first match, so field 1 can be read at once; here that contact's id is 3, as
  // the transcript text below shows.
  Call(contacts, "Lookup", {Field(26), Variant("jürgen müller"), Variant(int32_t{1})});
  const Variant contact = Call(contacts, "Data", {Field(1)});
  ObjectRef notes = Set("NOTEHISTORY");
  Call(notes, "Add");
  Put(notes, 25, Variant(int16_t{101}));
  Put(notes, 26, Variant("Quote 2026-001.xlsx"));
  Put(notes, 28, Variant("/home/demo/Quotes/Quote 2026-001.xlsx"));
  Put(notes, 29, contact);
  const std::string id = Save(notes);

  // Save ended with Goto, so the reads from here on come from the new record.
  EXPECT_EQ(Call(notes, "Error"), Variant(false));
  EXPECT_EQ(Call(notes, "Data", {Field(1)}).ToString(), id);
  // The value was put as a 16-bit integer and comes back as a 32-bit one: the field decides the
  // type, not the caller.
  EXPECT_EQ(Call(notes, "Data", {Field(25)}), Variant(int32_t{101}));
  EXPECT_EQ(Call(notes, "Data", {Field(26)}), Variant("Quote 2026-001.xlsx"));
  EXPECT_EQ(Call(notes, "Data", {Field(3)}), Variant::Date(automation::VbNow())) << "ACT! dates what it saves";

  // The fields text holds just the four values put above, as number=value joined by semicolons.
  // The date in field 3, which the save filled in, is not listed.
  const auto added = transcript().OfKind("act_record_added");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(*added[0]->Find("set"), Variant("NOTEHISTORY"));
  EXPECT_EQ(*added[0]->Find("id"), Variant(id));
  EXPECT_EQ(*added[0]->Find("fields"),
            Variant("25=101; 26=Quote 2026-001.xlsx; 28=/home/demo/Quotes/Quote 2026-001.xlsx; 29=3"));

  // Another database object sees it among the contact's history.
  ObjectRef again = SetOf(OpenDatabase(path_), "NOTEHISTORY");
  Call(again, "SetContactScope", {Variant(contact.ToString())});
  const std::vector<std::string> regarding = WalkText(again, 26);
  EXPECT_NE(std::find(regarding.begin(), regarding.end(), "Quote 2026-001.xlsx"), regarding.end());
}

TEST_F(ActRecordEditTest, SaleFromAQuoteLineTakesTheComponentsValuesAndItsProductsName) {
  ObjectRef sales = Set("Sales");
  const int32_t before = Call(sales, "RecordCount").ToLong();
  const std::string now_text = "3/14/2026 10:30:00 AM";
  Call(sales, "Add");
  Put(sales, 28, Variant(int32_t{3}));
  // The three stamps go in as text, yet field 2 reads back below as a Date: text is converted by
  // the type of the field.
  for (int16_t stamp : {2, 3, 4}) Put(sales, stamp, Variant(now_text));
  Put(sales, 25, Variant(int32_t{5}));
  Put(sales, 30, Variant(int16_t{100}));
  Put(sales, 31, Variant("3/14/2026"));
  Put(sales, 32, Variant(int32_t{4}));
  Put(sales, 33, Variant(249.0));
  // The total is supplied by the caller, 4 units at 249.0 making 996.0, and must come back
  // unchanged.
  Put(sales, 34, Variant(996.0));
  Put(sales, 35, Variant("3/14/2026"));
  Save(sales);
  // AssociateWithContact works on the current record, which is the new sale only because Save has
  // already gone to it.
  Call(sales, "AssociateWithContact", {Variant(int32_t{5})});

  EXPECT_EQ(Call(sales, "Error"), Variant(false));
  EXPECT_EQ(Call(sales, "RecordCount"), Variant(before + 1));
  // Field 26 was never put; the name follows from the 3 put in field 28.
  EXPECT_EQ(Call(sales, "Data", {Field(26)}), Variant("Gadget Pro")) << "named after product 3";
  EXPECT_EQ(Call(sales, "Data", {Field(31)}), Variant::Date(automation::MakeDate(2026, 3, 14)));
  EXPECT_EQ(Call(sales, "Data", {Field(2)}), Variant::Date(automation::MakeDate(2026, 3, 14, 10, 30, 0)));
  EXPECT_EQ(Call(sales, "Data", {Field(32)}), Variant(int32_t{4}));
  EXPECT_EQ(Call(sales, "Data", {Field(34)}), Variant(996.0));

  const auto associated = transcript().OfKind("act_associate");
  ASSERT_EQ(associated.size(), 1u);
  EXPECT_EQ(*associated[0]->Find("set"), Variant("Sales"));
  // The contact was passed as a number but is recorded as text.
  EXPECT_EQ(*associated[0]->Find("contact"), Variant("5"));
  EXPECT_EQ(CountIn(path_, "Sales"), before + 1);
}

TEST_F(ActRecordEditTest, RefusedValuesAndSavesSetErrorAndSaveNothing) {
  struct Case {
    const char* what;
    std::function<void(const ObjectRef&)> steps;
    // A fragment to be found anywhere in LastError, not the whole message.
    const char* last_error;
  };
  const Case cases[] = {
      {"text for a number",
       [](const ObjectRef& sales) {
         Call(sales, "Add");
         Put(sales, 32, Variant("many"));
         // A good value after the refused one must neither clear the error nor let Update save:
         // LastError still names field 32 at the end.
         Put(sales, 33, Variant(10.0));
         Call(sales, "Update");
       },
       "Units (field 32): \"many\" is not a number"},
      {"no date",
       [](const ObjectRef& sales) {
         Call(sales, "Add");
         Put(sales, 31, Variant("someday"));
         Call(sales, "Update");
       },
       "Sale Date (field 31)"},
      {"the unique ID", [](const ObjectRef& sales) {
         Call(sales, "Add");
         Put(sales, 1, Variant(int32_t{7}));
         Call(sales, "Update");
       },
       "is given by ACT!"},
      {"Update without Add", [](const ObjectRef& sales) { Call(sales, "Update"); }, "call Add first"},
      {"an unknown contact", [](const ObjectRef& sales) {
         Call(sales, "Add");
         // No contact has id 999, so the database's foreign key refuses the row and its wording
         // reaches LastError.
         Put(sales, 25, Variant(int32_t{999}));
         Call(sales, "Update");
       },
       "FOREIGN KEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new set for each case, so a pending Add or an error left by the previous case cannot
    // decide this one.
    ObjectRef sales = Set("Sales");
    const int32_t before = CountIn(path_, "Sales");
    c.steps(sales);
    EXPECT_EQ(Call(sales, "Error"), Variant(true));
    EXPECT_NE(Call(sales, "LastError").ToString().find(c.last_error), std::string::npos)
        << Call(sales, "LastError").ToString();
    EXPECT_EQ(CountIn(path_, "Sales"), before);
  }
  // Checked once after the loop, as the transcript gathers entries from all the cases.
  EXPECT_TRUE(transcript().OfKind("act_record_added").empty());
}

TEST_F(ActRecordEditTest, ASaveThatTheDatabaseRefusesReportsItsReason) {
  // The trigger aborts each insert into notes with its own message, which LastError has to pass
  // on. The connection is a temporary and is gone before the set adds its note.
  Connection(path_, Connection::Mode::kOpenExisting)
      .Execute("CREATE TRIGGER no_quotes BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'quotes are locked'); END");
  ObjectRef notes = Set("NOTEHISTORY");
  Call(notes, "Add");
  Put(notes, 26, Variant("Quote.xlsx"));
  Variant id(Call(notes, "Update").ToString());
  EXPECT_EQ(id, Variant(""));
  EXPECT_EQ(Call(notes, "Error"), Variant(true));
  EXPECT_NE(Call(notes, "LastError").ToString().find("quotes are locked"), std::string::npos);
  // Passes on what the failed Update returned, as a client that does not look at Error in between
  // would.
  Call(notes, "Goto", {id});
  EXPECT_EQ(Call(notes, "Error"), Variant(true)) << "the component checks Error after Goto";
}

TEST_F(ActRecordEditTest, MisusedMembersRaise) {
  ObjectRef notes = Set("NOTEHISTORY");
  // Writing a field without Add raises, whereas Update without Add only sets Error.
  EXPECT_EQ(ErrorRaisedBy([&] { Put(notes, 26, Variant("no Add")); }).number(),
            automation::vberr::kInvalidProcedureCall);
  Call(notes, "Add");
  EXPECT_EQ(ErrorRaisedBy([&] { Put(notes, 99, Variant("x")); }).number(), automation::vberr::kInvalidProcedureCall);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(Set("Contact"), "AssociateWithContact", {Variant(int32_t{1})}); }).number(),
            automation::vberr::kInvalidProcedureCall);
}

TEST_F(ActRecordEditTest, GotoReachesSavedRecordsOutsideTheScopeAndRefusesUnknownOnes) {
  ObjectRef sales = Set("Sales");
  Call(sales, "SetContactScope", {Variant("2")});
  const int32_t scoped = Call(sales, "RecordCount").ToLong();
  Call(sales, "Add");
  Put(sales, 25, Variant(int32_t{7}));
  Put(sales, 36, Variant("for Joan"));
  const std::string id = Save(sales);
  EXPECT_EQ(Call(sales, "Data", {Field(36)}), Variant("for Joan"));
  // The sale belongs to contact 7 while the scope is contact 2, so it is counted only because Goto
  // brought it in.
  EXPECT_EQ(Call(sales, "RecordCount"), Variant(scoped + 1)) << "a saved record joins the current records";

  Call(sales, "Goto", {Variant("999999")});
  EXPECT_EQ(Call(sales, "Error"), Variant(true));
  EXPECT_NE(Call(sales, "LastError").ToString().find("no Sales record 999999"), std::string::npos);
  EXPECT_EQ(Call(sales, "Data", {Field(36)}), Variant("for Joan")) << "a failed Goto stays put";
  Call(sales, "Goto", {Variant("next one")});
  EXPECT_EQ(Call(sales, "Error"), Variant(true));

  // Moves away from the saved record so that the next Goto has to find it again.
  Call(sales, "MoveFirst");
  // Spaces around the id are ignored. Positions count from 1 and the joined record stands last,
  // hence scoped + 1.
  Call(sales, "Goto", {Variant(" " + id + " ")});
  EXPECT_EQ(Call(sales, "Error"), Variant(false));
  EXPECT_EQ(Call(sales, "Position"), Variant(scoped + 1));
}

TEST_F(ActRecordEditTest, AssociateWithContactMovesTheCurrentRecordToAnotherContact) {
  ObjectRef activities = Set("Activity");
  Call(activities, "SetContactScope", {Variant("4")});
  // Exactly one record is needed: the single MoveNext at the end of the test must run past the
  // last one.
  ASSERT_EQ(Call(activities, "RecordCount"), Variant(int32_t{1}));
  const Variant id = Call(activities, "Data", {Field(1)});

  Call(activities, "AssociateWithContact", {Variant(int32_t{999})});
  EXPECT_EQ(Call(activities, "Error"), Variant(true));
  EXPECT_NE(Call(activities, "LastError").ToString().find("no contact"), std::string::npos);

  Call(activities, "AssociateWithContact", {Variant("6")});
  // The successful call also clears the error left by the refused contact 999.
  EXPECT_EQ(Call(activities, "Error"), Variant(false));
  EXPECT_EQ(Call(activities, "Data", {Field(28)}), Variant(int32_t{6}));

  // A second database object shows that the move reached the file and not just the set that made
  // it.
  ObjectRef reread = SetOf(OpenDatabase(path_), "Activity");
  Call(reread, "SetContactScope", {Variant("6")});
  const std::vector<Variant> ids = Walk(reread, 1);
  EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());

  Call(activities, "MoveNext");
  Call(activities, "AssociateWithContact", {Variant("6")});
  EXPECT_EQ(Call(activities, "Error"), Variant(true)) << "no current record past the last";
}

}  // namespace
}  // namespace tw::platform::act
