// ADODB.Connection and ADODB.Recordset over Maildir folders, as a client
// reaches them by late-bound calls.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "automation/error.h"
#include "automation/vb_dates.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/sample_mailbox.h"
#include "platform/ado/ado_fixture.h"

namespace tw::platform::ado {
namespace {

using automation::Call;
using automation::CallObject;
using automation::MakeDate;
using automation::ObjectRef;
using automation::Variant;
using testing::ErrorRaisedBy;

// Drives ADODB.Connection and ADODB.Recordset by member name, from a mail folder on disk to the
// column values, state changes and error numbers a client sees. Tests lay out Maildir folders
// under the fixture's home(), open a connection on a mailbox, open a recordset on it and read
// fields at the current row. This fixture starts from the four-message sample mailbox, while tests
// on plain AdoTest build the folders they need. Opened connections and queries also leave events
// in the current apartment's transcript, which two tests inspect.
class SampleInboxTest : public AdoTest {
 protected:
  // Runs again for each test, as googletest builds a new fixture object every time; the base part
  // is complete by then, so home() can be used.
  SampleInboxTest() { CreateSampleMailbox(home(), "Pat Smith"); }
};

TEST_F(SampleInboxTest, HasTheExchangeDriversColumnsInOrder) {
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Pat Smith")));
  const ObjectRef fields = CallObject(recordset, "Fields");
  ASSERT_EQ(Call(fields, "Count"), Variant(int32_t{20}));
  std::vector<std::string> names;
  std::vector<int32_t> types;
  for (int16_t i = 0; i < 20; ++i) {
    names.push_back(Call(FieldAt(recordset, i), "Name").ToString());
    types.push_back(Call(FieldAt(recordset, i), "Type").ToLong());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Importance", "Icon", "Priority", "Subject", "From", "Message To Me",
                                             "Message CC to Me", "Sender Name", "CC", "To", "Received",
                                             "Message Size", "Contents", "Created", "Modified", "Subject Prefix",
                                             "Normalized Subject", "Has Attachments", "Object Type",
                                             "Content Unread"}));
  // Types match the names by position: 7 at Received, Created and Modified, 11 at the four yes/no
  // columns, and 203 at Contents alone. A client can read columns by number, so inserting one in
  // the middle would break it, as it would the tests here that take Subject from index 3.
  EXPECT_EQ(types, (std::vector<int32_t>{3, 202, 3, 202, 202, 11, 11, 202, 202, 202, 7, 3, 203, 7, 7, 202, 202, 11,
                                         3, 11}));
}

