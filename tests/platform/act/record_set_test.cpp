/*
 * Reads record sets through late-bound calls and checks how lookups, cursor moves, scopes, field
 * types and the field catalogue behave. A set has a list of current records and a cursor: a scope
 * limits which records count, a lookup picks among those, and the moves walk the result until
 * IsEOF. Data converts what the database stores to the type of the field, and falls back to text
 * or Empty when it cannot. Tests that need unusual contents write them to the file through a
 * direct connection, which is closed before the set or catalogue under test is opened. Unknown
 * modes, fields and scopes raise instead of setting Error.
 */
#include <gtest/gtest.h>

#include <set>

#include "automation/error.h"
#include "automation/vb_dates.h"
#include "platform/act/act_fixture.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using automation::VarType;
using tw::testing::ErrorRaisedBy;

// Declaration order matters: path_ must be set before database_ is opened from it. The database is
// made anew for each test, so changes to its rows do not carry over.
class ActRecordSetTest : public ActFixture {
 protected:
  ActRecordSetTest() : path_(MakeDemo()), database_(OpenDatabase(path_)) {}

  ObjectRef Set(std::string_view member) const { return SetOf(database_, member); }
  // Lookup as the component calls it: the search text by reference.
  static Variant Lookup(const ObjectRef& set, int16_t field, std::string text, int32_t mode) {
    // A named variant is needed because Ref binds to it; it has to live until the call returns.
    Variant search(std::move(text));
    automation::Arguments arguments;
    arguments.Value(Field(field)).Ref(search).Value(Variant(mode));
    return Call(set, "Lookup", arguments);
  }

  std::filesystem::path path_;
  ObjectRef database_;
};

// Mode 0 wants the whole field to match, mode 1 its beginning and mode 2 any part of it. So "ltd"
// finds nothing in mode 1 but three contacts in mode 2, and "acme" finds three in mode 1 but none
// in mode 0, as no company is called just that.
TEST_F(ActRecordSetTest, LookupModesCompareIgnoringCase) {
  struct Case {
    int16_t field;
    const char* text;
    int32_t mode;
    // The names in field 26 of the expected matches, in the order the walk must give them. Their
    // number is also the value Lookup has to return.
    std::vector<std::string> contacts;
  };
  const Case cases[] = {
      {25, "acme", 1, {"Alice Walker", "Bob Fenwick", "George Harris"}},
      {25, "ACME LTD", 1, {"Alice Walker", "Bob Fenwick"}},
      {25, "MÜLLER", 1, {"Jürgen Müller"}},
      {25, "o'hara", 1, {"Siobhan O'Hara"}},
      {25, "ltd", 1, {}},
      {25, "ltd", 2, {"Alice Walker", "Bob Fenwick", "João Gonçalves"}},
      {25, "acme ltd", 0, {"Alice Walker", "Bob Fenwick"}},
      {25, "acme", 0, {}},
      {26, "jürgen", 1, {"Jürgen Müller"}},
      {94, "https://", 1, {"Jürgen Müller", "Amélie Dubois"}},
  };
  // One set serves all the cases, so a lookup that searched only the previous result would soon
  // find too little.
  ObjectRef contacts = Set("Contact");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(Lookup(contacts, c.field, c.text, c.mode), Variant(static_cast<int32_t>(c.contacts.size())));
    EXPECT_EQ(WalkText(contacts, 26), c.contacts);
  }
  Lookup(contacts, 25, "", 1);
  EXPECT_EQ(Call(contacts, "RecordCount"), Variant(int32_t{36})) << "an empty text begins every field";
}

TEST_F(ActRecordSetTest, LookupRefusesModesAndFieldsItDoesNotKnow) {
  ObjectRef contacts = Set("Contact");
  // Modes run from 0 to 2, so 3 is the first one refused.
  EXPECT_EQ(ErrorRaisedBy([&] { Lookup(contacts, 25, "acme", 3); }).number(), automation::vberr::kInvalidProcedureCall);
  EXPECT_EQ(ErrorRaisedBy([&] { Lookup(contacts, 99, "acme", 1); }).number(), automation::vberr::kInvalidProcedureCall);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(contacts, "Data", {Field(99)}); }).number(),
            automation::vberr::kInvalidProcedureCall);
}

