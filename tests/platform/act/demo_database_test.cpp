/*
 * Creates demo, empty and large databases and reads them back, mostly through the same late-bound
 * sets a client uses. The demo data must be varied enough to show the features: special
 * characters, repeated companies, several years, and a wide range of record codes. A second
 * connection compares the tables with the field descriptions that the sets are built on. The
 * remaining tests cover creation itself: an existing file is never overwritten, an empty database
 * still opens, and a large one is repeatable from its seed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "automation/error.h"
#include "automation/vb_dates.h"
#include "platform/act/act_fixture.h"
#include "platform/act/act_schema.h"
#include "platform/act/large_database.h"
#include "platform/act/record_kinds.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;

class ActDemoDatabaseTest : public ActFixture {};

TEST_F(ActDemoDatabaseTest, HoldsWhatEveryFeatureNeedsToShow) {
  ObjectRef database = OpenDatabase(MakeDemo());
  const std::vector<std::string> companies = WalkText(SetOf(database, "Contact"), 25);
  EXPECT_GE(companies.size(), 30u);
  auto any_company = [&](auto predicate) { return std::any_of(companies.begin(), companies.end(), predicate); };
  EXPECT_TRUE(any_company([](const std::string& c) { return c.find('&') != std::string::npos; }));
  EXPECT_TRUE(any_company([](const std::string& c) { return c.find('\'') != std::string::npos; }));
  // 0xC3 is the first UTF-8 byte of the letters from À to ÿ; é, for example, is C3 A9.
  EXPECT_TRUE(any_company([](const std::string& c) { return c.find("\xC3") != std::string::npos; })) << "accents";
  // Counts contacts by company, since at least one company must have two or more of them.
  std::map<std::string, int> per_company;
  for (const std::string& company : companies) ++per_company[company];
  EXPECT_TRUE(std::any_of(per_company.begin(), per_company.end(), [](const auto& entry) { return entry.second >= 2; }));
  const std::vector<std::string> sites = WalkText(SetOf(database, "Contact"), 94);
  EXPECT_GE(std::count_if(sites.begin(), sites.end(), [](const std::string& s) { return !s.empty(); }), 30);

  std::set<int> years;
  for (const Variant& date : Walk(SetOf(database, "Sales"), 31)) years.insert(automation::SplitDate(date.ToDate()).year);
  EXPECT_GE(years.size(), 4u);

  std::set<int32_t> history_types;
  for (const Variant& type : Walk(SetOf(database, "NOTEHISTORY"), 25)) history_types.insert(type.ToLong());
  for (int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 50, 51, 52, 53, 54, 55, 56, 57,
                       58, 100, 101, 102}) {
    // A set holds a code once at most, so a count of 1 means the type occurs, however many records
    // have it.
    EXPECT_EQ(history_types.count(code), 1u) << "history type " << code;
  }

  ObjectRef activities = SetOf(database, "Activity");
  std::set<std::tuple<int32_t, int32_t, int32_t>> kinds;
  bool recurring = false;
  Call(activities, "MoveFirst");
  while (!Call(activities, "IsEOF").ToBoolean()) {
    // Reads from the record the set stands on, so the three codes and IsRecurring have to be
    // fetched before MoveNext.
    const auto code = [&](int16_t field) { return Call(activities, "Data", {Variant(field)}).ToLong(); };
    kinds.insert({code(25), code(26), code(41)});
    recurring = recurring || Call(activities, "IsRecurring").ToBoolean();
    Call(activities, "MoveNext");
  }
  // Three types, three priorities and two cleared states make 18 combinations, and the demo needs
  // an activity for each.
  for (int32_t type = 0; type < 3; ++type) {
    for (int32_t priority = 0; priority < 3; ++priority) {
      for (int32_t cleared = 0; cleared < 2; ++cleared) {
        EXPECT_EQ(kinds.count({type, priority, cleared}), 1u) << type << "/" << priority << "/" << cleared;
      }
    }
  }
  EXPECT_TRUE(recurring);
}

TEST_F(ActDemoDatabaseTest, EveryFieldOfEverySetHasItsColumnAndCatalogueRow) {
  const std::filesystem::path path = MakeDemo();
  Connection connection(path, Connection::Mode::kOpenExisting);
  for (SetName set : AllSets()) {
    const RecordKind& kind = KindOf(set);
    SCOPED_TRACE(std::string(kind.member));
    std::set<std::string> columns;
    auto table_info = connection.Cached("SELECT name FROM pragma_table_info(?1)");
    table_info->Bind(1, kind.table);
    while (table_info->Step()) columns.emplace(table_info->Text(0));
    std::set<int16_t> ids;
    for (const FieldSpec& field : kind.fields) {
      EXPECT_EQ(columns.count(std::string(field.column)), 1u) << field.column;
      EXPECT_TRUE(ids.insert(field.id).second) << "field " << field.id << " twice";
    }
    // The loop has shown that the fields' columns exist. With a column of its own for each field,
    // equal counts leave no column over.
    EXPECT_EQ(columns.size(), kind.fields.size()) << "a column no field reads";
    ObjectRef fields = automation::CallObject(SetOf(OpenDatabase(path), kind.member), "Fields");
    EXPECT_EQ(Call(fields, "Count"), Variant(static_cast<int32_t>(kind.fields.size())));
  }
}

// Both creators must raise before they write: the byte comparison would catch a change even if the
// file still opened.
TEST_F(ActDemoDatabaseTest, CreatingOverAnExistingFileLeavesItAlone) {
  const std::filesystem::path path = MakeDemo();
  const std::string before = tw::testing::ReadBytes(path);
  EXPECT_THROW(CreateDemoDatabase(path, DemoUsers::kMultiUser), automation::AutomationError);
  EXPECT_THROW(CreateDatabase(path, false), automation::AutomationError);
  EXPECT_EQ(tw::testing::ReadBytes(path), before);
}

TEST_F(ActDemoDatabaseTest, AnEmptyDatabaseOpensWithEmptySets) {
  // The folder "Sub" is not made here, so CreateDatabase has to make it.
  const std::filesystem::path path = folder_.path() / "Sub" / "Empty.dbf";
  CreateDatabase(path, false);
  ObjectRef database = OpenDatabase(path);
  for (SetName set : AllSets()) {
    ObjectRef records = SetOf(database, KindOf(set).member);
    EXPECT_EQ(Call(records, "RecordCount"), Variant(int32_t{0}));
    // True without a MoveFirst, so a loop that tests IsEOF first never reads a record.
    EXPECT_EQ(Call(records, "IsEOF"), Variant(true));
  }
}

TEST_F(ActDemoDatabaseTest, LargeDatabasesSpreadTheirRecordsOverTheContactsAlike) {
  const LargeDatabaseShape shape{40, 400, 200, 120, 10};
  const std::filesystem::path first = folder_.path() / "Large1.dbf", second = folder_.path() / "Large2.dbf";
  // Both files get the same shape and seed; the comparison at the end relies on that.
  CreateLargeDatabase(first, shape, 7);
  CreateLargeDatabase(second, shape, 7);
  ObjectRef database = OpenDatabase(first);
  EXPECT_EQ(Call(SetOf(database, "Contact"), "RecordCount"), Variant(int32_t{40}));
  EXPECT_EQ(Call(SetOf(database, "ListTable"), "RecordCount"), Variant(int32_t{10}));
  ObjectRef sales = SetOf(database, "Sales");
  Call(sales, "SetContactScope", {Variant("40")});
  // Ten sales for one of 40 contacts is the share expected when 400 are spread evenly.
  EXPECT_EQ(Call(sales, "RecordCount"), Variant(int32_t{10}));
  ObjectRef contacts = SetOf(database, "Contact");
  EXPECT_EQ(Call(contacts, "Lookup", {Variant(int16_t{25}), Variant("acme"), Variant(int16_t{1})}),
            Variant(int32_t{4}))
      << "four contacts a company";
  for (const auto& [set, field] : {std::pair{"Activity", 27}, std::pair{"Sales", 33}, std::pair{"NOTEHISTORY", 3}}) {
    const auto read = [&set = set, &field = field](const std::filesystem::path& path) {
      return WalkText(SetOf(OpenDatabase(path), set), static_cast<int16_t>(field));
    };
    // Compares the values read in record order, not the bytes of the files.
    EXPECT_EQ(read(first), read(second)) << set << ": same seed, same data";
  }
}

}  // namespace
}  // namespace tw::platform::act