TEST_F(SampleInboxTest, RowsComeOldestFirstWithDecodedTexts) {
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Pat Smith")));
  EXPECT_EQ(Call(recordset, "RecordCount"), Variant(int32_t{4}));
  EXPECT_EQ(Call(recordset, "BOF"), Variant(false));

  // The plain welcome message, unread in "new".
  EXPECT_EQ(ValueAt(recordset, "Subject"), Variant("Welcome to the Korvane product list"));
  EXPECT_EQ(ValueAt(recordset, "From"), Variant("Korvane Sales"));
  EXPECT_EQ(ValueAt(recordset, "To"), Variant("Pat Smith"));
  // A missing field reads as Null, not as an empty string; Subject Prefix below does the same.
  EXPECT_EQ(ValueAt(recordset, "CC"), Variant::Null());
  EXPECT_EQ(ValueAt(recordset, "Message To Me"), Variant(true));
  EXPECT_EQ(ValueAt(recordset, "Received"), Variant::Date(MakeDate(2026, 1, 5, 9, 14, 7)));
  // Five seconds before Received, so a mix-up of the two columns would show.
  EXPECT_EQ(ValueAt(recordset, "Created"), Variant::Date(MakeDate(2026, 1, 5, 9, 14, 2)));
  EXPECT_EQ(ValueAt(recordset, "Modified"), Variant::Date(MakeDate(2026, 1, 5, 9, 14, 7)))
      << "the sample's file time is its received time";
  EXPECT_EQ(ValueAt(recordset, "Content Unread"), Variant(true));
  EXPECT_EQ(ValueAt(recordset, "Has Attachments"), Variant(false));
  EXPECT_EQ(ValueAt(recordset, "Importance"), Variant(int32_t{1}));
  EXPECT_EQ(ValueAt(recordset, "Object Type"), Variant(int32_t{5}));
  EXPECT_EQ(ValueAt(recordset, "Subject Prefix"), Variant::Null());
  EXPECT_EQ(ValueAt(recordset, "Contents").ToString().substr(0, 8), "Hello,\r\n");
  EXPECT_GT(ValueAt(recordset, "Message Size").ToLong(), 400);

  // Encoded subject and sender, quoted-printable UTF-8 body, already read.
  Call(recordset, "MoveNext");
  EXPECT_EQ(ValueAt(recordset, "Subject"), Variant("Angebot f\xC3\xBCr M\xC3\xBCller Maschinenbau"));
  EXPECT_EQ(ValueAt(recordset, "From"), Variant("J\xC3\xBCrgen M\xC3\xBCller"));
  EXPECT_EQ(ValueAt(recordset, "Sender Name"), Variant("J\xC3\xBCrgen M\xC3\xBCller"));
  EXPECT_EQ(ValueAt(recordset, "CC"), Variant("Einkauf"));
  EXPECT_EQ(ValueAt(recordset, "Received"), Variant::Date(MakeDate(2026, 1, 6, 13, 30, 0))) << "in UTC";
  EXPECT_EQ(ValueAt(recordset, "Content Unread"), Variant(false));
  EXPECT_NE(ValueAt(recordset, "Contents").ToString().find("M\xC3\xBCnchen"), std::string::npos);

  // A reply with an attachment and high importance.
  Call(recordset, "MoveNext");
  EXPECT_EQ(ValueAt(recordset, "From"), Variant("Smith, Pat"));
  EXPECT_EQ(ValueAt(recordset, "Subject Prefix"), Variant("RE: "));
  EXPECT_EQ(ValueAt(recordset, "Normalized Subject"), Variant("Quote Q-1042 for Acme Ltd"));
  EXPECT_EQ(ValueAt(recordset, "Has Attachments"), Variant(true));
  EXPECT_EQ(ValueAt(recordset, "Importance"), Variant(int32_t{2}));
  EXPECT_EQ(ValueAt(recordset, "Priority"), Variant(int32_t{1}));
  EXPECT_EQ(ValueAt(recordset, "Contents").ToString().find("quote-1042"), std::string::npos)
      << "the attachment is not part of the text";

  // Plain and HTML alternatives: the plain one.
  Call(recordset, "MoveNext");
  EXPECT_EQ(ValueAt(recordset, "Contents"), Variant("Your order NW-2210 (3 items) ships on Monday.\r\n"));

  // The fourth move leaves the last of four rows; it is allowed and sets EOF. Reading a value or
  // moving on from there raises an error, yet the recordset stays usable and MoveFirst brings it
  // back to a row.
  Call(recordset, "MoveNext");
  EXPECT_EQ(Call(recordset, "EOF"), Variant(true));
  EXPECT_EQ(ErrorRaisedBy([&] { ValueAt(recordset, "Subject"); }).number(), aderr::kNoCurrentRecord);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(recordset, "MoveNext"); }).number(), aderr::kNoCurrentRecord);
  Call(recordset, "MoveFirst");
  EXPECT_EQ(ValueAt(recordset, "Subject"), Variant("Welcome to the Korvane product list"));
  Call(recordset, "MoveLast");
  EXPECT_EQ(ValueAt(recordset, "Subject"), Variant("Order confirmation NW-2210"));
}

