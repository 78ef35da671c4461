/*
 * Opens database files through the late-bound database object and checks who gets in and what is
 * said when they don't. Names that are no ACT! database raise an error that tells the user what to
 * do and masks passwords. An open database hands out record sets, which stop working when it is
 * closed. In a multi-user file the sets can be fetched at once, but their records stay locked
 * until ValidateUser accepts a name and password, and a refusal is reported through Error and
 * LastError, not raised. The last tests look below that, at the stored hashes and at the hashing
 * work a refusal costs.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "platform/act/act_errors.h"
#include "platform/act/act_schema.h"
#include "platform/act/password_hash.h"
#include "platform/act/sqlite_connection.h"
#include "platform/act/act_fixture.h"
#include "support/secret_spellings.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using tw::testing::ErrorRaisedBy;

class ActDatabaseOpenTest : public ActFixture {};

// One name to open and what its error has to contain. The name comes from a function because some
// cases must first put a file into the test's folder.
struct OpenCase {
  const char* what;
  std::function<std::string(const std::filesystem::path& folder)> name;  // makes the file, returns the name
  std::vector<std::string> says;
  std::string never_says;
};

TEST_F(ActDatabaseOpenTest, NamesThatAreNoActDatabaseRaiseSayingWhatToDo) {
  const std::vector<OpenCase> cases = {
      {"missing file", [](const auto& f) { return (f / "Nowhere.dbf").string(); },
       {"Nowhere.dbf was not found", "create one with tagwright init --demo"}, ""},
      {"text file",
       [](const auto& f) {
         // The file has the right extension, so it is the content that gets it refused.
         tw::testing::WriteBytes(f / "notes.dbf", "just some text, not a database");
         return (f / "notes.dbf").string();
       },
       {"notes.dbf is not an ACT! database; create one with tagwright init --demo"}, ""},
      {"SQLite without the marker",
       [](const auto& f) {
         // The connection is a temporary that ends with this statement, so the SQLite file is
         // complete and closed before the test tries to open it.
         Connection(f / "other.dbf", Connection::Mode::kCreate).Execute("CREATE TABLE t (x); INSERT INTO t VALUES (1)");
         return (f / "other.dbf").string();
       },
       {"other.dbf is not an ACT! database"}, ""},
      {"folder", [](const auto& f) { return f.string(); }, {"is not an ACT! database"}, ""},
      {"connection string", [](const auto&) { return std::string("DSN=Sales;UID=admin;PWD=s3cret;"); },
       {"ACT! needs a database file (.dbf)", "DSN=Sales;UID=admin;PWD=***;"}, "s3cret"},
      {"connection string, password key in other case",
       [](const auto&) { return std::string("Driver={SQLite3};Database=x; pwd=hunter2"); },
       {"pwd=***"}, "hunter2"},
      {"empty name", [](const auto&) { return std::string(); }, {"No ACT! database was named"}, ""},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.name(folder_.path());
    const automation::AutomationError error = ErrorRaisedBy([&] { OpenDatabase(name); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_EQ(error.source(), "ACTOLE");
    for (const std::string& part : c.says) EXPECT_NE(error.description().find(part), std::string::npos) << error.description();
    // Cases without a secret skip this check: searching for an empty string succeeds at position
    // 0, so the comparison with npos would fail.
    if (!c.never_says.empty()) {
      EXPECT_EQ(error.description().find(c.never_says), std::string::npos);
    }
  }
  // Holds for all the cases together: an open that fails leaves no act_open event.
  EXPECT_TRUE(transcript().OfKind("act_open").empty());
}

// The spellings and the test for a visible secret both come from the shared support code, so a new
// spelling added there is tried here as well.
TEST_F(ActDatabaseOpenTest, NoSpellingOfAPasswordShowsInTheError) {
  for (const std::string& name : tw::testing::SpelledSecretConnectionStrings()) {
    const automation::AutomationError error = ErrorRaisedBy([&] { OpenDatabase(name); });
    ASSERT_FALSE(tw::testing::ShowsSecret(error.description())) << name << "\n" << error.description();
  }
}

TEST_F(ActDatabaseOpenTest, OpenIsOpenCloseAndTheSetsOfAClosedDatabase) {
  const std::filesystem::path path = MakeDemo();
  ObjectRef database = OpenDatabase(path);
  EXPECT_EQ(Call(database, "IsOpen"), Variant(true));
  ASSERT_EQ(transcript().OfKind("act_open").size(), 1u);
  EXPECT_EQ(*transcript().OfKind("act_open")[0]->Find("database"), Variant(path.string()));
  EXPECT_EQ(*transcript().OfKind("act_open")[0]->Find("object"), Variant("ACTOLE.DATABASE"));

  // The second request differs in letter case and still gives the same object, so a position or
  // scope set through one reference is seen through the other.
  ObjectRef contacts = SetOf(database, "Contact");
  EXPECT_EQ(SetOf(database, "contact"), contacts) << "one set object per database and name";
  Call(database, "Close");
  EXPECT_EQ(Call(database, "IsOpen"), Variant(false));
  // The set object outlives Close but refuses to work, and asking the closed database for another
  // set raises too.
  const auto error = ErrorRaisedBy([&] { Call(contacts, "MoveFirst"); });
  EXPECT_NE(error.description().find("is closed"), std::string::npos) << error.description();
  EXPECT_EQ(ErrorRaisedBy([&] { SetOf(database, "Sales"); }).number(), automation::vberr::kAutomationError);
  Call(database, "Close");  // closing twice is harmless
}

TEST_F(ActDatabaseOpenTest, SingleUserDatabaseNeedsNoLogOn) {
  ObjectRef database = OpenDatabase(MakeDemo(DemoUsers::kSingleUser));
  EXPECT_EQ(Call(database, "IsMultiUser"), Variant(false));
  EXPECT_GT(Call(SetOf(database, "Contact"), "RecordCount").ToLong(), 0);
}

// Being let in is a state of the database, not of a set: the contacts object fetched before any
// log-on raises at first and works once ValidateUser has accepted the user.
TEST_F(ActDatabaseOpenTest, MultiUserDatabaseHandsOutRecordsOnlyToAValidatedUser) {
  ObjectRef database = OpenDatabase(MakeDemo(DemoUsers::kMultiUser));
  EXPECT_EQ(Call(database, "IsMultiUser"), Variant(true));
  ObjectRef contacts = SetOf(database, "Contact");
  EXPECT_NE(ErrorRaisedBy([&] { Call(contacts, "RecordCount"); }).description().find("ValidateUser"),
            std::string::npos);

  Variant user("Chris Morgan"), wrong("Morgan-Demo-2");
  automation::Arguments wrong_arguments;
  wrong_arguments.Ref(user).Ref(wrong);
  Call(database, "ValidateUser", wrong_arguments);  // does not raise
  EXPECT_EQ(Call(database, "Error"), Variant(true));
  EXPECT_NE(Call(database, "LastError").ToString().find("not valid"), std::string::npos);
  // The failed attempt has not unlocked anything.
  EXPECT_THROW(Call(contacts, "RecordCount"), automation::AutomationError);

  Call(database, "ValidateUser", {Variant("chris morgan"), Variant("Morgan-Demo-1")});
  EXPECT_EQ(Call(database, "Error"), Variant(false)) << "user names ignore letter case";
  EXPECT_EQ(Call(contacts, "RecordCount").ToLong(), 36);

  // An unknown name sets Error again, although the attempt before it succeeded.
  Call(database, "ValidateUser", {Variant("Nobody"), Variant("Morgan-Demo-1")});
  EXPECT_EQ(Call(database, "Error"), Variant(true));

  const auto validations = transcript().OfKind("act_validate");
  ASSERT_EQ(validations.size(), 3u);
  EXPECT_EQ(*validations[0]->Find("user"), Variant("Chris Morgan"));
  EXPECT_EQ(*validations[0]->Find("ok"), Variant(false));
  EXPECT_EQ(*validations[1]->Find("ok"), Variant(true));
  // "Morgan-Demo" begins both the right and the wrong password, so one search over the text fields
  // of the recorded events covers the two.
  for (const auto& event : transcript().events()) {
    for (const auto& [name, value] : event.fields) {
      if (value.IsString()) {
        EXPECT_EQ(value.StringRef().find("Morgan-Demo"), std::string::npos) << event.kind;
      }
    }
  }
}

TEST_F(ActDatabaseOpenTest, UsersKeepOnlySaltedHashesOfTheirPasswords) {
  const std::filesystem::path path = folder_.path() / "Team.dbf";
  CreateDatabase(path, true);
  AddUser(path, "Ada", "correct horse battery staple");
  AddUser(path, "Bea", "correct horse battery staple");
  // The refused "ada" adds no row, which is why two hashes are expected below.
  EXPECT_THROW(AddUser(path, "ada", "other"), automation::AutomationError) << "names are unique, ignoring case";

  // Searches the raw bytes of the file, so a password left in any table or page as plain text
  // would be found.
  EXPECT_EQ(tw::testing::ReadBytes(path).find("correct horse"), std::string::npos);
  Connection connection(path, Connection::Mode::kOpenExisting);
  std::vector<std::string> hashes;
  auto select = connection.Cached("SELECT password_hash FROM users ORDER BY name");
  while (select->Step()) hashes.emplace_back(select->Text(0));
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_TRUE(hashes[0].starts_with("$pbkdf2-sha256$i=")) << hashes[0];
  EXPECT_NE(hashes[0], hashes[1]) << "the same password, salted differently";

  ObjectRef database = OpenDatabase(path);
  Call(database, "ValidateUser", {Variant("Bea"), Variant("correct horse battery staple")});
  EXPECT_EQ(Call(database, "Error"), Variant(false));
}

// Whether a name is known must not show in how long a refusal takes: a
// wrong password for a known user and any password for an unknown one cost
// the same PBKDF2 work, whatever iteration count the database's users have.
TEST_F(ActDatabaseOpenTest, AnUnknownUserCostsTheSameWorkAsAKnownUsersWrongPassword) {
  for (const int iterations : {10000, 3000}) {
    SCOPED_TRACE(iterations);
    // The iteration count is part of the file name because creating a database over an existing
    // file raises.
    const std::filesystem::path path = MakeDemo(DemoUsers::kMultiUser, "Team" + std::to_string(iterations) + ".dbf");
    {
      // The block closes this connection before the database is opened. The new hash goes into
      // every user's row, so the whole file has one iteration count.
      Connection connection(path, Connection::Mode::kOpenExisting);
      auto update = connection.Cached("UPDATE users SET password_hash = ?1");
      update->Bind(1, HashPassword("Morgan-Demo-1", iterations)).Step();
    }
    ObjectRef database = OpenDatabase(path);
    // Reads the running count of PBKDF2 iterations before and after one refused log-on; the
    // difference is the work of that attempt, without the hashing done during setup.
    const auto work_of = [&](const char* user) {
      const uint64_t before = PasswordIterationsComputed();
      Call(database, "ValidateUser", {Variant(user), Variant("not the password")});
      EXPECT_EQ(Call(database, "Error"), Variant(true)) << user;
      return PasswordIterationsComputed() - before;
    };
    const uint64_t known = work_of("Chris Morgan");
    EXPECT_EQ(known, static_cast<uint64_t>(iterations));
    // In the second round both figures must be 3000. A fixed amount of work for unknown names
    // could match one of the two rounds but not both.
    EXPECT_EQ(work_of("Nobody Known"), known);
    EXPECT_EQ(work_of("Nobody Known"), known) << "the second time too";
  }
}

}  // namespace
}  // namespace tw::platform::act