TEST_F(ActRecordSetTest, EachLookupReplacesThePreviousOneAndStartsAtItsFirstRecord) {
  ObjectRef contacts = Set("Contact");
  Lookup(contacts, 25, "acme", 1);
  // Leaves the cursor on the third record, so the next lookup must reset it. No company beginning
  // with "baker" is among the "acme" matches, so finding one also proves that the search starts
  // from all contacts again.
  Call(contacts, "MoveLast");
  Lookup(contacts, 25, "baker", 1);
  // The component reads field 1 straight after the lookup, without MoveFirst.
  EXPECT_EQ(Call(contacts, "Data", {Field(26)}), Variant("Thomas Baker"));
  EXPECT_EQ(Call(contacts, "RecordCount"), Variant(int32_t{1}));
}

TEST_F(ActRecordSetTest, MovesPositionAndTheEndOfTheSet) {
  ObjectRef contacts = Set("Contact");
  Lookup(contacts, 25, "acme", 1);
  // Three contacts match, so positions run 1, 2, 3 and the place past the last record reports 0.
  EXPECT_EQ(Call(contacts, "Position"), Variant(int32_t{1}));
  Call(contacts, "MoveNext");
  EXPECT_EQ(Call(contacts, "Position"), Variant(int32_t{2}));
  Call(contacts, "MoveLast");
  EXPECT_EQ(Call(contacts, "Position"), Variant(int32_t{3}));
  // Standing on the last record is not yet the end; it takes one more MoveNext.
  EXPECT_EQ(Call(contacts, "IsEOF"), Variant(false));
  // The product walk's MoveLast then MoveNext ends the walk.
  Call(contacts, "MoveNext");
  EXPECT_EQ(Call(contacts, "IsEOF"), Variant(true));
  EXPECT_EQ(Call(contacts, "Position"), Variant(int32_t{0}));
  // Moving on from the end is allowed and changes nothing.
  Call(contacts, "MoveNext");
  EXPECT_EQ(Call(contacts, "IsEOF"), Variant(true));
  EXPECT_EQ(Call(contacts, "Data", {Field(1)}), Variant()) << "no current record reads as Empty";
  // The end is not final: MoveFirst brings the first match back without a new lookup.
  Call(contacts, "MoveFirst");
  EXPECT_EQ(Call(contacts, "Data", {Field(26)}), Variant("Alice Walker"));
}

TEST_F(ActRecordSetTest, ALookupThatFindsNothingLeavesAnEmptySet) {
  ObjectRef contacts = Set("Contact");
  EXPECT_EQ(Lookup(contacts, 26, "nobody of that name", 1), Variant(int32_t{0}));
  EXPECT_EQ(Call(contacts, "IsEOF"), Variant(true));
  // With no record to land on, MoveLast has to leave the set at its end, still at position 0 and
  // with Data reading as Empty.
  Call(contacts, "MoveLast");
  EXPECT_EQ(Call(contacts, "IsEOF"), Variant(true));
  EXPECT_EQ(Call(contacts, "Position"), Variant(int32_t{0}));
  EXPECT_EQ(Call(contacts, "Data", {Field(1)}), Variant());
}

TEST_F(ActRecordSetTest, FieldsKeepTheirTypes) {
  ObjectRef contacts = Set("Contact");
  Lookup(contacts, 26, "Willow", 1);
  // Replaces the lookup before it, so the reads below come from this exact match.
  Lookup(contacts, 26, "Tom Hughes", 0);
  EXPECT_EQ(Call(contacts, "Data", {Field(1)}), Variant(int32_t{36}));
  EXPECT_EQ(Call(contacts, "Data", {Field(25)}), Variant("Willow Creek Farm"));
  EXPECT_EQ(Call(contacts, "Data", {Field(35)}), Variant()) << "an empty field reads as Empty, not Null";
  EXPECT_EQ(Call(contacts, "Data", {Field(2)}).type(), VarType::kDate);

  ObjectRef sales = Set("Sales");
  Call(sales, "MoveFirst");
  EXPECT_EQ(Call(sales, "Data", {Field(31)}).type(), VarType::kDate);
  EXPECT_EQ(Call(sales, "Data", {Field(32)}).type(), VarType::kLong);
  EXPECT_EQ(Call(sales, "Data", {Field(33)}).type(), VarType::kDouble);
  EXPECT_EQ(Call(sales, "Data", {Field(26)}).type(), VarType::kString);
}

