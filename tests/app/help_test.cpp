// Every command's help as a newcomer reads it: the global options, which
// may follow the command, and an example that works when run; and the
// manual page and completion scripts made from the same definitions.
#include <string>

#include "command_runner.h"

namespace {

using Result = tw::testing::CommandResult;

class CommandHelp : public tw::testing::TagwrightRunner {
 protected:
  // The example line of `help`, with its home "~/tw" turned into this
  // test's home; empty when it shows none.
  std::string ExampleOf(const std::string& help) {
    const std::string heading = "Example:\n  ";
    const size_t at = help.find(heading);
    if (at == std::string::npos) return "";
    std::string example = help.substr(at + heading.size());
    example = example.substr(0, example.find('\n'));
    for (size_t home = example.find("~/tw"); home != std::string::npos; home = example.find("~/tw", home)) {
      example.replace(home, 4, Home());
    }
    return example;
  }
};

// In the order a newcomer would run the examples, each on the home the
// ones before it made.
TEST_F(CommandHelp, EachCommandShowsTheGlobalOptionsAndAnExampleThatRuns) {
  WriteFile("home-contacts.csv", "company,contact\nZephyr Tiles,Ann Lee\n");
  for (const char* command : {"init", "lists set-database", "lists promote", "lists", "recognize", "menu", "invoke",
                              "call", "import"}) {
    SCOPED_TRACE(command);
    const Result help = Run(std::string(command) + " --help");
    ASSERT_EQ(help.exit_code, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: tagwright " + std::string(command)), std::string::npos) << help.out;
    for (const char* global : {"Global options", "--home DIR", "--json", "--answers FILE", "~/.local/share/tagwright"}) {
      EXPECT_NE(help.out.find(global), std::string::npos) << global << " in\n" << help.out;
    }
    const std::string example = ExampleOf(help.out);
    ASSERT_EQ(example.rfind("tagwright ", 0), 0u) << help.out;
    EXPECT_NE(example.find(command), std::string::npos) << example;
    if (std::string(command) == "import") {
      std::filesystem::create_directories(HomePath());
      std::filesystem::copy_file(scratch_.path() / "home-contacts.csv", HomePath() / "contacts.csv");
    }
    const Result run = Run(example.substr(std::string("tagwright ").size()));
    EXPECT_EQ(run.exit_code, 0) << example << "\n" << run.out << run.err;
  }
}

TEST_F(CommandHelp, TheManualPageHoldsEveryCommandAndTheExitStatuses) {
  const Result page = Run("--help-man");
  ASSERT_EQ(page.exit_code, 0) << page.err;
  EXPECT_EQ(page.out.rfind(".TH TAGWRIGHT 1 ", 0), 0u) << page.out.substr(0, 200);
  for (const char* expected :
       {".SS \"tagwright init\"", ".SS \"tagwright lists promote\"", ".SS \"tagwright lists set-database\"",
        ".SS \"tagwright recognize\"", ".SS \"tagwright menu\"", ".SS \"tagwright invoke\"", ".SS \"tagwright call\"",
        ".SS \"tagwright import\"", "\\fB\\-\\-home\\fR \\fIDIR\\fR", ".SH EXIT STATUS", "2 usage error",
        "tagwright --home ~/tw recognize"}) {
    EXPECT_NE(page.out.find(expected), std::string::npos) << expected;
  }
  // The exit statuses are said once, not again under every command.
  EXPECT_EQ(page.out.find("2 usage error"), page.out.rfind("2 usage error"));
  // The documents' own options are not offered in the help.
  const Result help = Run("--help");
  EXPECT_EQ(help.out.find("--help-man"), std::string::npos);
  EXPECT_EQ(help.out.find("--completion"), std::string::npos);
}

TEST_F(CommandHelp, CompletionScriptsForBashAndZshOnly) {
  const Result bash = Run("--completion bash");
  ASSERT_EQ(bash.exit_code, 0) << bash.err;
  EXPECT_NE(bash.out.find("complete -o default -F _tagwright tagwright"), std::string::npos) << bash.out;
  const Result zsh = Run("--completion zsh");
  ASSERT_EQ(zsh.exit_code, 0) << zsh.err;
  EXPECT_EQ(zsh.out.rfind("#compdef tagwright\n", 0), 0u) << zsh.out;
  const Result other = Run("--completion fish");
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_EQ(other.out, "");
}

}  // namespace
