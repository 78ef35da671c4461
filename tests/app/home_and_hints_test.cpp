// Where the command keeps its home when none is named, and the advice it
// prints: each hint, run as it is printed, must act on the same home.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "command_hints.h"
#include "command_runner.h"

namespace {

using Result = tw::testing::CommandResult;
using tw::testing::ShellQuote;

// Runs the program with and without a named home and checks which folder it used, by the files
// created there or by the output of a second run. Printed hints are cut out of the output by
// LineAfter and given back to Run through RunHint, so a hint with a wrong or badly quoted home
// fails in practice. The last test calls the hint functions directly, without a process.
class HomeAndHints : public tw::testing::TagwrightRunner {
 protected:
  // A home whose path needs quoting in a shell.
  std::string SpacedHome() const { return ShellQuote((scratch_.path() / "my home's lists").string()); }

  // Runs a printed "tagwright ..." command line as it is.
  Result RunHint(const std::string& hint) {
    // rfind from position 0 can match just at the start, which makes this a prefix check. The
    // program's name is then cut off, because Run puts the path of the built binary in its place.
    EXPECT_EQ(hint.rfind("tagwright ", 0), 0u) << hint;
    return Run(hint.substr(std::string("tagwright ").size()));
  }

  // The rest of the line of `text` that starts with `prefix`.
  static std::string LineAfter(const std::string& text, const std::string& prefix) {
    // The prefix may stand in the middle of a line: in "Try: tagwright x\n" the prefix "Try: "
    // gives "tagwright x". The first occurrence counts.
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return "";
    const size_t start = at + prefix.size();
    // Without a line break find returns npos, and npos - start is still more than what is left, so
    // substr takes the text to its end.
    return text.substr(start, text.find('\n', start) - start);
  }
};

TEST_F(HomeAndHints, WithoutHomeTheCommandUsesTheXdgDataFolder) {
  // Run points XDG_DATA_HOME at the scratch folder's "data", so the home expected here is
  // data/tagwright.
  const Result init = Run("init");
  ASSERT_EQ(init.exit_code, 0) << init.err;
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "data" / "tagwright" / "Lists" / "AccountsTagKV.xml"));
  const Result tags = Run("recognize acme");
  EXPECT_EQ(tags.exit_code, 0) << tags.err;
  EXPECT_EQ(tags.out, "1\t4\tacme\n");
}

TEST_F(HomeAndHints, WithoutXdgDataHomeTheHomeIsUnderTheUsersLocalShare) {
  // Run places these arguments in a second env command, after the one that sets XDG_DATA_HOME, so
  // -u can take the variable away again.
  environment_ = "-u XDG_DATA_HOME HOME=" + ShellQuote((scratch_.path() / "user").string());
  ASSERT_EQ(Run("init").exit_code, 0);
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "user" / ".local" / "share" / "tagwright" / "Lists"));

  // A relative XDG_DATA_HOME is not a valid one and is passed over.
  environment_ = "XDG_DATA_HOME=relative HOME=" + ShellQuote((scratch_.path() / "other").string());
  ASSERT_EQ(Run("init").exit_code, 0);
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "other" / ".local" / "share" / "tagwright" / "Lists"));
}

TEST_F(HomeAndHints, WithNoHomeAtAllTheRunFailsSayingToGiveOne) {
  // With both variables gone there is nothing to derive a home from, and the message has to name
  // the option instead.
  environment_ = "-u XDG_DATA_HOME -u HOME";
  const Result result = Run("recognize acme");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("--home DIR"), std::string::npos) << result.err;
}

TEST_F(HomeAndHints, TheHintAfterInitRunsOnTheSameHome) {
  // The space and the apostrophe in this home make an unquoted hint break apart in the shell.
  const Result init = Run("init --home " + SpacedHome());
  ASSERT_EQ(init.exit_code, 0) << init.err;
  const Result hinted = RunHint(LineAfter(init.out, "Try: "));
  EXPECT_EQ(hinted.exit_code, 0) << hinted.err;
  EXPECT_EQ(hinted.out.rfind("1\t4\tAcme\n", 0), 0u) << hinted.out;
}

