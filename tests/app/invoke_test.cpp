// tagwright invoke and tagwright call as a script uses them: a verb picked on
// a tag in a saved or unsaved document, dialogs answered from a file, a
// method called by name, and what the JSON transcript then says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_runner.h"
#include "recognition/list_files.h"
#include "sqlite_file.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Compared character for character with the prompt in the transcript, so the spelling and the
// space before the exclamation mark are part of the expected value.
constexpr const char* kSaveMessage = "Please Save WorkBook Before Proceding !";

// Drives the built command line against a home made afresh for each test. A test runs one command,
// turns its standard output into events with Events, picks the kind it wants with OfKind, and
// compares the fields. JournalFiles looks at the disk, so that what the transcript claims can be
// checked against what was really written.
class InvokeCommand : public TagwrightRunner {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test goes on with a home that was
  // not set up.
  void SetUp() override { ASSERT_EQ(Run("init --home " + Home()).exit_code, 0); }

  // The events of a --json run.
  static json Events(const CommandResult& result) {
    // The last argument turns exceptions off: text that is not JSON comes back as a discarded
    // value, and the failure below can then print what the command really said.
    const json parsed = json::parse(result.out, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("events")) {
      ADD_FAILURE() << "not a JSON transcript: " << result.out << result.err;
      // The test goes on with an empty array after the failure is recorded. OfKind then finds
      // nothing, and a caller that asserts one event stops there.
      return json::array();
    }
    return parsed["events"];
  }

  // Copies the matching events in transcript order. Each event must have a "kind" member, because
  // operator[] on a const json value has no defined result for a missing key.
  static std::vector<json> OfKind(const json& events, const std::string& kind) {
    std::vector<json> found;
    for (const json& event : events) {
      if (event["kind"] == kind) found.push_back(event);
    }
    return found;
  }

  // A home without a Journal folder counts as having no entries; iterating over a missing folder
  // would throw. The order of the paths is unspecified, so index the result only after checking
  // that it holds one file.
  std::vector<std::filesystem::path> JournalFiles() const {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(HomePath() / "Journal")) return files;
    for (const auto& entry : std::filesystem::directory_iterator(HomePath() / "Journal")) files.push_back(entry.path());
    return files;
  }
};

TEST_F(InvokeCommand, LinkToContactJournalsTheSavedDocumentOrWorkbook) {
  const struct {
    const char* app;
    const char* option;
    const char* file;
    const char* type;
  } cases[] = {
      {"word", "--document", "Quote.doc", "Microsoft Word"},
      {"excel", "--workbook", "Prices.xlsx", "Microsoft Excel"},
  };
  // Both cases share the home from SetUp, so whatever one case leaves behind is seen by the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app);
    // Only the folder is created. The document itself does not exist on disk, and the run is still
    // expected to succeed on its path alone.
    const std::filesystem::path file = scratch_.path() / "Offers" / c.file;
    std::filesystem::create_directories(file.parent_path());
    const CommandResult result = Run("--home " + Home() + " invoke 1 --app " + c.app + " --text Acme " + c.option +
                                     " " + ShellQuote(file.string()) + " --json");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto entries = OfKind(Events(result), "journal_entry");
    ASSERT_EQ(entries.size(), 1u) << result.out;
    // The subject is the bare file name and the attachment the full path: for the first case
    // "Quote.doc" against a path ending in Offers/Quote.doc.
    EXPECT_EQ(entries[0]["subject"], c.file);
    EXPECT_EQ(entries[0]["type"], c.type);
    EXPECT_EQ(entries[0]["attachments"], file.string());
    const auto files = JournalFiles();
    ASSERT_EQ(files.size(), 1u);
    // Ties the event to the disk: the path in the transcript must be that of the one file found in
    // the folder.
    EXPECT_EQ(entries[0]["file"], files[0].string());
    EXPECT_EQ(files[0].extension(), ".ics");
    // Without this the second case would find two files in the folder and fail the check for
    // exactly one.
    std::filesystem::remove_all(HomePath() / "Journal");
  }
}