TEST_F(SampleInboxTest, AFieldFollowsTheCurrentRowAndFieldsTakesAnIndex) {
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Pat Smith")));
  // Taken before the move and used after it: a field object stands for a column and looks up the
  // current row when Value is read.
  const ObjectRef subject = FieldAt(recordset, 3);
  const Variant first = Call(subject, "Value");
  Call(recordset, "MoveNext");
  EXPECT_NE(Call(subject, "Value"), first);
  // Fields accepts an argument directly, either a position or a name without regard to case.
  EXPECT_EQ(Call(CallObject(recordset, "Fields", {int16_t{3}}), "Name"), Variant("Subject"));
  EXPECT_EQ(Call(CallObject(recordset, "Fields", {"received"}), "Name"), Variant("Received"));
  // The columns are read-only, so assigning to Value is refused.
  EXPECT_EQ(ErrorRaisedBy([&] { automation::Put(subject, "Value", "changed"); }).number(), 3251);
}

TEST_F(SampleInboxTest, ConnectionReportsItsExpandedStringAndKeepsItAfterClose) {
  const ObjectRef connection = NewConnection();
  // The capital JET is accepted, and after Open the Provider property reads back in the usual
  // spelling.
  automation::Put(connection, "Provider", "Microsoft.JET.OLEDB.4.0");
  automation::Put(connection, "ConnectionString", ExchangeString("Pat Smith"));
  EXPECT_EQ(Call(connection, "ConnectionString"), Variant(ExchangeString("Pat Smith")));
  EXPECT_EQ(Call(connection, "State"), Variant(int32_t{0}));
  // The empty first argument does not replace the connection string set above.
  Call(connection, "Open", {"", "", "", int32_t{-1}});
  EXPECT_EQ(Call(connection, "State"), Variant(int32_t{1}));
  // Data Source takes its path from the DATABASE piece inside the driver's string, which itself is
  // carried whole in Extended Properties.
  const std::string reported =
      "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=C:\\WINDOWS\\TEMP\\;Mode=Share Deny None;"
      "Extended Properties=\"" + ExchangeString("Pat Smith") + "\"";
  EXPECT_EQ(Call(connection, "ConnectionString"), Variant(reported));
  EXPECT_EQ(Call(connection, "Provider"), Variant("Microsoft.Jet.OLEDB.4.0"));
  Call(connection, "Close");
  EXPECT_EQ(Call(connection, "State"), Variant(int32_t{0}));
  EXPECT_EQ(Call(connection, "ConnectionString"), Variant(reported));

  // The reported string opens the same mailbox again, on a new connection too.
  Call(connection, "Open");
  Call(connection, "Close");
  const ObjectRef again = NewConnection();
  // No Provider is set on this connection; the Provider piece of the reported string supplies it.
  // Without either, Open fails, as ConnectionErrors shows.
  Call(again, "Open", {reported});
  EXPECT_EQ(Call(OpenRecordset(again), "RecordCount"), Variant(int32_t{4}));
}

TEST_F(SampleInboxTest, TheTranscriptRecordsTheLogOnAndTheQuery) {
  const ObjectRef connection = NewConnection();
  automation::Put(connection, "Provider", "Microsoft.Jet.OLEDB.4.0");
  // Open takes the connection string, a user name, a password and options; the password is passed
  // so that its absence from the transcript can be checked.
  Call(connection, "Open", {ExchangeString("Pat Smith"), "pat", "secret-password", int32_t{-1}});
  OpenRecordset(connection);
  const auto& transcript = automation::Apartment::Current().transcript();
  ASSERT_EQ(transcript.events().size(), 2u);
  const auto& connect = transcript.events()[0];
  EXPECT_EQ(connect.kind, "ado_connect");
  // The mailbox field holds the store name with its prefix, while folder below holds the path on
  // disk it was resolved to.
  EXPECT_EQ(*connect.Find("mailbox"), Variant("Mailbox - Pat Smith"));
  EXPECT_EQ(*connect.Find("profile"), Variant("MS Exchange Settings"));
  EXPECT_EQ(*connect.Find("folder"), Variant((home() / "Mail" / "Pat Smith").string()));
  // Goes through whatever fields the event has, so one added later is checked for the password
  // too.
  for (const auto& [name, value] : connect.fields) {
    EXPECT_EQ(value.ToString().find("secret-password"), std::string::npos) << name;
  }
  const auto& query = transcript.events()[1];
  EXPECT_EQ(query.kind, "ado_query");
  EXPECT_EQ(*query.Find("source"), Variant("Select * from inbox"));
  EXPECT_EQ(*query.Find("folder"), Variant(Inbox("Pat Smith").string()));
  EXPECT_EQ(*query.Find("rows"), Variant(int32_t{4}));
}