// What another program may have stored, and what Data hands out for it.
struct StoredCase {
  // Put into the UPDATE statement as it stands, so it must be a column of the sales table.
  const char* column;
  const char* stored;  // an SQL literal
  // The number under which Data reads that same column.
  int16_t field;
  // Compared with its type as well as its value, so a date handed out as text would fail.
  Variant expected;
};

TEST_F(ActRecordSetTest, DataReadsWhatAnotherProgramStoredByTheFieldsType) {
  // A date is accepted only if the calendar has it: 2000 is a leap year, being divisible by 400,
  // but 1900 is not, so '1900-02-29' comes back as the text it was, like 30 February, 31 April and
  // "soon". A whole number beyond the 32-bit limit of 2147483647, such as 3000000000, becomes a
  // Double. NULL reads as Empty, and a blob in a text field is read as characters.
  const StoredCase cases[] = {
      {"close_date", "'2024-02-29'", 35, Variant::Date(automation::MakeDate(2024, 2, 29))},
      {"close_date", "'2000-02-29'", 35, Variant::Date(automation::MakeDate(2000, 2, 29))},
      {"close_date", "'1900-02-29'", 35, Variant("1900-02-29")},
      {"close_date", "'2026-02-30'", 35, Variant("2026-02-30")},
      {"close_date", "'2026-04-31'", 35, Variant("2026-04-31")},
      {"close_date", "'2026-03-14 09:30:00'", 35, Variant::Date(automation::MakeDate(2026, 3, 14, 9, 30, 0))},
      {"close_date", "'3/14/2026'", 35, Variant::Date(automation::MakeDate(2026, 3, 14))},
      {"close_date", "'soon'", 35, Variant("soon")},
      {"units", "3000000000", 32, Variant(3000000000.0)},
      {"units", "NULL", 32, Variant()},
      {"unit_price", "2.5", 33, Variant(2.5)},
      {"details", "x'414243'", 36, Variant("ABC")},
      {"details", "''", 36, Variant("")},
  };
  // Case i is stored in sales record i + 1, all before the set first reads.
  {
    // The inner block closes this connection before the set is opened, so the set sees finished
    // rows.
    Connection writer(path_, Connection::Mode::kOpenExisting);
    for (size_t i = 0; i < std::size(cases); ++i) {
      writer.Execute(std::string("UPDATE sales SET ") + cases[i].column + " = " + cases[i].stored +
                     " WHERE record_id = " + std::to_string(i + 1));
    }
  }
  ObjectRef sales = Set("Sales");
  size_t checked = 0;
  for (Call(sales, "MoveFirst"); Call(sales, "IsEOF") == Variant(false); Call(sales, "MoveNext")) {
    const size_t record = static_cast<size_t>(Call(sales, "Data", {Field(1)}).ToLong());
    // The walk need not follow the record ids, so the id picks the case: record 1 takes cases[0],
    // and records past the last case keep their demo values and are skipped.
    if (record < 1 || record > std::size(cases)) continue;
    const StoredCase& stored = cases[record - 1];
    EXPECT_EQ(Call(sales, "Data", {Field(stored.field)}), stored.expected) << stored.column << " = " << stored.stored;
    ++checked;
  }
  // Without this count, a walk that met none of the changed records would pass.
  EXPECT_EQ(checked, std::size(cases));
}

// Each set and the field that holds its contact's unique ID.
struct ScopedSet {
  const char* member;
  int16_t contact_field;
};