// The verb ends normally after the message; the exit status says the work
// was not done.
TEST_F(InvokeCommand, AnUnsavedDocumentAsksForSavingAndTheRunSaysSo) {
  // Neither --document nor --workbook is passed, which is what makes the document an unsaved one.
  for (const char* app : {"word", "excel"}) {
    SCOPED_TRACE(app);
    const CommandResult result = Run("--home " + Home() + " --json invoke 1 --text Acme --app " + std::string(app));
    ASSERT_EQ(result.exit_code, 3) << result.err;
    const json events = Events(result);
    const auto boxes = OfKind(events, "message_box");
    ASSERT_EQ(boxes.size(), 1u) << result.out;
    EXPECT_EQ(boxes[0]["prompt"], kSaveMessage);
    EXPECT_EQ(boxes[0]["buttons"], "OK");
    // Checked twice, in the transcript and on disk, so an entry written but not reported fails as
    // well.
    EXPECT_TRUE(OfKind(events, "journal_entry").empty());
    EXPECT_TRUE(JournalFiles().empty());
  }
}

TEST_F(InvokeCommand, TheConnectionDialogIsAnsweredFromTheAnswerFile) {
  // Braces decide the JSON type here. The library makes an object of a list whose elements are all
  // pairs starting with a string, so {"form", ...} and {"steps", ...} become members. The steps
  // stay an array only because the "type" steps have three elements; a list holding just {"click",
  // "cmdCancel"} would turn into the object {"click": "cmdCancel"}.
  const json answers = {
      {"forms",
       {{{"form", "frmODBCLogon"},
         {"steps", {{"type", "txtUID", "clerk"}, {"type", "txtPWD", "hunter2"}, {"click", "cmdCancel"}}}}}}};
  const auto file = WriteFile("answers.json", answers.dump());
  const CommandResult result =
      Run("--home " + Home() + " --answers " + ShellQuote(file.string()) + " --json invoke 2 --app word --text Acme");
  // Cancelled: the log-on fails, which the component shows in a message box.
  ASSERT_EQ(result.exit_code, 3) << result.err;
  const auto forms = OfKind(Events(result), "form");
  ASSERT_EQ(forms.size(), 1u) << result.out;
  // The form's event carries the typed text under each field's name. The user id appears as typed,
  // while the password field is replaced by a fixed word.
  EXPECT_EQ(forms[0]["name"], "frmODBCLogon");
  EXPECT_EQ(forms[0]["txtUID"], "clerk");
  EXPECT_EQ(forms[0]["txtPWD"], "(hidden)");
  // The raw text of both streams is searched as well, because an event or message other than the
  // form's could still carry the password.
  EXPECT_EQ(result.out.find("hunter2"), std::string::npos);
  EXPECT_EQ(result.err.find("hunter2"), std::string::npos);
}

TEST_F(InvokeCommand, WithNobodyToAnswerTheDialogTheRunFailsNamingIt) {
  // The same verb as in the test above but without --answers, so the log-on form has no steps to
  // follow. The run must end with an error that names the form.
  const CommandResult result = Run("--home " + Home() + " invoke 2 --app word --text Acme");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("frmODBCLogon"), std::string::npos) << result.err;
}

TEST_F(InvokeCommand, AVerbsErrorGoesToStandardErrorAndTheTranscript) {
  // Another host's application is not Excel: "Contact Details" cannot start.
  const CommandResult result = Run("--home " + Home() + " --json invoke 8 --app PowerPoint.Application.10 --text Acme");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("error 13"), std::string::npos) << result.err;
  // Parsed here and not through Events, because the error is a member beside "events" and Events
  // returns only the latter.
  const json transcript = json::parse(result.out, nullptr, false);
  ASSERT_FALSE(transcript.is_discarded()) << result.out;
  EXPECT_EQ(transcript["error"]["number"], 13);
}

