// tagwright session as a script uses it: many commands on one component, so
// what Office keeps for the life of the thread (the pick list's row count,
// the report date range, the ACT! user's validation) carries from one line
// to the next; JSON Lines output; failing lines reported and counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "command_runner.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Feeds several command lines to one session and reads back one JSON object per command that
// printed. Tests compare the objects by index, so lines[1] is the second command that gave output,
// not necessarily the second input line. State left by an earlier command is what many of these
// tests look for in a later one.
class SessionCommand : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }

  // Runs a --json session over `lines`; each line of output must be one
  // JSON object.
  std::vector<json> Session(const std::string& lines, const std::string& options = "",
                            int expected_exit = 0) {
    // Kept in last_ so that a test can still search the raw text after the lines are parsed.
    last_ = Run("session --json --home " + Home() + " " + options, lines);
    EXPECT_EQ(last_.exit_code, expected_exit) << last_.err;
    std::vector<json> objects;
    std::istringstream out(last_.out);
    for (std::string line; std::getline(out, line);) {
      // With exceptions off, a bad line gives a discarded value instead of throwing. The next
      // check then reports the text, and the object is still added so that later indexes match the
      // output lines.
      const json object = json::parse(line, nullptr, false);
      EXPECT_TRUE(object.is_object()) << "not one JSON object on the line: " << line;
      objects.push_back(object);
    }
    return objects;
  }

  // An object without an events array gives an empty result, so an emptiness check alone does not
  // show that the command ran. Tests pair it with an exit status or an event that must be there.
  static std::vector<json> OfKind(const json& object, const std::string& kind) {
    std::vector<json> found;
    for (const json& event : object.value("events", json::array())) {
      if (event["kind"] == kind) found.push_back(event);
    }
    return found;
  }

  // Picks the records added to the Sales set and returns the fields text of each, in the order of
  // the events.
  static std::vector<std::string> SalesFields(const json& object) {
    std::vector<std::string> fields;
    for (const json& added : OfKind(object, "act_record_added")) {
      if (added["set"] == "Sales") fields.push_back(added["fields"]);
    }
    return fields;
  }

  // A quote sheet as the pick list expects it: the line header in row 17,
  // three quote lines below it.
  std::filesystem::path Quote() {
    // Each row starts with a comma, leaving column A empty, so the units stand in column C. The 16
    // filler rows push the header to row 17 and the quote lines to rows 18 to 20. Amounts are
    // units times price: 3 x 89 = 267.
    std::string csv;
    for (int row = 1; row <= 16; ++row) csv += ",Quote\n";
    csv += ",Lines,Units,Product,,,,,,,,Unit price,Amount\n";
    csv += ",Line 1,3,Widget B200,,,,,,,,89,267\n";
    csv += ",Line 2,1,Gadget Pro,,,,,,,,249,249\n";
    csv += ",Line 3,2,Training Course,,,,,,,,650,1300\n";
    return WriteFile("quote.csv", csv);
  }

  CommandResult last_;
};

TEST_F(SessionCommand, ThePickListsRowCountCarriesIntoTheSales) {
  const std::string quote = ShellQuote(Quote().string());
  const std::string picked = ShellQuote((scratch_.path() / "picked.csv").string());
  const std::string pick_list = "invoke 4 --app excel --text any --csv " + quote + " --workbook " + picked;
  // Reads the file that the pick list command writes as its workbook, so the two commands must run
  // in this order.
  const std::string sales = "invoke 6 --app excel --text 'Alice Walker' --csv " + picked;

  const std::vector<json> lines = Session(pick_list + "\n" + sales + "\n");
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> recorded = SalesFields(lines[1]);
  ASSERT_FALSE(recorded.empty());
  for (const std::string& fields : recorded) {
    EXPECT_EQ(fields.find("; 32=0;"), std::string::npos) << "a picked product was taken for a quote line: " << fields;
  }

  // As commands of their own, the sales start at the picked products'
  // rows, which hold no units.
  std::filesystem::remove(scratch_.path() / "picked.csv");
  // The same two commands now run outside a session, so the row count from the first is gone when
  // the second starts. The comparison below expects more sales than before, the extra ones coming
  // from the picked products' rows.
  ASSERT_EQ(Run(pick_list + " --home " + Home()).exit_code, 0);
  const CommandResult alone = Run(sales + " --json --home " + Home());
  ASSERT_EQ(alone.exit_code, 0) << alone.err;
  const std::vector<std::string> alone_recorded = SalesFields(json::parse(alone.out));
  EXPECT_GT(alone_recorded.size(), recorded.size());
}

