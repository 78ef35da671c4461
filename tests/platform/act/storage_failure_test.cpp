// A database another program keeps locked, or whose file is damaged: every
// member that meets it says which file, what is wrong and what to do, and
// never offers to make a new database in place of one that exists.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "automation/error.h"
#include "platform/act/act_fixture.h"
#include "support/act_database_faults.h"

namespace tw::platform::act {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using tw::testing::ErrorRaisedBy;
using tw::testing::HeldLock;

// The two helpers serve the locked and the damaged cases alike: one makes a save that may fail,
// the other checks the message a user would get.
class ActStorageFailureTest : public ActFixture {
 protected:
  // Starts a sale of contact 1 in the database's Sales set and saves it;
  // the set, for reading Error and LastError.
  static ObjectRef SaveASale(const ObjectRef& database, std::string& saved) {
    ObjectRef sales = SetOf(database, "Sales");
    Call(sales, "Add");
    Call(sales, "Data", {Variant(int16_t{25}), Variant(int32_t{1})});
    // Update's text goes out through saved, because the caller needs both it and the set. A
    // refused save does not raise here, so callers must check Error.
    saved = Call(sales, "Update").ToString();
    return sales;
  }

  // The text must name the file, the fault and the remedy. It must also lack the advice and the
  // wording meant for a file that is missing or of another kind, since following that could
  // replace existing data.
  static void ExpectSaysWhatToDo(const std::string& text, const std::filesystem::path& database,
                                 const std::string& what_is_wrong, const std::string& what_to_do) {
    EXPECT_NE(text.find(database.string()), std::string::npos) << text;
    EXPECT_NE(text.find(what_is_wrong), std::string::npos) << text;
    EXPECT_NE(text.find(what_to_do), std::string::npos) << text;
    EXPECT_EQ(text.find("init --demo"), std::string::npos) << "never re-create a database that exists: " << text;
    EXPECT_EQ(text.find("not an ACT! database"), std::string::npos) << text;
  }
};

constexpr const char* kLocked = "is locked by another program";
constexpr const char* kTryAgain = "try again when that program has finished with it";

TEST_F(ActStorageFailureTest, ALockThatOutlastsTheWaitIsReportedAsALock) {
  const std::filesystem::path path = MakeDemo();
  // Declared outside the blocks so that it stays in force for all three locks below.
  tw::testing::ShortLockWait short_wait;
  {
    // With everything locked even opening fails, and as there is no set yet to carry Error, the
    // failure is raised.
    HeldLock lock(path, HeldLock::Kind::kAll);
    const automation::AutomationError error = ErrorRaisedBy([&] { OpenDatabase(path); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_EQ(error.source(), "ACTOLE");
    ExpectSaysWhatToDo(error.description(), path, kLocked, kTryAgain);
  }
  // Opened while no lock is held, so the failures below come from saving and reading and not from
  // opening.
  ObjectRef database = OpenDatabase(path);
  {
    // Only writing is blocked, so the sale can be prepared and the refusal shows in Error and
    // LastError.
    HeldLock lock(path, HeldLock::Kind::kWrites);
    std::string saved;
    ObjectRef sales = SaveASale(database, saved);
    EXPECT_EQ(saved, "");
    EXPECT_EQ(Call(sales, "Error"), Variant(true));
    const std::string reason = Call(sales, "LastError").ToString();
    EXPECT_TRUE(reason.starts_with("ACT! could not save the Sales record: ")) << reason;
    ExpectSaysWhatToDo(reason, path, kLocked, kTryAgain);
  }
  {
    // A lookup has to read the contacts, so under a full lock it raises, unlike the save above.
    HeldLock lock(path, HeldLock::Kind::kAll);
    const automation::AutomationError error =
        ErrorRaisedBy([&] { Call(SetOf(database, "Contact"), "Lookup", {Variant(int16_t{26}), Variant("a"), Variant(int16_t{1})}); });
    ExpectSaysWhatToDo(error.description(), path, kLocked, kTryAgain);
  }
}

TEST_F(ActStorageFailureTest, ALockReleasedWithinTheWaitCostsOnlyTheWait) {
  const std::filesystem::path path = MakeDemo();
  ObjectRef database = OpenDatabase(path);
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex; it tells the main thread that the database lock is really held.
  bool locked = false;
  std::thread other_program([&] {
    // Taken before the flag is set and held until the thread function ends, about 300 milliseconds
    // after the signal.
    HeldLock lock(path, HeldLock::Kind::kAll);
    {
      std::lock_guard<std::mutex> guard(mutex);
      locked = true;
    }
    changed.notify_one();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  {
    std::unique_lock<std::mutex> guard(mutex);
    // Testing the flag covers both a signal sent before this wait began and a wake-up without one.
    // Without the handshake the sale might be saved before the lock existed, and the test would
    // prove nothing.
    changed.wait(guard, [&] { return locked; });
  }
  std::string saved;
  // Runs into the lock and must wait inside the call until the other thread lets go.
  ObjectRef sales = SaveASale(database, saved);
  // A thread still joinable when destroyed ends the program, so this comes before the test can
  // finish.
  other_program.join();
  EXPECT_EQ(Call(sales, "Error"), Variant(false)) << Call(sales, "LastError").ToString();
  EXPECT_NE(saved, "");
}

TEST_F(ActStorageFailureTest, ADamagedFileIsNamedWithWhatToDo) {
  constexpr const char* kDamaged = "is damaged (database disk image is malformed)";
  constexpr const char* kRestore = "restore it from a backup copy";
  {
    SCOPED_TRACE("the marker table: Open fails");
    // Each block makes a database under its own file name, so the damage done in one does not
    // reach the next.
    const std::filesystem::path path = MakeDemo(DemoUsers::kSingleUser, "Marker.dbf");
    tw::testing::DamageTable(path, "act_database");
    const automation::AutomationError error = ErrorRaisedBy([&] { OpenDatabase(path); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    ExpectSaysWhatToDo(error.description(), path, kDamaged, kRestore);
  }
  {
    SCOPED_TRACE("the contacts: reading them fails");
    const std::filesystem::path path = MakeDemo(DemoUsers::kSingleUser, "Contacts.dbf");
    tw::testing::DamageTable(path, "contacts");
    // Opening the file and getting the set both succeed with damaged contacts; the fault only
    // shows at MoveFirst, which has to read them.
    ObjectRef contacts = SetOf(OpenDatabase(path), "Contact");
    const automation::AutomationError error = ErrorRaisedBy([&] { Call(contacts, "MoveFirst"); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_EQ(error.source(), "ACTOLE");
    ExpectSaysWhatToDo(error.description(), path, kDamaged, kRestore);
  }
  {
    SCOPED_TRACE("the users: logging on fails");
    // A database with several users is made here, since the damage must be met while checking a
    // logon.
    const std::filesystem::path path = MakeDemo(DemoUsers::kMultiUser, "Users.dbf");
    tw::testing::DamageTable(path, "users");
    // Opening does not touch the users table, so the error has to come from ValidateUser, as a
    // raised error and not as a refused logon.
    ObjectRef database = OpenDatabase(path);
    const automation::AutomationError error =
        ErrorRaisedBy([&] { Call(database, "ValidateUser", {Variant("Chris Morgan"), Variant("Morgan-Demo-1")}); });
    ExpectSaysWhatToDo(error.description(), path, kDamaged, kRestore);
  }
}

}  // namespace
}  // namespace tw::platform::act