TEST_F(InvokeCommand, APasswordPassedAsDbNameNeverShows) {
  // The empty string stands for a run without --json, so both forms of output are covered by one
  // body.
  for (const char* format : {"--json", ""}) {
    SCOPED_TRACE(*format ? format : "for people");
    // The argument's name is dbName and its value everything after the first equals sign, which
    // holds more of them. The single quotes keep the shell from ending the command at a semicolon.
    // The exit status is left unchecked: the test is about what is printed, whether the call
    // succeeds or not.
    const CommandResult result = Run("--home " + Home() + " " + format +
                                     " call GetContactdata --app excel --arg 'dbName=DSN=Sales;UID=ann;PWD=secret42;'");
    EXPECT_EQ(result.out.find("secret42"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("secret42"), std::string::npos) << result.err;
    // Keeps the test from passing on a run that prints nothing: the harmless part of the
    // connection string must appear on one of the streams.
    EXPECT_NE((result.out + result.err).find("DSN=Sales"), std::string::npos) << "the rest of it is shown";
  }
}

// The pivot table over a SQLite database, reached through the SQLite ODBC
// driver by the DSN-less connection the home's database list names.
TEST_F(InvokeCommand, CallInsertPivotTableBuildsItFromTheHomesDatabase) {
  const std::filesystem::path database = scratch_.path() / "sales.db";
  {
    // The inner block ends this object's life before the command opens the same file from another
    // process.
    SqliteFile sales(database);
    sales.Execute("CREATE TABLE sales (region TEXT, product TEXT, customer TEXT, quarter TEXT, amount REAL)");
    sales.Execute(
        "INSERT INTO sales VALUES ('East','Widget','Acme','Q1',10), ('East','Widget','Bolt','Q2',20), "
        "('West','Widget','Acme','Q1',5), ('West','Gadget','Acme','Q2',7), ('East','Gadget','Bolt','Q1',1)");
  }
  const std::string connection = "Driver=SQLite3;Database=" + database.string() + ";";
  // The call below passes no dbName, so the connection has to come from this list in the home.
  recognition::WriteListFile(recognition::DatabaseListReadPath(HomePath()), connection);
  // Must stay in scope until the command has run, which is why it is a named local and not a
  // temporary.
  PrivateOdbcDrivers drivers(scratch_.path() / "odbc");

  const CommandResult result = Run("--home " + Home() +
                                   " --json call InsertPivotTable --app excel --arg text=Sales"
                                   " --arg 'strSql=SELECT region, product, customer, quarter, amount FROM sales'"
                                   " --arg strPagefield=region --arg strRowfield1=product --arg strRowfield2=customer"
                                   " --arg strColfield=quarter --arg strDatafield=amount");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const json transcript = json::parse(result.out);
  EXPECT_EQ(transcript["result"], "");
  // A reference into transcript, which therefore has to outlive every use of it below.
  const json& events = transcript["events"];
  EXPECT_TRUE(OfKind(events, "message_box").empty()) << result.out;
  const auto created = OfKind(events, "pivot_table_created");
  ASSERT_EQ(created.size(), 1u) << result.out;
  EXPECT_EQ(created[0]["sheet"], "PT(1) For Sales");
  EXPECT_EQ(created[0]["name"], "PivotTable1");
  EXPECT_EQ(created[0]["connection"], "ODBC;" + connection);
  // Counts the five records the query returns, not the rows of the finished table.
  EXPECT_EQ(created[0]["rows"], 5);
  const auto added = OfKind(events, "pivot_data_field_added");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]["caption"], "Sum of amount");
  const auto updated = OfKind(events, "pivot_table_updated");
  // The table may be updated more than once while it is built, so the number of updates is left
  // open and only the last one is examined.
  ASSERT_FALSE(updated.empty());
  // The bottom row of the final table: its first cell is the label and its last the total over all
  // quarters, 10 + 20 + 5 + 7 + 1 = 43. The library compares numbers by value, so a stored 43.0
  // equals 43 too.
  const json& last_row = updated.back()["values"].back();
  EXPECT_EQ(last_row.front(), "Grand Total");
  EXPECT_EQ(last_row.back(), 43);
}