TEST_F(SessionCommand, ADateRangeConfirmedOnceServesTheNextReport) {
  // The session is expected to exit with 2 because its third line is refused with that status,
  // although the first two succeed.
  const std::vector<json> lines = Session(
      "call GetSalesdata --text acme --from 1/1/2021 --to 12/31/2021\n"
      "call GetSalesdata --text acme\n"
      "call GetSalesdata --text acme --all-dates\n",
      "", 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(OfKind(lines[0], "form").size(), 1u);
  EXPECT_EQ(lines[1]["exit_status"], 0);
  EXPECT_TRUE(OfKind(lines[1], "form").empty()) << "the range is asked for once";
  // Takes the last block written and flattens its values to text, so a product is found in
  // whatever cell it stands.
  const std::string cells = OfKind(lines[1], "cells_written").back()["values"].dump();
  EXPECT_NE(cells.find("Widget B200"), std::string::npos) << "sold 12/11/2021";
  EXPECT_EQ(cells.find("Gadget Pro"), std::string::npos) << "sold 12/28/2024, outside the range";
  // A range the component would not use is refused, not ignored.
  EXPECT_EQ(lines[2]["exit_status"], 2);
  EXPECT_NE(lines[2]["error"]["message"].get<std::string>().find("already asked for"), std::string::npos);
  EXPECT_TRUE(OfKind(lines[2], "act_open").empty());
}

TEST_F(SessionCommand, TheActUsersValidationIsRemembered) {
  const std::string database = (HomePath() / "Database" / "DemoMultiUser.dbf").string();
  // Points the lists at the multi-user database, where the report asks for a log-on. The answers
  // below type the same path into the log-on form.
  ASSERT_EQ(Run("lists set-database " + ShellQuote(database) + " --home " + Home()).exit_code, 0);
  // One log-on answered; a second log-on dialog would find no answer.
  const auto answers = WriteFile("answers.json", R"({"forms": [{"form": "frmODBCLogon", "steps": [
      ["type", "txtDatabase", ")" + database + R"("], ["type", "txtUID", "Chris Morgan"],
      ["type", "txtPWD", "Morgan-Demo-1"], ["click", "cmdOK"]]}]})");
  // The second command brings neither dates nor a second log-on answer, so it can finish only if
  // both the validated user and the date range are kept from the first.
  const std::vector<json> lines = Session(
      "call GetSalesdata --text acme --all-dates\ncall GetActivitydata --text acme\n",
      "--answers " + ShellQuote(answers.string()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(OfKind(lines[0], "form").size(), 2u) << "the log-on and the date range";
  EXPECT_TRUE(OfKind(lines[1], "form").empty());
  EXPECT_TRUE(OfKind(lines[1], "message_box").empty()) << lines[1].dump();
  // Shows that the second report got as far as naming its sheet. Without this, the absence of
  // forms and message boxes could also come from a run that stopped early.
  EXPECT_FALSE(OfKind(lines[1], "sheet_renamed").empty());
}

TEST_F(SessionCommand, TheRunningActProgramIsKept) {
  const std::vector<json> lines = Session("invoke 9 --text acme\ninvoke 9 --text acme\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(OfKind(lines[0], "act_open").size(), 1u);
  EXPECT_TRUE(OfKind(lines[1], "act_open").empty());
  // The lookup proves that the second command did its work with the program already open, rather
  // than doing nothing.
  EXPECT_EQ(OfKind(lines[1], "act_lookup").size(), 1u);
}

TEST_F(SessionCommand, EveryLineIsOneJsonObjectAndFailuresDoNotEndTheSession) {
  const std::vector<json> lines = Session(
      "# the menu first\n"
      "\n"
      "menu\n"
      "call NoSuchMethod\n"
      "frobnicate\n"
      "tagwright recognize 'Acme Ltd, \"Acme Widgets Inc\"'\n"
      "call GetCurrentActdata --arg 'dbName=PWD=hunter2'\n",
      "", 1);
  // Seven lines go in, and the comment and the blank line give no output, which leaves five
  // objects.
  ASSERT_EQ(lines.size(), 5u) << "blank lines and comments print nothing";
  // An unknown method fails with 1 and an unknown command with 2. The session goes on after each
  // and ends with 1, as passed to Session above.
  const int statuses[] = {0, 1, 2, 0, 1};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["exit_status"], statuses[i]) << lines[i].dump();
    EXPECT_EQ(lines[i].contains("error"), statuses[i] != 0) << lines[i].dump();
  }
  EXPECT_EQ(lines[0]["line"], 3);
  EXPECT_EQ(lines[0]["verb_count"], 1);
  EXPECT_NE(lines[1]["error"]["message"].get<std::string>().find("NoSuchMethod"), std::string::npos);
  // A leading program name is accepted on a line, and the command is echoed as typed, quotes
  // included.
  EXPECT_EQ(lines[3]["command"], "tagwright recognize 'Acme Ltd, \"Acme Widgets Inc\"'");
  // Acme Ltd stands twice in the demo's account list (two contacts).
  ASSERT_EQ(lines[3]["tags"].size(), 3u);
  EXPECT_EQ(lines[3]["tags"][2]["text"], "Acme Widgets Inc");
  // Searches the whole raw output, so the echoed command and the error message are both covered.
  EXPECT_EQ(last_.out.find("hunter2"), std::string::npos) << "a password on a line is masked";
}

