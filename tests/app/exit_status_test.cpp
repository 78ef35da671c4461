// How a run ends for a script: a run whose work ended normally but that
// told the user of a failure in a message box has its own exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command_runner.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Runs the program on a demo home and compares its exit status with the message boxes in its JSON
// transcript. Dialogs are answered from files that LogOnAnswers and WriteFile put in the scratch
// folder, so no run waits for a person. Status 3 must come with a matching message_box event and a
// note on stderr, while a question answered No must leave the status at 0.
constexpr int kErrorShown = 3;

class ExitStatus : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }

  // An answer file for the connection dialog of verb 2.
  std::string LogOnAnswers(const std::string& file, const std::string& database, const std::string& user,
                           const std::string& password) {
    // The json library turns a braced list into an object when each element is a pair that starts
    // with a string. The three-part "type" steps keep this list an array; a list of "click" steps
    // alone would become an object.
    const json answers = {{"forms",
                           {{{"form", "frmODBCLogon"},
                             {"steps",
                              {{"type", "txtDatabase", database},
                               {"type", "txtUID", user},
                               {"type", "txtPWD", password},
                               {"click", "cmdOK"}}}}}}};
    // The path comes back quoted for the shell, so callers put it straight after --answers.
    return ShellQuote(WriteFile(file, answers.dump()).string());
  }
};

TEST_F(ExitStatus, AnErrorShownInAMessageBoxIsNoSuccess) {
  const std::string shared = (HomePath() / "Database" / "DemoMultiUser.dbf").string();
  // An ordinary text file, given as the database so that opening it fails.
  const std::string not_a_database = WriteFile("notes.txt", "just some notes\n").string();
  const std::string workbook = ShellQuote((scratch_.path() / "Quote.xlsx").string());
  const std::string document = ShellQuote((scratch_.path() / "Letter.doc").string());
  // A null message marks a run that must show no error: stderr has to be empty and the
  // transcript's boxes are not searched.
  const struct {
    const char* what;
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {"a saved document", "invoke 1 --app word --text Acme --document " + document, 0, nullptr},
      {"the save message", "invoke 1 --app excel --text Acme", kErrorShown, "Please Save WorkBook"},
      {"a failed log-on",
       "--answers " + LogOnAnswers("wrong.json", shared, "Chris Morgan", "wrong") + " invoke 2 --text Acme",
       kErrorShown, "Failed user validation process!!!"},
      {"a database that does not open",
       "--answers " + LogOnAnswers("none.json", not_a_database, "", "") + " invoke 2 --text Acme", kErrorShown, "-->"},
      {"a quote for no contact", "invoke 5 --app excel --text Nobody --workbook " + workbook, kErrorShown,
       "No ACT! contact"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult result = Run("--home " + Home() + " --json " + c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << result.out << result.err;
    const json transcript = json::parse(result.out, nullptr, false);
    ASSERT_FALSE(transcript.is_discarded()) << result.out;
    if (!c.message) {
      EXPECT_EQ(result.err, "");
      continue;
    }
    bool shown = false;
    for (const json& event : transcript["events"]) {
      // The kind is tested before the prompt is read, because looking up an absent key in a const
      // json is undefined.
      if (event["kind"] != "message_box") continue;
      shown = shown || event["prompt"].get<std::string>().find(c.message) != std::string::npos;
    }
    EXPECT_TRUE(shown) << result.out;
    EXPECT_NE(result.err.find("exit status 3"), std::string::npos) << result.err;
    // Keeps a workbook written by one case from reaching the next; remove returns false without
    // throwing when there is none.
    std::filesystem::remove(scratch_.path() / "Quote.xlsx");
  }
}

// A question the user answers is no error, whatever the answer.
TEST_F(ExitStatus, ADeclinedQuestionIsNoError) {
  // This log-on has to succeed first, because the promote run below works on the home it leaves
  // behind.
  ASSERT_EQ(Run("--home " + Home() + " --answers " +
                LogOnAnswers("right.json", (HomePath() / "Database" / "DemoMultiUser.dbf").string(), "Chris Morgan",
                             "Morgan-Demo-1") +
                " invoke 2 --text Acme")
                .exit_code,
            0);
  // Two answers are supplied, both No; the run must then say "kept" and still end with 0.
  const auto answers = WriteFile("no.json", R"({"message_boxes": ["No", "No"]})");
  const CommandResult result =
      Run("--home " + Home() + " --answers " + ShellQuote(answers.string()) + " lists promote");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("kept"), std::string::npos) << result.out;
}

TEST_F(ExitStatus, TheHelpNamesEveryStatus) {
  const CommandResult result = Run("--help");
  ASSERT_EQ(result.exit_code, 0);
  // Number and wording are matched as one string, so a change to either in the help must be made
  // here as well.
  for (const char* status : {"0 success", "1 failure", "2 usage error", "3 the run ended but showed an error"}) {
    EXPECT_NE(result.out.find(status), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace tw::testing
