// A password in a connection string never leaves the program: not in the
// list files, the transcripts for people and as JSON, the form and message
// box records, the arguments echoed by call, errors on standard error or
// the errors about an answer file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command_runner.h"
#include "support/secret_spellings.h"

namespace tw::testing {
namespace {

// Connection strings that each leaked somewhere once.
const std::vector<std::string> kLeakedOnce = {
    "DSN=x;Pwd = s3cr",  "DSN=x;\tPWD=s3cr;UID=a", "DSN=x;PWD={s3cr;XyZ9}", "Driver={x;PWD=s3cr;",
    "DSN=x;Password=s3cr", "DSN=x;PWD=s3cr"};

// Starts each test from a fresh init without --demo. The tests pass connection strings in by a
// route of their own (set-database, a typed form field, a call argument, an answer file) and
// search the output, the errors and, where a name may be stored, the list files.
class SecretsCommand : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --home " + Home()).exit_code, 0); }

  // Joins the files directly in Lists into one string for searching. Directory order is
  // unspecified, which does no harm because the callers look only for a secret's presence.
  std::string AllListFiles() const {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(HomePath() / "Lists")) {
      all += ReadBytes(entry.path());
    }
    return all;
  }
};

TEST_F(SecretsCommand, SetDatabaseStoresNoPasswordAndSaysOnlyWhatItDid) {
  for (const std::string& name : kLeakedOnce) {
    SCOPED_TRACE(name);
    const CommandResult result = Run("--home " + Home() + " lists set-database " + ShellQuote(name));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(ShowsSecret(AllListFiles()));
    EXPECT_FALSE(ShowsSecret(result.out + result.err));
    EXPECT_NE(result.out.find("password in the connection string was left out"), std::string::npos) << result.out;
  }
  // Here there is no password value to drop: PWD is empty in the first name and the second is a
  // plain path. The notice must stay away, so it cannot be printed unconditionally.
  for (const char* name : {"DSN=x;UID=a;PWD=;", "/data/Sales.dbf"}) {
    const CommandResult result = Run("--home " + Home() + " lists set-database " + ShellQuote(name));
    EXPECT_EQ(result.out.find("left out"), std::string::npos) << name << ": nothing was left out";
  }
}

TEST_F(SecretsCommand, AConnectionStringTypedIntoTheDatabaseBoxNeverShows) {
  for (const std::string& name : kLeakedOnce) {
    // The steps stay a JSON array because the type steps have three elements. nlohmann turns a
    // braced list into an object when its elements are all pairs that begin with a string.
    const nlohmann::json answers = {
        {"forms",
         {{{"form", "frmODBCLogon"},
           {"steps", {{"type", "txtDatabase", name}, {"type", "txtUID", "ann"}, {"click", "cmdOK"}}}}}}};
    // dump() escapes the tab in one of the names, so the answer file remains valid JSON. The same
    // file is rewritten for each name.
    const auto file = ShellQuote(WriteFile("answers.json", answers.dump()).string());
    for (const char* format : {"--json", ""}) {
      SCOPED_TRACE(name + (*format ? " as JSON" : " for people"));
      const CommandResult result = Run("--home " + Home() + " --answers " + file + " " + format +
                                       " invoke 2 --app word --text Acme");
      // Guards the checks below: had the log-on form never come up, output without a secret would
      // prove nothing.
      EXPECT_NE(result.out.find("txtDatabase"), std::string::npos) << "the form was recorded: " << result.out;
      EXPECT_FALSE(ShowsSecret(result.out)) << result.out;
      EXPECT_FALSE(ShowsSecret(result.err)) << result.err;
      EXPECT_FALSE(ShowsSecret(AllListFiles()));
    }
  }
}

// The value handed to --arg holds further equals signs, as in dbName=DSN=x;PWD=s3cr. The exit code
// is not checked, so the test asks for silence about the password whether the call succeeds or
// fails.
TEST_F(SecretsCommand, CallEchoesArgumentsAndErrorsWithoutThePassword) {
  for (const std::string& name : kLeakedOnce) {
    for (const char* format : {"--json", ""}) {
      SCOPED_TRACE(name + (*format ? " as JSON" : " for people"));
      const CommandResult result = Run("--home " + Home() + " " + format + " call GetContactdata --app excel --arg " +
                                       ShellQuote("dbName=" + name));
      EXPECT_FALSE(ShowsSecret(result.out)) << result.out;
      EXPECT_FALSE(ShowsSecret(result.err)) << result.err;
    }
  }
}

TEST_F(SecretsCommand, AMalformedAnswerStepNamesItsPlaceNotItsValues) {
  // The raw string needs the delimiter j because the text contains a closing parenthesis followed
  // by a quote, after txtPWD(x, which would end a plain raw string early.
  const auto file = ShellQuote(
      WriteFile("answers.json",
                R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD(x)", "s3crXyZ9"]]}]})j")
          .string());
  const CommandResult result = Run("--home " + Home() + " --answers " + file + " invoke 2 --app word --text Acme");
  EXPECT_NE(result.exit_code, 0);
  // Both indexes count from zero, so this is the first step of the first form. The place lets a
  // user find the mistake without the typed value being quoted.
  EXPECT_NE(result.err.find("forms[0].steps[0]"), std::string::npos) << result.err;
  // An index that is not a number, like the x in txtPWD(x), can make std::stoi throw, and
  // libstdc++ uses the bare word stoi as the exception's text. That must not reach the user as the
  // explanation.
  EXPECT_EQ(result.err.find("stoi"), std::string::npos) << result.err;
  EXPECT_FALSE(ShowsSecret(result.err)) << result.err;
}

}  // namespace
}  // namespace tw::testing