TEST_F(ActRecordSetTest, ContactScopeNarrowsEachSetToThatContactsRecords) {
  for (const ScopedSet scoped : {ScopedSet{"Sales", 25}, ScopedSet{"NOTEHISTORY", 29}, ScopedSet{"Activity", 28}}) {
    SCOPED_TRACE(scoped.member);
    ObjectRef set = Set(scoped.member);
    // Taken before any scope is set, so the expected number comes from the data itself and not
    // from a figure fixed here.
    const std::vector<Variant> owners = Walk(set, scoped.contact_field);
    const int32_t all = Call(set, "RecordCount").ToLong();
    ASSERT_EQ(all, static_cast<int32_t>(owners.size()));
    const auto alice = std::count(owners.begin(), owners.end(), Variant(int32_t{1}));
    // With no record for contact 1, a scope that always gave an empty set would pass.
    ASSERT_GT(alice, 0);

    Variant contact("1");
    automation::Arguments arguments;
    arguments.Ref(contact);
    Call(set, "SetContactScope", arguments);
    EXPECT_EQ(Call(set, "RecordCount"), Variant(static_cast<int32_t>(alice)));
    const std::vector<Variant> scoped_owners = Walk(set, scoped.contact_field);
    // Each remaining record must belong to contact 1: if three remain, the walk must give 1, 1, 1.
    EXPECT_EQ(scoped_owners, std::vector<Variant>(static_cast<size_t>(alice), Variant(int32_t{1})));

    // Text that is no id empties the set without raising. It also replaces the scope on contact 1
    // instead of being ignored.
    Call(set, "SetContactScope", {Variant("not an id")});
    EXPECT_EQ(Call(set, "RecordCount"), Variant(int32_t{0}));
    EXPECT_EQ(Call(set, "IsEOF"), Variant(true));

    // Clearing the scope brings back the full count taken at the start.
    Call(set, "clearcontactscope");
    EXPECT_EQ(Call(set, "RecordCount"), Variant(all));
  }
}

TEST_F(ActRecordSetTest, ScopedRecordsComeInDateOrder) {
  ObjectRef notes = Set("NOTEHISTORY");
  Call(notes, "SetContactScope", {Variant("1")});
  // Lower than any date expected here, so the first comparison holds. An empty date counts as this
  // same value and may therefore stand only before the dated notes; equal dates may follow each
  // other.
  double previous = -1e9;
  for (const Variant& date : Walk(notes, 3)) {
    const double day = date.IsEmpty() ? -1e9 : date.ToDate();
    EXPECT_LE(previous, day);
    previous = day;
  }
}

TEST_F(ActRecordSetTest, SetScopeSelectsOneListOfTheProductList) {
  ObjectRef products = Set("ListTable");
  // The 15 entries are the 11 of list 1 and the 4 of list 2 checked below.
  EXPECT_EQ(Call(products, "RecordCount"), Variant(int32_t{15})) << "every list before a scope";
  Call(products, "setscope", {Variant(int16_t{1})});
  const std::vector<std::string> names = WalkText(products, 26);
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Widget A100"), 2) << "one product name twice";
  EXPECT_EQ(names.back(), "Crème Espresso Machine");
  // Both matches are the doubled name; the lookup must not merge them into one.
  EXPECT_EQ(Lookup(products, 26, "widget a100", 1), Variant(int32_t{2})) << "the lookup stays within the scope";
  // Selecting list 2 drops the list 1 scope and the lookup together; were the lookup kept, none of
  // these four names would match it.
  Call(products, "setscope", {Variant(int16_t{2})});
  EXPECT_EQ(WalkText(products, 26), (std::vector<std::string>{"Lead", "Qualified", "Proposal", "Negotiation"}))
      << "a new scope starts without the lookup";
}

// A list scope belongs to ListTable and a contact scope to the sets whose records have a contact,
// so each is refused by the other kind.
TEST_F(ActRecordSetTest, ScopesASetDoesNotTakeRaise) {
  EXPECT_EQ(ErrorRaisedBy([&] { Call(Set("Sales"), "setscope", {Variant(int16_t{1})}); }).number(),
            automation::vberr::kInvalidProcedureCall);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(Set("ListTable"), "SetContactScope", {Variant("1")}); }).number(),
            automation::vberr::kInvalidProcedureCall);
}