TEST_F(SessionCommand, ALineThatShowedAnErrorMessageIsNoSuccessAndTheNextStartsClean) {
  // Verb 1 in Excel without a saved workbook shows the save message.
  const std::vector<json> lines = Session("invoke 1 --app excel --text Acme\nmenu\n", "", 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["exit_status"], 3) << lines[0].dump();
  EXPECT_NE(lines[0]["error"]["message"].get<std::string>().find("message box"), std::string::npos);
  EXPECT_EQ(lines[1]["exit_status"], 0) << lines[1].dump();
}

TEST_F(SessionCommand, StopOnErrorEndsAtTheFirstFailureWithItsStatus) {
  // Only two objects come back: the third line, a valid menu, is not run once the second has
  // failed.
  const std::vector<json> lines = Session("menu\nmenu --no-such-option\nmenu\n", "--stop-on-error", 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["exit_status"], 2);
}

TEST_F(SessionCommand, LinesThatCannotRunInASessionSayWhy) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"invoke 9 --text acme --home /tmp", "--home applies to the whole session"},
      {"menu --json", "--json applies to the whole session"},
      {"recognize", "recognize takes its text on the line"},
      {"init --demo", "init does not run inside a session"},
      {"session", "session does not run inside a session"},
      {"invoke 10 --text acme", "not one of the component's verbs"},
      {"recognize 'Acme", "single quote (') is not closed"},
      {"call", "call needs the method's name"},
  };
  for (const auto& c : cases) {
    const CommandResult result = Run("session --home " + Home(), std::string(c.line) + "\n");
    EXPECT_NE(result.exit_code, 0) << c.line;
    EXPECT_NE(result.err.find("line 1: "), std::string::npos) << c.line << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.line << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.line << ": " << result.out;
  }
}

TEST_F(SessionCommand, ReadsAFileAndPrintsAsTheCommandsDo) {
  const auto file = WriteFile("lines.txt", "call ProgId\nrecognize \"Acme Ltd\"\n");
  const CommandResult result = Run("session " + ShellQuote(file.string()) + " --home " + Home());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The name begins the text and is 8 characters long, hence 1 and 8. It is printed twice because
  // the demo's account list holds it twice.
  EXPECT_EQ(result.out, "result: \"Orvello.SmartTagActionMeridel\"\n1\t8\tAcme Ltd\n1\t8\tAcme Ltd\n");

  const CommandResult missing = Run("session " + ShellQuote((scratch_.path() / "none.txt").string()));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot read the session file"), std::string::npos) << missing.err;

  // Run supplies the input itself instead of a terminal, so the option is refused with 2 and the
  // menu line does not help.
  const CommandResult no_terminal = Run("session --interactive --home " + Home(), "menu\n");
  EXPECT_EQ(no_terminal.exit_code, 2);
  EXPECT_NE(no_terminal.err.find("--interactive needs a terminal"), std::string::npos) << no_terminal.err;
}

}  // namespace
}  // namespace tw::testing