TEST_F(SampleInboxTest, SampleMessagesAreReplacedAndOtherMessagesStay) {
  Deliver(Inbox("Pat Smith"), "1800000000.own.host", "Subject: mine\r\n\r\nkept\r\n");
  CreateSampleMailbox(home(), "Pat Smith");
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Pat Smith")));
  // Four samples plus the delivered message. The constructor had already created the samples once,
  // so adding instead of replacing would give nine.
  EXPECT_EQ(Call(recordset, "RecordCount"), Variant(int32_t{5}));
  EXPECT_EQ(ErrorRaisedBy([&] { CreateSampleMailbox(home(), "../outside"); }).number(),
            automation::vberr::kInvalidProcedureCall);
  // Going up from the Mail folder would lead to this path, so the name must be refused before a
  // folder is made.
  EXPECT_FALSE(std::filesystem::exists(home() / "outside"));
}

TEST_F(AdoTest, OrderFlagsAndWhatIsLeftOut) {
  const std::filesystem::path inbox = Inbox("Jo");
  MakeMaildir(inbox);
  // The last argument holds Maildir flags: S for seen, R for replied, T for trashed. Content
  // Unread follows from the absence of S.
  Deliver(inbox, "3", "Received: by x; 3 Mar 2026 10:00:00 +0000\r\nSubject: third\r\n\r\n", "S");
  Deliver(inbox, "1", "Received: by x; 1 Mar 2026 10:00:00 +0000\r\nSubject: first\r\n\r\n");
  // Without a Received field the Date field orders the message.
  Deliver(inbox, "2", "Date: Mon, 2 Mar 2026 10:00:00 +0000\r\nSubject: second\r\n\r\n", "RS");
  // Without either, the file's time does.
  const std::filesystem::path undated = Deliver(inbox, "4", "Subject: fourth\r\n\r\n", "");
  const std::chrono::sys_seconds march_4{std::chrono::sys_days(std::chrono::year(2026) / 3 / 4)};
  // Setting the file time puts the undated message on a known day; left alone it would carry the
  // time of the test run.
  std::filesystem::last_write_time(undated, std::chrono::file_clock::from_sys(march_4));
  // Trashed mail is left out although it still lies in the folder and has the newest date.
  Deliver(inbox, "5", "Received: by x; 5 Mar 2026 10:00:00 +0000\r\nSubject: trashed\r\n\r\n", "ST");
  testing::WriteBytes(inbox / "cur" / ".hidden", "Subject: hidden\r\n\r\n");
  // Maildir uses tmp for files still being written, so they are not listed.
  testing::WriteBytes(inbox / "tmp" / "6", "Subject: being delivered\r\n\r\n");
  testing::WriteBytes(home() / "elsewhere.eml", "Subject: linked\r\n\r\n");
  // The link points to a message outside the mailbox; it is skipped rather than followed, which
  // keeps reading inside the folder.
  std::filesystem::create_symlink(home() / "elsewhere.eml", inbox / "new" / "7");

  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Jo")));
  std::vector<std::string> subjects;
  std::vector<bool> unread;
  for (; !Call(recordset, "EOF").ToBoolean(); Call(recordset, "MoveNext")) {
    subjects.push_back(ValueAt(recordset, "Subject").ToString());
    unread.push_back(ValueAt(recordset, "Content Unread").ToBoolean());
  }
  EXPECT_EQ(subjects, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_EQ(unread, (std::vector<bool>{true, false, false, true}));
  Call(recordset, "MoveLast");
  EXPECT_EQ(ValueAt(recordset, "Received"), Variant::Date(MakeDate(2026, 3, 4)));
}

TEST_F(AdoTest, FieldsAMessageLacksAreNull) {
  MakeMaildir(Inbox("Jo"));
  // One field that no column uses and an empty body, so the text columns have nothing to show.
  Deliver(Inbox("Jo"), "1", "X-Nothing: here\r\n\r\n");
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Jo")));
  for (const char* name : {"Subject", "From", "Sender Name", "CC", "To", "Contents", "Subject Prefix",
                           "Normalized Subject"}) {
    EXPECT_EQ(ValueAt(recordset, name), Variant::Null()) << name;
  }
  // Yes/no columns answer false rather than Null, and Received still has a date, since the file's
  // time stands in for the missing fields.
  EXPECT_EQ(ValueAt(recordset, "Message To Me"), Variant(false));
  EXPECT_EQ(ValueAt(recordset, "Received").type(), automation::VarType::kDate);
}

TEST_F(AdoTest, FoldersAreFoundByPathAndNameWithoutRegardToCase) {
  MakeMaildir(MailRoot(home()) / "pat smith" / "Inbox" / "Projects");
  MakeMaildir(MailRoot(home()) / "pat smith" / "Sent Items");
  Deliver(MailRoot(home()) / "pat smith" / "Inbox" / "Projects", "1", "Subject: nested\r\n\r\n");
  // The path after the bar moves the starting folder, so the table projects is sought inside
  // Inbox. Brackets around the name and a closing semicolon are accepted.
  const ObjectRef nested = OpenConnection(ExchangeString("Pat Smith", "Inbox\\"));
  EXPECT_EQ(ValueAt(OpenRecordset(nested, "SELECT * FROM [projects];"), "Subject"), Variant("nested"));

  const ObjectRef top = OpenConnection(ExchangeString("PAT SMITH"));
  // A line break serves as a blank in the query. The count of 0 shows the folder was found, since
  // a missing one raises an error.
  EXPECT_EQ(Call(OpenRecordset(top, "select *\n from [Sent Items]"), "RecordCount"), Variant(int32_t{0}));
  // adCmdTable: the source is the folder's name itself.
  const ObjectRef by_name = automation::CreateObject("ADODB.Recordset");
  // The arguments after the connection are cursor type, lock type and the kind of command. The
  // folder name is not parsed as a query, so its blank needs no brackets.
  Call(by_name, "Open", {"Sent Items", top, int32_t{3}, int32_t{1}, int32_t{2}});
  EXPECT_EQ(Call(by_name, "RecordCount"), Variant(int32_t{0}));
}

TEST_F(AdoTest, AnEmptyInboxHasNoFirstRow) {
  MakeMaildir(Inbox("Jo"));
  const ObjectRef recordset = OpenRecordset(OpenConnection(ExchangeString("Jo")));
  EXPECT_EQ(Call(recordset, "RecordCount"), Variant(int32_t{0}));
  // With no rows both ends are reached at once, which is how a client recognises an empty
  // recordset.
  EXPECT_EQ(Call(recordset, "BOF"), Variant(true));
  EXPECT_EQ(Call(recordset, "EOF"), Variant(true));
  const automation::AutomationError error = ErrorRaisedBy([&] { Call(recordset, "MoveFirst"); });
  EXPECT_EQ(error.number(), 3021);
  EXPECT_EQ(error.source(), "ADODB.Recordset");
  EXPECT_EQ(error.description(),
            "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
            "current record.");
  EXPECT_EQ(Call(FieldAt(recordset, 3), "Name"), Variant("Subject")) << "the columns are there without rows";
  EXPECT_EQ(ErrorRaisedBy([&] { Call(FieldAt(recordset, 3), "Value"); }).number(), 3021);
}

TEST_F(AdoTest, ConnectionErrors) {
  MakeMaildir(Inbox("Jo"));
  struct Case {
    const char* provider;  // nullptr: left as ADO sets it
    std::string connection_string;
    int32_t number;
    const char* source;
    std::string description_part;
  };
  // ADODB.Connection reports a provider it cannot find and the Jet provider reports what goes
  // wrong after that, so number and source change together. With no provider set, ADO's ODBC
  // default, MSDASQL, is assumed. A mailbox name that holds a path is refused for its form, before
  // the question of whether such a folder exists.
  const Case cases[] = {
      {nullptr, ExchangeString("Jo"), 3706, "ADODB.Connection", "MSDASQL.1"},
      {"SQLOLEDB", ExchangeString("Jo"), 3706, "ADODB.Connection", "Provider cannot be found"},
      {"Microsoft.Jet.OLEDB.4.0", ExchangeString("Nobody"), aderr::kProviderFailure, kJetSource,
       (MailRoot(home()) / "Nobody").string()},
      {"Microsoft.Jet.OLEDB.4.0", ExchangeString("Nobody"), aderr::kProviderFailure, kJetSource,
       "tagwright init --demo"},
      {"Microsoft.Jet.OLEDB.4.0", ExchangeString("../Jo"), aderr::kProviderFailure, kJetSource,
       "cannot be a folder name"},
      {"Microsoft.Jet.OLEDB.4.0", ExchangeString(".."), aderr::kProviderFailure, kJetSource,
       "cannot be a folder name"},
      {"Microsoft.Jet.OLEDB.4.0", "Excel 8.0;", aderr::kProviderFailure, kJetSource, "installable ISAM"},
  };
  for (const Case& c : cases) {
    const ObjectRef connection = NewConnection();
    if (c.provider) automation::Put(connection, "Provider", c.provider);
    automation::Put(connection, "ConnectionString", c.connection_string);
    const automation::AutomationError error = ErrorRaisedBy([&] { Call(connection, "Open"); });
    EXPECT_EQ(error.number(), c.number) << c.connection_string;
    EXPECT_EQ(error.source(), c.source) << c.connection_string;
    EXPECT_NE(error.description().find(c.description_part), std::string::npos) << error.description();
    // A failed Open changes nothing: the object stays closed and still has the string that was
    // set, so the caller can correct it and try again.
    EXPECT_EQ(Call(connection, "State"), Variant(int32_t{0}));
    EXPECT_EQ(Call(connection, "ConnectionString"), Variant(c.connection_string)) << "unchanged by a failed Open";
  }
  // Events are written for connections that opened, not for attempts.
  EXPECT_TRUE(automation::Apartment::Current().transcript().OfKind("ado_connect").empty());
}

TEST_F(AdoTest, StateErrors) {
  MakeMaildir(Inbox("Jo"));
  const ObjectRef connection = OpenConnection(ExchangeString("Jo"));
  EXPECT_EQ(ErrorRaisedBy([&] { Call(connection, "Open"); }).number(), 3705);
  EXPECT_EQ(ErrorRaisedBy([&] { automation::Put(connection, "ConnectionString", "x"); }).number(), 3705);
  EXPECT_EQ(ErrorRaisedBy([&] { automation::Put(connection, "Provider", "x"); }).number(), 3705);

  const ObjectRef recordset = OpenRecordset(connection);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(recordset, "Open", {"Select * from inbox", connection}); }).number(), 3705);
  // These are the two neighbours of the valid range 0 to 19.
  for (int16_t bad : {int16_t{-1}, int16_t{20}}) {
    EXPECT_EQ(ErrorRaisedBy([&] { FieldAt(recordset, bad); }).number(), 3265) << bad;
  }
  EXPECT_EQ(ErrorRaisedBy([&] { ValueAt(recordset, "No Such Column"); }).number(), 3265);
  Call(recordset, "Close");
  // Close is in the list as well: closing twice is an error, not a no-op. The connection is still
  // open at this point, so the refusals come from the recordset's own state.
  for (const char* member : {"MoveFirst", "MoveNext", "EOF", "RecordCount", "Fields", "Close"}) {
    const automation::AutomationError error = ErrorRaisedBy([&] { Call(recordset, member); });
    EXPECT_EQ(error.number(), 3704) << member;
    EXPECT_EQ(error.description(), "Operation is not allowed when the object is closed.") << member;
  }

  Call(connection, "Close");
  EXPECT_EQ(ErrorRaisedBy([&] { Call(connection, "Close"); }).number(), 3704);
  const ObjectRef on_closed = automation::CreateObject("ADODB.Recordset");
  // This recordset is used for three attempts. A failed Open leaves it closed, otherwise the next
  // would give 3705 as above. A closed connection has its own number, while a connection string in
  // place of an object and a missing connection both count as a bad argument.
  EXPECT_EQ(ErrorRaisedBy([&] { Call(on_closed, "Open", {"Select * from inbox", connection}); }).number(), 3709);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(on_closed, "Open", {"Select * from inbox", ExchangeString("Jo")}); }).number(),
            3001);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(on_closed, "Open", {"Select * from inbox"}); }).number(), 3001);
}

