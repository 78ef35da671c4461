// The demo home and the tag list round trip from the command line: init
// --demo, "Generate Tags From ACT!" answered from a file, the lists
// promoted, and a new recognizer marking the new references.
#include <nlohmann/json.hpp>

#include "command_runner.h"

namespace {

using tw::testing::ShellQuote;

// Has no SetUp: each test makes its own demo home first, because the database to log on to comes
// from there.
class ListsCommand : public tw::testing::TagwrightRunner {
 protected:
  // Writes the steps that fill in the log-on form and press OK. The path comes back already quoted
  // for the shell, so a caller joins it to the command line as it is.
  std::string Answers(const std::string& database, const std::string& user, const std::string& password) {
    // The steps remain a JSON array because the "type" steps have three elements; were every step
    // a pair, the library would build an object from them.
    nlohmann::json answers = {
        {"forms",
         {{{"form", "frmODBCLogon"},
           {"steps",
            {{"type", "txtDatabase", database}, {"type", "txtUID", user}, {"type", "txtPWD", password},
             {"click", "cmdOK"}}}}}}};
    return ShellQuote(WriteFile("answers.json", answers.dump()).string());
  }
};

TEST_F(ListsCommand, GenerateTagsFromTheMultiUserDemoThenPromote) {
  ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0);
  const std::string shared = (HomePath() / "Database" / "DemoMultiUser.dbf").string();
  auto generated = Run("--home " + Home() + " --answers " + Answers(shared, "Chris Morgan", "Morgan-Demo-1") +
                       " --json invoke 2 --app word --text Acme");
  ASSERT_EQ(generated.exit_code, 0) << generated.err;
  EXPECT_EQ(generated.out.find("Morgan-Demo-1"), std::string::npos) << "a password reached the transcript";
  // auto makes a copy of the array, so it stays valid after the parsed document, a temporary, is
  // gone.
  const auto events = nlohmann::json::parse(generated.out)["events"];
  int files = 0;
  // The comparison adds 1 for a written file and 0 for any other event.
  for (const auto& event : events) files += event["kind"] == "file_written";
  EXPECT_EQ(files, 2);

  // Replacing a list needs a yes: with nobody to ask, nothing is replaced.
  auto unasked = Run("--home " + Home() + " lists promote");
  EXPECT_NE(unasked.exit_code, 0);
  EXPECT_NE(unasked.err.find("--yes"), std::string::npos) << unasked.err;
  auto promoted = Run("--home " + Home() + " lists promote --yes");
  ASSERT_EQ(promoted.exit_code, 0) << promoted.err;
  EXPECT_NE(promoted.out.find("promoted AccountsTagZM.xml"), std::string::npos);
  // Promoting copies: the generated list is still there afterwards and equals the list in use byte
  // for byte.
  EXPECT_EQ(tw::testing::ReadBytes(HomePath() / "Lists" / "AccountsTagZM.xml"),
            tw::testing::ReadBytes(HomePath() / "Lists" / "AccountsTagKV.xml"));
  // The output is start, length and text, parted by tabs. The start counts from 1 and the length
  // is in characters, not bytes: "Café" is 4, the space 1 and "Lumière" 7, which makes 12, while
  // UTF-8 needs 14 bytes because é and è take two each.
  auto tags = Run("--home " + Home() + " recognize " + ShellQuote("Café Lumière"));
  EXPECT_EQ(tags.out, "1\t12\tCafé Lumière\n");
}

TEST_F(ListsCommand, AWrongPasswordWritesNoListAndSaysSo) {
  ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0);
  const std::string shared = (HomePath() / "Database" / "DemoMultiUser.dbf").string();
  // Same database and user as in the test above; only the password differs, so the refusal can be
  // put down to it.
  auto result = Run("--home " + Home() + " --answers " + Answers(shared, "Chris Morgan", "wrong") +
                    " invoke 2 --app word --text Acme");
  EXPECT_EQ(result.exit_code, 3) << result.err;  // the refusal was shown in a message box
  // Without --json the text of the message box is printed on standard output.
  EXPECT_NE(result.out.find("Failed user validation process!!!"), std::string::npos) << result.out;
  // init does not create this file, so its absence shows that the refused log-on generated
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(HomePath() / "Lists" / "AccountsTagZM.xml"));
}

TEST_F(ListsCommand, LookupActShowsTheTaggedContacts) {
  ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0);
  auto result = Run("--home " + Home() + " --json invoke 9 --app excel --text Acme");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  bool looked_up = false;
  // Kept in a variable because the loop refers into it; looping over a member of the parser's
  // temporary result would leave a dangling reference.
  const auto transcript = nlohmann::json::parse(result.out);
  for (const auto& event : transcript["events"]) {
    if (event["kind"] == "act_lookup") {
      looked_up = true;
      EXPECT_EQ(event["text"], "Acme");
      // A lower bound and not an exact count, so the demo data may gain more matching contacts.
      EXPECT_GE(event["matches"].get<int>(), 2);
    }
  }
  // The checks inside the loop run only for a lookup event. Without this flag a transcript that
  // has none would pass.
  EXPECT_TRUE(looked_up) << result.out;
}

}  // namespace