TEST_F(HomeAndHints, TheComponentsAdviceOnMissingListsNamesTheHome) {
  const Result missing = Run("--home " + SpacedHome() + " recognize acme");
  ASSERT_EQ(missing.exit_code, 1);
  // LineAfter cuts off "tagwright " along with the prefix, so it is put back here. The command
  // ends at the first comma, which the next check makes sure follows "init".
  const std::string hint = "tagwright " + LineAfter(missing.err, "with tagwright ");
  ASSERT_NE(hint.find("init,"), std::string::npos) << missing.err;
  ASSERT_EQ(RunHint(hint.substr(0, hint.find(','))).exit_code, 0);
  // The same command that failed with 1 above now succeeds, so the advice acted on the right home.
  EXPECT_EQ(Run("--home " + SpacedHome() + " recognize acme").exit_code, 0);
}

TEST_F(HomeAndHints, TheHintsAfterImportRunOnTheSameHome) {
  ASSERT_EQ(Run("init --home " + SpacedHome()).exit_code, 0);
  const auto contacts = WriteFile("contacts.csv", "company,contact\nZephyr Tiles,Ann Lee\n");
  const auto database = scratch_.path() / "my data" / "Mine.dbf";
  const Result import = Run("--home " + SpacedHome() + " --json import --database " + ShellQuote(database.string()) +
                            " --contacts " + ShellQuote(contacts.string()));
  ASSERT_EQ(import.exit_code, 0) << import.err;
  const auto next = nlohmann::json::parse(import.out)["next"];
  ASSERT_EQ(next.size(), 2u);
  ASSERT_EQ(RunHint(next[0]).exit_code, 0);
  // Reading the list from the spaced home shows that the first hint wrote there: the file must
  // name the new database.
  std::ifstream list(scratch_.path() / "my home's lists" / "Lists" / "OdbcSmartTagKV.xml");
  const std::string written((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find(database.string()), std::string::npos) << written;
  // Generating the lists asks for a log-on, so the second hint is only read.
  EXPECT_NE(next[1].get<std::string>().find("tagwright --home " + SpacedHome() + " invoke 2"), std::string::npos)
      << next[1];
  // One hint holds two commands, and each needs its own --home.
  EXPECT_NE(next[1].get<std::string>().find("tagwright --home " + SpacedHome() + " lists promote"), std::string::npos)
      << next[1];
}

TEST(CommandHints, AdviceInMessagesNamesTheHomeGiven) {
  tw::app::GlobalOptions global;
  global.home = "/data/o'neill home";
  // A single-quoted shell word cannot hold an apostrophe, so the quote is closed, an escaped
  // apostrophe added and the quote opened again: o'neill becomes o'\''neill.
  const std::string home = "--home '/data/o'\\''neill home' ";
  struct Case {
    const char* message;
    std::string expected;
  };
  // The second case has two commands in one message and both must get the home, so replacing the
  // first alone is not enough.
  const Case cases[] = {
      {"run tagwright init --demo first", "run tagwright " + home + "init --demo first"},
      {"tagwright lists promote, then tagwright recognize", "tagwright " + home + "lists promote, then tagwright " +
                                                                home + "recognize"},
      {"tagwright: cannot read", "tagwright: cannot read"},          // the program's name, no advice
      {"mytagwright init", "mytagwright init"},                       // another program
      {"tagwright initialise", "tagwright initialise"},               // not a command
      {"tagwright --home /x init", "tagwright --home /x init"},       // names its home already
  };
  for (const Case& c : cases) EXPECT_EQ(tw::app::WithHomeInHints(c.message, global), c.expected) << c.message;
  EXPECT_EQ(tw::app::WithHomeInHints("run tagwright init", tw::app::GlobalOptions{}), "run tagwright init");
  EXPECT_EQ(tw::app::CommandHint(tw::app::GlobalOptions{}, "init"), "tagwright init");
  EXPECT_EQ(tw::app::ShellWord("/plain/path-1.dbf"), "/plain/path-1.dbf");
  // An empty word needs its quotes, or the shell would drop the argument; in the next check they
  // keep $b from being expanded.
  EXPECT_EQ(tw::app::ShellWord(""), "''");
  EXPECT_EQ(tw::app::ShellWord("a$b"), "'a$b'");
}

}  // namespace
