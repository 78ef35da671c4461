// OpenExchange_Calendar through the action object's late-bound surface,
// against the ADO stand-in over a mail folder of the test's own.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "component_settings.h"
#include "actions/smart_tag_action.h"
#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "component_globals.h"
#include "exchange/recording_ado.h"
#include "officelinks/exchange_inbox.h"
#include "platform/ado/sample_mailbox.h"
#include "platform/stand_ins.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::officelinks {
namespace {

using automation::ObjectRef;
using automation::Variant;
using exchange_testing::RecordAdoCalls;
using testing::ErrorRaisedBy;

// What gDbName held before the query: the demo's contact database.
constexpr const char* kEarlierDbName = "/srv/act/Demo.dbf";

// The connection string as the Connection reports it after opening: the string from
// ExchangeConnectionString, quoted as Extended Properties behind the provider's own settings. It
// differs from the string that was assigned, so a test can tell which of the two was stored.
std::string ReportedFor(const std::string& mailbox) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=C:\\WINDOWS\\TEMP\\;Mode=Share Deny None;"
         "Extended Properties=\"Exchange 4.0;MAPILEVEL=Mailbox - " + mailbox +
         "|;PROFILE=MS Exchange Settings;TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;\"";
}

// Gives each test a home folder of its own, in which the settings file and the mailbox are laid
// out before the query runs. The query and the checks of its results belong inside InApartment,
// since the values it changes exist on that thread.
class ExchangeInboxTest : public ::testing::Test {
 protected:
  ExchangeInboxTest() : home_(scratch_.path() / "home") { std::filesystem::create_directories(home_); }
  // InApartment points the component at this test's home, so the folder is cleared again before
  // the next test.
  ~ExchangeInboxTest() override { system::SetComponentFolder({}); }