// A database whose file is damaged: the error names the file and says what
// to do, on standard error and in the JSON transcript alike.
TEST_F(InvokeCommand, ADamagedDatabaseIsNamedInTheErrorAndTheTranscript) {
  // SetUp has already made this home without the demo data, hence --force.
  ASSERT_EQ(Run("init --demo --force --home " + Home()).exit_code, 0);
  const std::filesystem::path database = HomePath() / "Database" / "Demo.dbf";
  std::string bytes = ReadBytes(database);
  // The fill below starts at byte 8192; in a shorter file that position would lie past the end of
  // the string.
  ASSERT_GT(bytes.size(), 8192u);
  // Every page after the first two: the tables' contents are gone.
  std::fill(bytes.begin() + 8192, bytes.end(), '\xff');
  WriteBytes(database, bytes);
  for (const char* format : {"--json", ""}) {
    SCOPED_TRACE(*format ? format : "for people");
    const CommandResult result = Run("--home " + Home() + " " + format + " invoke 8 --app excel --text Alice");
    EXPECT_NE(result.exit_code, 0);
    const std::string says = "The ACT! database " + database.string() + " is damaged";
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("restore it from a backup copy"), std::string::npos) << result.err;
    // Only the --json run has a transcript to look into; the plain run is judged by standard error
    // alone.
    if (*format) {
      const json transcript = json::parse(result.out, nullptr, false);
      ASSERT_FALSE(transcript.is_discarded()) << result.out;
      EXPECT_NE(transcript["error"]["description"].get<std::string>().find(says), std::string::npos) << result.out;
    }
  }
}

// Verb 8 searches contact names; a company's name finds nothing, which the
// component passes over in silence and the command explains.
TEST_F(InvokeCommand, ContactDetailsThatFindNoContactSayWhatWasSearched) {
  ASSERT_EQ(Run("init --demo --force --home " + Home()).exit_code, 0);
  const struct {
    const char* tag;
    bool found;
  } cases[] = {{"Acme Ltd", false}, {"Alice", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const CommandResult result =
        Run("--home " + Home() + " --json invoke 8 --app excel --text " + ShellQuote(c.tag));
    // Finding no contact is not a failure: both cases must end with status 0, and only the note on
    // standard error tells them apart.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string says = "found no ACT! contact for \"" + std::string(c.tag) + "\"";
    const bool noted = result.err.find(says) != std::string::npos;
    // The note has to appear exactly when nothing was found: for "Acme Ltd" both sides are true,
    // for "Alice" both are false.
    EXPECT_EQ(noted, !c.found) << result.err;
    if (noted) {
      EXPECT_NE(result.err.find("contacts' names (the Contact field), not their companies"), std::string::npos);
    }
    EXPECT_FALSE(Events(result).empty());
  }
}

// The pivot table changes the workbook opened from the CSV; the CSV itself
// is only read, and the run says the changes were not saved.
TEST_F(InvokeCommand, APivotTableOnAWorkbookOpenedFromACsvLeavesTheCsvAsItWas) {
  const std::filesystem::path database = scratch_.path() / "sales.db";
  {
    SqliteFile sales(database);
    sales.Execute("CREATE TABLE sales (region TEXT, product TEXT, customer TEXT, quarter TEXT, amount REAL)");
    sales.Execute("INSERT INTO sales VALUES ('East','Widget','Acme','Q1',10)");
  }
  recognition::WriteListFile(recognition::DatabaseListReadPath(HomePath()),
                             "Driver=SQLite3;Database=" + database.string() + ";");
  PrivateOdbcDrivers drivers(scratch_.path() / "odbc");
  // A rewrite that turned 007 into 7 or the \r\n line ends into \n would change these bytes and
  // fail the comparison below.
  const std::string rows = "code,name\r\n007,Bond\r\n";
  const std::filesystem::path csv = WriteFile("codes.csv", rows);

  const CommandResult result = Run("--home " + Home() + " call InsertPivotTable --app excel --csv " +
                                   ShellQuote(csv.string()) + " --arg text=Sales" +
                                   " --arg 'strSql=SELECT region, product, customer, quarter, amount FROM sales'"
                                   " --arg strPagefield=region --arg strRowfield1=product --arg strRowfield2=customer"
                                   " --arg strColfield=quarter --arg strDatafield=amount");

  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Compares the whole file byte for byte with what was written before the run.
  EXPECT_EQ(ReadBytes(csv), rows);
  EXPECT_NE(result.err.find("not saved"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tw::testing