TEST_F(ActRecordSetTest, FieldsCatalogueGivesPositionsIdentifiersAndLabels) {
  ObjectRef fields = automation::CallObject(Set("Activity"), "Fields");
  // Positions therefore run from 1 to 30, and 0 and 31 below are the nearest ones outside.
  EXPECT_EQ(Call(fields, "Count"), Variant(int32_t{30}));
  // The activities report reads positions 2, 5, 6, 7, 10, 21, 25 and 29.
  const std::pair<int32_t, const char*> report_columns[] = {{2, "Date"},      {5, "Type"},      {6, "Priority"},
                                                            {7, "Regarding"}, {10, "Scheduled For"}, {21, "Cleared"},
                                                            {25, "Details"},  {29, "Cleared Date"}};
  for (const auto& [position, label] : report_columns) {
    Variant at(position);
    automation::Arguments arguments;
    arguments.Ref(at);
    // Positions and ids are different numbers: position 2 holds field 3. A label is thus reached
    // in two steps, from position to id and from id to label.
    const Variant id = Call(fields, "FieldIdAt", arguments);
    EXPECT_EQ(Call(fields, "Label", {id}), Variant(label)) << position;
  }
  EXPECT_EQ(Call(fields, "FieldIdAt", {Variant(int32_t{2})}), Variant(int16_t{3})) << "the date the range test reads";
  EXPECT_EQ(ErrorRaisedBy([&] { Call(fields, "FieldIdAt", {Variant(int32_t{0})}); }).number(),
            automation::vberr::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(fields, "FieldIdAt", {Variant(int32_t{31})}); }).number(),
            automation::vberr::kSubscriptOutOfRange);
  // Label takes an id, not a position, so an unknown one is an invalid argument and not a
  // subscript out of range.
  EXPECT_EQ(ErrorRaisedBy([&] { Call(fields, "Label", {Variant(int16_t{99})}); }).number(),
            automation::vberr::kInvalidProcedureCall);

  ObjectRef sales_fields = automation::CallObject(Set("Sales"), "Fields");
  EXPECT_EQ(Call(sales_fields, "Label", {Call(sales_fields, "FieldIdAt", {Variant(int32_t{7})})}), Variant("Sale Date"));
  ObjectRef note_fields = automation::CallObject(Set("NOTEHISTORY"), "Fields");
  EXPECT_EQ(Call(note_fields, "FieldIdAt", {Variant(int32_t{5})}), Variant(int16_t{25})) << "the history type";
}

TEST_F(ActRecordSetTest, TheDatabaseCatalogueRelabelsReordersAndLeavesOutFields) {
  {
    Connection connection(path_, Connection::Mode::kOpenExisting);
    // Three changes to the Sales fields: field 26 gets a new label, the field at position 1 goes,
    // and field 25 moves to stored position 100.
    connection.Execute(
        "UPDATE act_fields SET label = 'Item' WHERE record_set = 'Sales' AND field_id = 26;"
        "DELETE FROM act_fields WHERE record_set = 'Sales' AND position = 1;"
        "UPDATE act_fields SET position = 100 WHERE record_set = 'Sales' AND field_id = 25;");
  }
  ObjectRef fields = automation::CallObject(Set("Sales"), "Fields");
  // Stored positions give only the order, and the catalogue numbers the fields from 1 without
  // gaps. With the first one gone, field 28 moves up to 1, and field 25, stored at 100, comes out
  // as the last, 15.
  EXPECT_EQ(Call(fields, "Count"), Variant(int32_t{15}));
  EXPECT_EQ(Call(fields, "FieldIdAt", {Variant(int32_t{1})}), Variant(int16_t{28})) << "positions close up";
  EXPECT_EQ(Call(fields, "FieldIdAt", {Variant(int32_t{15})}), Variant(int16_t{25}));
  EXPECT_EQ(Call(fields, "Label", {Variant(int16_t{26})}), Variant("Item"));
  EXPECT_EQ(Call(fields, "Label", {Variant(int16_t{1})}), Variant("Sales ID")) << "a field left out keeps its label";
}

TEST_F(ActRecordSetTest, IsRecurringAnswersForTheCurrentActivityOnly) {
  ObjectRef activities = Set("Activity");
  int recurring = 0, total = 0;
  Call(activities, "MoveFirst");
  while (!Call(activities, "IsEOF").ToBoolean()) {
    const bool is_recurring = Call(activities, "IsRecurring").ToBoolean();
    // IsRecurring has to agree with field 36 on every activity; the fixed totals after the loop
    // make sure that both answers occur.
    EXPECT_EQ(is_recurring, Call(activities, "Data", {Field(36)}) == Variant(int32_t{1}));
    recurring += is_recurring;
    ++total;
    Call(activities, "MoveNext");
  }
  EXPECT_EQ(recurring, 4);
  EXPECT_EQ(total, 21);
  EXPECT_EQ(Call(activities, "IsRecurring"), Variant(false)) << "past the last activity";
  ObjectRef sales = Set("Sales");
  Call(sales, "MoveFirst");
  // A set of another kind answers False here and does not raise.
  EXPECT_EQ(Call(sales, "IsRecurring"), Variant(false));
}

}  // namespace
}  // namespace tw::platform::act