  // Runs `body` on a fresh thread (the component's values are per thread)
  // with the stand-ins and the component installed in the home, a scripted
  // user interface and gDbName holding the earlier database. An error that
  // escapes the body fails the test on the caller's thread.
  template <typename Body>
  void InApartment(Body&& body) {
    // An exception that leaves a thread's function ends the whole process, so it is carried out
    // through this pointer and thrown again after the join. Joining at once also keeps the
    // captured references valid and makes the pointer readable without a lock.
    std::exception_ptr failure;
    std::thread([&] {
      try {
        // Comes before the body, which needs the ADO classes registered when the query creates
        // them.
        platform::RegisterStandIns(platform::StandInSettings{home_, false});
        system::SetComponentFolder(home_);
        automation::Apartment::Current().SetUserInterface(std::make_shared<automation::ScriptedUserInterface>());
        Globals().gDbName = kEarlierDbName;
        body();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
    if (failure) std::rethrow_exception(failure);
  }

  void WriteSettings(std::string_view text) const { testing::WriteBytes(home_ / kSettingsFileName, text); }
  void UsePatSmithsSampleMailbox() const {
    // The sample has a comment line, blanks around the equals sign and CRLF line ends, so each
    // test that uses it also checks that the settings reader accepts them.
    WriteSettings("; the mailbox the inbox query opens\r\nExchangeMailboxName = Pat Smith\r\n");
    platform::ado::CreateSampleMailbox(home_, "Pat Smith");
  }

  ObjectRef NewAction() const { return std::make_shared<actions::SmartTagActionMeridel>(home_); }
  // Calls the member by name through late binding, the way a script would, rather than through the
  // C++ class.
  static void RunQuery(const ObjectRef& action) { automation::Call(action, "OpenExchange_Calendar"); }

  static std::vector<std::string> EventKinds() {
    std::vector<std::string> kinds;
    for (const auto& event : automation::Apartment::Current().transcript().events()) kinds.push_back(event.kind);
    return kinds;
  }
  // The pointers refer to events in the transcript of the current thread's apartment, so they are
  // to be used inside the body that asked for them.
  static std::vector<const automation::TranscriptEvent*> FormsShown() {
    return automation::Apartment::Current().transcript().OfKind("form");
  }

  const std::filesystem::path& home() const { return home_; }

 private:
  // Declared before home_, whose initializer reads its path: members are constructed in the order
  // of declaration, whatever the constructor's list says.
  testing::ScratchFolder scratch_;
  std::filesystem::path home_;
};

TEST(ExchangeConnectionStringTest, IsTheSixPiecesWithNothingBetweenThem) {
  struct Case {
    const char* mailbox;
    const char* connection_string;
  };
  // The name is inserted exactly as given; the apostrophe and the comma in the second row are
  // neither quoted nor doubled.
  const Case cases[] = {
      {"Pat Smith",
       "Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith|;PROFILE=MS Exchange Settings;TABLETYPE=0;"
       "DATABASE=C:\\WINDOWS\\TEMP\\;"},
      {"O'Neill, Pat",
       "Exchange 4.0;MAPILEVEL=Mailbox - O'Neill, Pat|;PROFILE=MS Exchange Settings;TABLETYPE=0;"
       "DATABASE=C:\\WINDOWS\\TEMP\\;"},
      {"", "Exchange 4.0;MAPILEVEL=Mailbox - |;PROFILE=MS Exchange Settings;TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExchangeConnectionString(c.mailbox), c.connection_string) << c.mailbox;
}

TEST_F(ExchangeInboxTest, ReadsTheInboxStoresTheClosedConnectionsStringAndShowsForm1Modeless) {
  UsePatSmithsSampleMailbox();
  InApartment([&] {
    RunQuery(NewAction());
    // This is the string read back from the connection, with the provider's settings in front, and
    // not the one the query assigned.
    EXPECT_EQ(Globals().gDbName, ReportedFor("Pat Smith"));

    const std::vector<std::string> kinds = EventKinds();
    // Stops the test before the elements below are read from a list that is too short. Events
    // between the second and the last are left open, since showing the form adds a message box of
    // its own.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], "ado_connect");
    EXPECT_EQ(kinds[1], "ado_query");
    EXPECT_EQ(kinds.back(), "form") << "Form1 comes last, once the query is done";
    const auto forms = FormsShown();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(*forms[0]->Find("name"), Variant("Form1"));
    EXPECT_EQ(*forms[0]->Find("modal"), Variant(false));
    // Globals belong to the thread, so this has to be checked inside the body, before the thread
    // ends.
    EXPECT_NE(Globals().Form1, nullptr) << "the thread's one Form1 stays after the call";

    // Form1 opens the contact database named by gDbName, which is now the
    // Exchange connection: ACT! refuses it, so the tree stays empty.
    const auto boxes = automation::Apartment::Current().transcript().OfKind("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(*boxes[0]->Find("prompt"), Variant("Failed user validation process!!!"));
  });
}

TEST_F(ExchangeInboxTest, MakesExactlyTheQuerysLateBoundCallsInOrder) {
  UsePatSmithsSampleMailbox();
  InApartment([&] {
    // Recording has to start before the query runs, because creating the two objects is already
    // part of the expected list.
    const auto log = RecordAdoCalls();
    RunQuery(NewAction());
    // The suffixes are Visual Basic's type characters, & for Long and % for Integer, so the list
    // fixes the argument types as well as the values. It also fixes the order at the end: the
    // recordset is closed and released first, then the connection is closed, and its string is
    // read after that and before its release.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{
                  "create ADODB.Connection",
                  "create ADODB.Recordset",
                  "Connection.Provider=(\"Microsoft.JET.OLEDB.4.0\")",
                  "Connection.ConnectionString=(\"Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith|;"
                  "PROFILE=MS Exchange Settings;TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;\")",
                  "Connection.Open(\"\", \"\", \"\", -1&)",
                  "Recordset.Open(\"Select * from inbox\", <Connection>, 3&, 1&, -1&)",
                  "Recordset.MoveFirst()",
                  "Recordset.Fields()",
                  "Fields.Item(3%)",
                  "Field.Name()",
                  "Field.Value()",
                  "Recordset.Fields()",
                  "Fields.Item(10%)",
                  "Field.Name()",
                  "Field.Value()",
                  "Recordset.Close()",
                  "release Recordset",
                  "Connection.Close()",
                  "Connection.ConnectionString()",
                  "release Connection",
              }));
  });
}

TEST_F(ExchangeInboxTest, WithoutASettingsFileTheDefaultMailboxIsOpened) {
  // No settings file is written here, so the mailbox has to exist under the default name for the
  // query to find it.
  platform::ado::CreateSampleMailbox(home(), kDefaultExchangeMailboxName);
  InApartment([&] {
    RunQuery(NewAction());
    EXPECT_EQ(Globals().gDbName, ReportedFor(kDefaultExchangeMailboxName));
    EXPECT_EQ(FormsShown().size(), 1u);
  });
}

TEST_F(ExchangeInboxTest, ASecondQueryShowsTheSameForm1Again) {
  UsePatSmithsSampleMailbox();
  InApartment([&] {
    const ObjectRef action = NewAction();
    RunQuery(action);
    // Keeps the first form alive, so its address cannot be reused by a new one and equal pointers
    // do mean the same form.
    const std::shared_ptr<automation::Form> form = Globals().Form1;
    RunQuery(action);
    EXPECT_EQ(Globals().Form1, form);
    EXPECT_EQ(FormsShown().size(), 2u);
    // The second run builds its connection string from the settings again and does not start from
    // the string stored by the first.
    EXPECT_EQ(Globals().gDbName, ReportedFor("Pat Smith"));
  });
}

// A failing step ends the query with its error: gDbName keeps the earlier
// database and Form1 is not shown.
TEST_F(ExchangeInboxTest, AFailingAdoStepEndsTheQueryBeforeGDbNameOrForm1) {
  UsePatSmithsSampleMailbox();
  struct Case {
    const char* failing_call;
    int32_t number;
  };
  // Each text is the beginning of a log line and includes enough to pick one step.
  // "Connection.ConnectionString()" matches the final read but not the earlier assignment, which
  // is logged with "=(", and "Fields.Item(10%)" skips the lookup of field 3.
  const Case cases[] = {
      {"Connection.Open(", 3706},
      {"Recordset.Open(", -2147217865},
      {"Recordset.MoveFirst(", 3021},
      {"Fields.Item(10%)", 3265},  // a first row with fewer than eleven fields
      {"Field.Value(", 3021},
      {"Recordset.Close(", 3704},
      {"Connection.Close(", 3704},
      {"Connection.ConnectionString()", 3704},
  };
  for (const Case& c : cases) {
    // Every case gets a new thread, so gDbName and Form1 start over and nothing is left from the
    // case before.
    InApartment([&] {
      const std::string failing = c.failing_call;
      // Returning a number makes the call fail with it, and nullopt lets the call go on. The
      // return type is written out because the two return statements have different types.
      const auto log = RecordAdoCalls([&](const std::string& line) -> std::optional<int32_t> {
        // rfind with position 0 looks at the start of the line alone, which makes it a test for a
        // prefix.
        if (line.rfind(failing, 0) == 0) return c.number;
        return std::nullopt;
      });
      const automation::AutomationError error = ErrorRaisedBy([&] { RunQuery(NewAction()); });
      EXPECT_EQ(error.number(), c.number) << failing;
      EXPECT_EQ(Globals().gDbName, kEarlierDbName) << failing;
      EXPECT_TRUE(FormsShown().empty()) << failing;
      EXPECT_EQ(Globals().Form1, nullptr) << failing;
      // Releases follow as the error unwinds; no call does.
      std::vector<std::string> calls;
      for (const std::string& line : log->lines) {
        if (line.rfind("release ", 0) != 0) calls.push_back(line);
      }
      // The failing call is logged too, so it has to be the last one left after the releases are
      // filtered out. That rules out a Close or a further read made while the error is on its way
      // to the caller.
      EXPECT_EQ(calls.back().rfind(failing, 0), 0u) << "no call after the failing one: " << failing;
    });
  }
}

TEST_F(ExchangeInboxTest, FailuresOfTheMailboxItselfReachTheCaller) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& home)> arrange;
    int32_t number;
    std::string description_part;
  };
  // Mailboxes live under Mail in the component's home, one folder for each name; the cases below
  // build or omit parts of this folder.
  const std::filesystem::path mailbox = home() / "Mail" / "Pat Smith";
  const Case cases[] = {
      {"no mailbox folder", [](const std::filesystem::path&) {}, -2147467259, mailbox.string()},
      {"an empty inbox",
       [&](const std::filesystem::path&) {
         // Creates the three subfolders of a mail folder without a message in them. The inbox can
         // then be opened, but there is no first record to move to.
         for (const char* sub : {"cur", "new", "tmp"}) std::filesystem::create_directories(mailbox / "Inbox" / sub);
       },
       3021, "BOF or EOF"},
      {"a mailbox without an inbox",
       [&](const std::filesystem::path&) { std::filesystem::create_directories(mailbox / "Sent Items" / "cur"); },
       -2147217865, "'inbox'"},
      {"ADO not installed",
       [](const std::filesystem::path&) { automation::ClassRegistry::Instance().Unregister("ADODB.Connection"); },
       429, "ADODB.Connection"},
  };
  for (const Case& c : cases) {
    // The cases share one home, so a folder left by the case before would hide the missing mailbox
    // or inbox that the next one is about.
    std::filesystem::remove_all(home() / "Mail");
    WriteSettings("ExchangeMailboxName = Pat Smith\n");
    InApartment([&] {
      // Runs inside the apartment, after the ADO classes are registered. Unregistering the
      // connection class any earlier would be undone by that registration.
      c.arrange(home());
      const automation::AutomationError error = ErrorRaisedBy([&] { RunQuery(NewAction()); });
      EXPECT_EQ(error.number(), c.number) << c.name;
      // Checks a part of the description, so each case has to say what was missing: the folder's
      // path, the inbox or the class.
      EXPECT_NE(error.description().find(c.description_part), std::string::npos) << c.name << ": "
                                                                                  << error.description();
      EXPECT_EQ(Globals().gDbName, kEarlierDbName) << c.name;
      EXPECT_TRUE(FormsShown().empty()) << c.name;
    });
  }
}

TEST_F(ExchangeInboxTest, AMalformedSettingsFileIsNamedAndNothingIsOpened) {
  // The mailbox exists, so the error can come from the settings line alone, which has no equals
  // sign.
  platform::ado::CreateSampleMailbox(home(), "Pat Smith");
  WriteSettings("ExchangeMailboxName Pat Smith\n");
  InApartment([&] {
    const automation::AutomationError error = ErrorRaisedBy([&] { RunQuery(NewAction()); });
    EXPECT_EQ(error.number(), automation::vberr::kInvalidProcedureCall);
    EXPECT_NE(error.description().find(kSettingsFileName), std::string::npos) << error.description();
    // No connect event means the settings are read before a connection is opened; a bad file
    // neither falls back to the default mailbox nor opens one.
    EXPECT_TRUE(automation::Apartment::Current().transcript().OfKind("ado_connect").empty());
    EXPECT_EQ(Globals().gDbName, kEarlierDbName);
    EXPECT_TRUE(FormsShown().empty());
  });
}

}  // namespace
}  // namespace tw::officelinks
