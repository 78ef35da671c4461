// How the README's examples are found and how their output is compared:
// the harness itself must neither miss an example nor pass a drifted one.
#include <gtest/gtest.h>

#include "readme_examples.h"

namespace {

using tw::readme::ExampleStep;
using tw::readme::MatchesLoosely;
using tw::readme::ReadExamples;

TEST(ReadmeExampleReader, FindsCommandsOutputsFilesAndMarkedBlocksBySection) {
  const auto sections = ReadExamples(
      "# Title\n"
      "```sh\n"
      "./run demo\n"
      "```\n"
      "## First steps\n"
      "Text.\n"
      "1. A step:\n"
      "   ```sh\n"
      "   tagwright init --demo   # makes a home\n"
      "   ./run test\n"
      "   mkdir -p Documents\n"
      "   echo acme | tagwright recognize \\\n"
      "     --json\n"
      "   tagwright invoke 12 --text x   # exit status 2\n"
      "   ```\n"
      "\n"
      "   ```text stderr\n"
      "   verb: 12 is ...\n"
      "   ```\n"
      "```csv file=contacts.csv\n"
      "company,contact\n"
      "```\n"
      "```sh interactive: the dialog asks for a password\n"
      "tagwright invoke 2 --text any\n"
      "```\n"
      "```text\n"
      "not the output of anything\n"
      "```\n"
      "## Reference\n"
      "| command | example |\n"
      "|---|---|\n"
      "| `recognize` | `echo \"a\" \\| tagwright recognize` or `tagwright menu` |\n"
      "| `x` | `not tagwright` |\n"
      "\n"
      "| a | b |\n"
      "|---|---|\n"
      "| `tagwright menu` | `tagwright menu` |\n"
      "```\n"
      "tagwright in a plain fence\n"
      "```\n");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].title, "First steps");
  EXPECT_EQ(sections[0].line, 5);
  auto steps = sections[0].steps;
  // The six are init, mkdir, the joined pipeline, invoke, the csv file and the interactive block.
  // "./run test" gives no step, and neither does the last text block.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].text, "tagwright init --demo   # makes a home");
  EXPECT_EQ(steps[0].line, 9);
  EXPECT_EQ(steps[0].expected_status, 0);
  EXPECT_FALSE(steps[0].expected);
  EXPECT_EQ(steps[1].text, "mkdir -p Documents");
  // With mkdir taken out, each later step moves down by one, so the indexes below are one less
  // than in the section itself.
  steps.erase(steps.begin() + 1);
  // The list item's indent of three blanks is cut from both lines. The blank before the backslash
  // and the two left before "--json" make the three blanks here.
  EXPECT_EQ(steps[1].text, "echo acme | tagwright recognize   --json");
  // The "exit status 2" remark is cut from the command and becomes its expected status, while an
  // ordinary remark such as "# makes a home" stays in the text.
  EXPECT_EQ(steps[2].text, "tagwright invoke 12 --text x");
  EXPECT_EQ(steps[2].expected_status, 2);
  ASSERT_TRUE(steps[2].expected);
  EXPECT_TRUE(steps[2].expected->standard_error);
  EXPECT_EQ(steps[2].expected->text, "verb: 12 is ...\n");
  EXPECT_EQ(steps[3].kind, ExampleStep::Kind::kFile);
  EXPECT_EQ(steps[3].file_name, "contacts.csv");
  EXPECT_EQ(steps[3].text, "company,contact\n");
  EXPECT_EQ(steps[4].kind, ExampleStep::Kind::kSkipped);
  EXPECT_EQ(steps[4].skip_reason, "interactive: the dialog asks for a password");
  // A skipped block reports the line of its opening fence, a command the line of its own text.
  EXPECT_EQ(steps[4].line, 23);

  // The second table has no "example" heading, `not tagwright` does not start a command, and the
  // fence without a language is left alone, so two steps remain.
  ASSERT_EQ(sections[1].steps.size(), 2u) << "only the example column of a table runs";
  EXPECT_EQ(sections[1].steps[0].text, "echo \"a\" | tagwright recognize");
  EXPECT_EQ(sections[1].steps[1].text, "tagwright menu");
  EXPECT_EQ(sections[1].steps[1].line, 32);
}

TEST(ReadmeExampleReader, AnOutputBlockBelongsOnlyToTheBlockRightBeforeIt) {
  const auto sections = ReadExamples(
      "## S\n"
      "```sh\n"
      "tagwright menu\n"
      "```\n"
      "Some words between.\n"
      "```text\n"
      "shown, not compared\n"
      "```\n");
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0].steps.size(), 1u);
  EXPECT_FALSE(sections[0].steps[0].expected);
}

TEST(ReadmeOutputComparison, IsLooseOnlyWhereTheReadmeSaysSo) {
  struct Case {
    const char* expected;
    const char* actual;
    bool matches;
  };
  // Runs of blanks and tabs compare equal, and so do blank lines at either end. A line of "..."
  // stands for zero or more lines, and "..." inside a line for any text. The pieces around it must
  // come in order without sharing characters: "ab...ba" fails on "aba" because both would need the
  // same "b".
  const Case cases[] = {
      {"33\t4\tlink\n1 8 Acme Ltd\n", "33\t4\tlink\n1\t8\tAcme Ltd\n", true},
      {"33 4 link\n\n", "\n33 4 link\n", true},
      {"33 4 link\n", "33 4 link\n1 8 Acme Ltd\n", false},
      {"33 4 link\n1 8 Acme Ltd\n", "33 4 link\n", false},
      {"1 8 Acme Ltd\n33 4 link\n", "33 4 link\n1 8 Acme Ltd\n", false},
      {"33 4 link\n", "33 4 links\n", false},
      {"first\n...\nlast\n", "first\nlast\n", true},
      {"first\n...\nlast\n", "first\na\nb\nlast\n", true},
      {"first\n...\nlast\n", "first\na\nb\n", false},
      {"written .../Lists/AccountsTagKV.xml\n", "written  /tmp/x/Lists/AccountsTagKV.xml\n", true},
      {"written .../Lists/AccountsTagKV.xml\n", "written  /tmp/x/Lists/OdbcSmartTagKV.xml\n", false},
      {"...Acme...Ltd\n", "1 8 Acme Ltd\n", true},
      {"a...b...c\n", "a c b\n", false},
      {"ab...ba\n", "aba\n", false},
      {"", "", true},
      {"", "anything\n", false},
      {"...\n", "anything\nat all\n", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesLoosely(c.expected, c.actual), c.matches) << "expected:\n" << c.expected << "actual:\n"
                                                               << c.actual;
  }
}

}  // namespace