TEST_F(AdoTest, QueryErrorsNameTheTableAndThePath) {
  MakeMaildir(Inbox("Jo"));
  std::filesystem::create_directories(MailRoot(home()) / "Jo" / "Notes");  // no cur, no new
  const ObjectRef connection = OpenConnection(ExchangeString("Jo"));
  struct Case {
    const char* source;
    int32_t number;
    std::string description_part;
  };
  // A table that cannot be used gives kNoSuchTable, and a statement outside the supported form
  // gives kErrorsInCommand. Calendar is listed twice to check both the name and the searched path
  // in its message. A column list gets a text of its own, a where clause a plain syntax error.
  const Case cases[] = {
      {"Select * from Calendar", aderr::kNoSuchTable, "'Calendar'"},
      {"Select * from Calendar", aderr::kNoSuchTable, (MailRoot(home()) / "Jo" / "Calendar").string()},
      {"Select * from Notes", aderr::kNoSuchTable, "neither cur nor new"},
      {"Select * from [..]", aderr::kNoSuchTable, "cannot be a folder name"},
      {"Select Subject from inbox", aderr::kErrorsInCommand, "SELECT * FROM <mail folder> only"},
      {"Select * from inbox where Subject = 'x'", aderr::kErrorsInCommand, "Syntax error"},
      {"Delete * from inbox", aderr::kErrorsInCommand, "Syntax error"},
      {"Select * from", aderr::kErrorsInCommand, "Syntax error"},
      {"Select * from []", aderr::kErrorsInCommand, "Syntax error"},
  };
  for (const Case& c : cases) {
    const ObjectRef recordset = automation::CreateObject("ADODB.Recordset");
    const automation::AutomationError error = ErrorRaisedBy([&] { Call(recordset, "Open", {c.source, connection}); });
    EXPECT_EQ(error.number(), c.number) << c.source;
    EXPECT_EQ(error.source(), kJetSource) << c.source;
    EXPECT_NE(error.description().find(c.description_part), std::string::npos) << error.description();
    // State can be read on a closed recordset, unlike the members listed in StateErrors.
    EXPECT_EQ(Call(recordset, "State"), Variant(int32_t{0})) << c.source;
  }
}

}  // namespace
}  // namespace tw::platform::ado
