// --json: every run, failed or not, prints exactly one JSON document on
// standard output and nothing before it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command_runner.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Passes --json to each command and checks the single document that comes back, along with the
// exit status and standard error. The tests cover commands that are refused before they start,
// verbs that fail midway, and commands that succeed.
class JsonDocuments : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --home " + Home()).exit_code, 0); }

  // The one document on standard output; a failure when there is none, or
  // anything besides it.
  static json Document(const CommandResult& result) {
    // The parser rejects anything after the first complete value, so two documents in a row fail
    // here just as plain text does. With exceptions off the result is a discarded value.
    const json parsed = json::parse(result.out, nullptr, false);
    if (parsed.is_discarded()) ADD_FAILURE() << "not one JSON document:\n" << result.out << "\n" << result.err;
    // After a failure this is the discarded value, not an object. Check is_object before indexing
    // it, as the table tests do.
    return parsed;
  }
};

TEST_F(JsonDocuments, EveryFailureIsAnErrorDocumentWithTheMessage) {
  // Never created, so a path built from it leads to nothing. The text is already quoted for the
  // shell, and adding .dbf or .csv after it still gives one word.
  const std::string nowhere = ShellQuote((scratch_.path() / "nowhere").string());
  // This file exists but holds no workbook. The case that uses it expects the complaint that the
  // path is taken, not one about its contents.
  const std::string existing = ShellQuote(WriteFile("Old.xlsx", "not a workbook").string());
  const struct {
    const char* what;
    std::string arguments;
    // In this table 2 goes with a command line that is refused as such, as with verb 12 or a
    // missing --text, and 1 with a command that was understood and then failed, as with a missing
    // list or an unknown method.
    int status;
    const char* says;  // in the message, as standard error says it
  } cases[] = {
      {"no command", "", 2, "subcommand is required"},
      {"an unknown command", "bogus", 2, "subcommand"},
      {"an unknown option", "menu --colour", 2, "--colour"},
      {"a verb outside 1-9", "invoke 12 --text Acme", 2, "1 to 9"},
      {"a missing option", "invoke 1", 2, "--text"},
      {"a home without lists", "--home " + nowhere + " recognize acme", 1, "AccountsTagKV.xml"},
      {"the menu without lists", "--home " + nowhere + " menu", 1, "OdbcSmartTagKV.xml"},
      {"an unknown method", "--home " + Home() + " call NoSuchMethod", 1, "NoSuchMethod"},
      {"half a date range", "--home " + Home() + " call GetSalesdata --text Acme --from 1/1/2025", 1, "--to"},
      {"a workbook already there", "--home " + Home() + " invoke 1 --app excel --text Acme --workbook " + existing,
       1, "already exists"},
      {"a missing answer file", "--home " + Home() + " --answers " + nowhere + " invoke 1 --text Acme", 1,
       "nowhere"},
      {"a missing CSV file", "import --database " + nowhere + ".dbf --contacts " + nowhere + ".csv", 1,
       "nowhere.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The option comes before the arguments, so it is given even in the cases where no valid
    // command follows.
    const CommandResult result = Run("--json " + c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << result.err;
    const json document = Document(result);
    // Stops this test before the members are read when there was no document; reading a member of
    // a discarded value would throw.
    ASSERT_TRUE(document.is_object()) << result.out;
    EXPECT_EQ(document["exit_status"], c.status) << result.out;
    const std::string message = document["error"]["message"].get<std::string>();
    // The same fragment must be in the document and on standard error, so a reader of either one
    // learns the cause.
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

// A verb that fails inside the component: the transcript is the document,
// and its error member carries the same message.
TEST_F(JsonDocuments, AFailedVerbKeepsItsTranscriptAndGetsNoSecondDocument) {
  const CommandResult result = Run("--json --home " + Home() + " invoke 8 --app PowerPoint.Application.10 --text Acme");
  EXPECT_EQ(result.exit_code, 1);
  const json document = Document(result);
  // One document holds both "events" and "error". An error document printed after the transcript
  // would already have failed in Document.
  EXPECT_TRUE(document.contains("events")) << result.out;
  EXPECT_EQ(document["error"]["number"], 13);
  // Here the whole message from the document has to occur on standard error, not just a fragment
  // of it.
  EXPECT_NE(result.err.find(document["error"]["message"].get<std::string>()), std::string::npos) << result.err;
}

TEST_F(JsonDocuments, EveryCommandThatSucceedsPrintsOneDocument) {
  // A folder that does not exist yet, apart from the home that SetUp has filled.
  const std::string other_home = ShellQuote((scratch_.path() / "other").string());
  const struct {
    const char* what;
    std::string arguments;
    // A member that must be present in the document, which shows that the command's own result was
    // printed and not just some valid JSON.
    const char* member;
  } cases[] = {
      {"help", "--help", "help"},
      {"a command's help", "invoke --help", "help"},
      {"the version", "--version", "version"},
      {"init", "init --home " + other_home, "files"},
      {"set-database", "--home " + Home() + " lists set-database \"DSN=Sales;UID=clerk;PWD=secret;\"", "written"},
      {"promote with nothing generated", "--home " + Home() + " lists promote --yes", "lists"},
      {"menu", "--home " + Home() + " menu", "verbs"},
      {"invoke", "--home " + Home() + " invoke 3 --text Acme", "events"},
  };
  // The cases run in order on one home. The connection that set-database stores is still there
  // when promote, menu and invoke run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult result = Run("--json " + c.arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const json document = Document(result);
    EXPECT_TRUE(document.is_object() && document.contains(c.member)) << result.out;
    // Only set-database is given this password, but the later commands read a home that now
    // contains it, so each output is searched.
    EXPECT_EQ(result.out.find("secret"), std::string::npos) << result.out;
  }
}

TEST_F(JsonDocuments, InitListsWhatItWroteAndKept) {
  // The added 2 names a different folder from the one SetUp filled; in that one the first run
  // would not find an empty place to write to.
  const json first = Document(Run("--json init --home " + Home() + "2"));
  const json again = Document(Run("--json init --home " + Home() + "2"));
  // The loop below reads entries 0 and 1 of both arrays, so the sizes are asserted first.
  ASSERT_EQ(first["files"].size(), 2u) << first;
  ASSERT_EQ(again["files"].size(), 2u) << again;
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(first["files"][i]["action"], "written");
    EXPECT_EQ(again["files"][i]["action"], "kept");
    // Both runs must list the files in the same order, since they are compared by index.
    EXPECT_EQ(first["files"][i]["path"], again["files"][i]["path"]);
  }
}

}  // namespace
}  // namespace tw::testing
